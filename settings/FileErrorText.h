// Why a settings file could not be read or written, in the words the user reads
// the rest of the message in.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The file's owner may not write it: the user's way of keeping it as it is.
inline constexpr std::string_view kWriteProtectedText = "файл защищён от записи";
// Something other than a file (a pipe, a device, a socket) lies at the path.
inline constexpr std::string_view kNotARegularFileText = "на этом месте не обычный файл";
// The file is longer than the reader takes; what lies beyond would be lost.
inline constexpr std::string_view kTooLongToRewriteText =
    "файл длиннее 1 МиБ, и программа не перезаписывает его, чтобы не потерять то, что в нём "
    "дальше";

// The reason for the system error `error` (an errno value): in Russian for the
// causes a user meets and can mend, the system's own text for the rest.
[[nodiscard]] std::string FileErrorText(int error);

}  // namespace velmora
