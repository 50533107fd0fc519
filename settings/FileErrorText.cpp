/*
 * Chooses the user's wording for an errno value by a plain switch; EACCES and EPERM share one
 * text.
 */
#include "settings/FileErrorText.h"

#include <cerrno>
#include <system_error>

namespace velmora {

std::string FileErrorText(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "не хватает прав доступа";
    case EROFS:
      return "файловая система доступна только для чтения";
    case ENOSPC:
      return "на диске нет свободного места";
    case EDQUOT:
      return "превышена дисковая квота";
    case ENOTDIR:
      return "часть пути не является папкой";
    case EISDIR:
      return "на месте файла папка";
    case EIO:
      return "ошибка ввода-вывода";
    case ELOOP:
      return "слишком много уровней символических ссылок";
    case EFBIG:
      return "файл слишком велик";
    default:
      // The generic category is the one whose codes are errno values, so numbers not listed above
      // still get a description.
      return std::generic_category().message(error);
  }
}

}  // namespace velmora
