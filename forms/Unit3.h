// The About box: what the program is, its version, its maker and two links.
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

#include "forms/Fonts.h"
#include "forms/UrlOpener.h"

class QLabel;
class QPushButton;

// The mail address and the home page are set by the build (VELMORA_MAIL and
// VELMORA_HOMEPAGE in the top-level CMakeLists.txt), which the package uses too.
#if !defined(VELMORA_MAIL) || !defined(VELMORA_HOMEPAGE)
#error "VELMORA_MAIL and VELMORA_HOMEPAGE come from the build"
#endif

namespace velmora {

inline constexpr char kAboutMailAddress[] = VELMORA_MAIL;
inline constexpr char kAboutHomePage[] = VELMORA_HOMEPAGE;
// Goes with every letter written from the About box, so that such letters can be
// told apart from the rest of the mail.
inline constexpr char kAboutMailSubject[] = "About_Velmora_beta2-7";

// "mailto:<address>?subject=About_Velmora_beta2-7" and the home page.
QUrl AboutMailUrl();
QUrl AboutHomePageUrl();

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

  // Replaces the desktop as the receiver of the two links (tests use this).
  void SetUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }

  void Button1Click();
  // Both links leave the box open, so the user can use the other one too.
  void Label4Click();
  void Label6Click();

 protected:
  // Escape and the window manager's close command act as the OK button does.
  void reject() override;

 private:
  QLabel* AddLabel(const char* name, const QString& text, const QRect& declared,
                   const FontSpec& font);

  UrlOpener openUrl_ = OpenWithDesktop;
  QWidget* content_ = nullptr;  // inside the box's scroll area: the controls' parent
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QPushButton* Button1 = nullptr;
};

}  // namespace velmora
