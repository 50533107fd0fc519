#include "forms/SoundingLabel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

#include "core/ChordEngine.h"
#include "forms/Fonts.h"
#include "forms/Utf8.h"

namespace velmora {

namespace {

// Under the chord symbol's panel, between the mode buttons' panel and the type
// buttons' panel and above the board's top line; a longer text is cut short with
// "…" and stands whole in the tooltip.
constexpr QRect kPlace{325, 194, 141, 15};
const QColor kDiffering{139, 0, 0};  // dark red, apart from the symbol's pure red

const QString kPrefix = QStringLiteral("Звучит: ");

QString Coloured(const QString& text) {
  return text.isEmpty() ? text
                        : QStringLiteral("<span style=\"color:%1\">%2</span>")
                              .arg(kDiffering.name(), text.toHtmlEscaped());
}

}  // namespace

QLabel* MakeSoundingLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("FieldSounding"));
  label->setFont(MakeFont({FontFace::MsSansSerif, 13}));
  label->setTextFormat(Qt::RichText);
  label->setGeometry(kPlace);
  return label;
}

void ShowSounding(QLabel* label, const ChordEngine& engine) {
  const Verdict& verdict = engine.CurrentVerdict();
  QString agrees;
  QString differs;
  QStringList others;
  if (!verdict.soundingNames.empty()) {
    const auto compared =
        CompareWithSelection(verdict.soundingNames.front(), engine.Selection(), engine.Si());
    agrees = Utf8(compared.agrees);
    differs = Utf8(compared.differs);
    for (std::size_t i = 1; i < verdict.soundingNames.size(); ++i) {
      others << Utf8(ChordNameSymbol(verdict.soundingNames[i], engine.Si()));
    }
  } else {
    differs = Utf8(NoteNames(verdict.sounding));
  }

  const QString whole = agrees + differs;
  QStringList tip;
  if (whole.isEmpty()) {
    label->clear();
  } else {
    const QFontMetrics metrics(label->font());
    const int room = label->width() - metrics.horizontalAdvance(kPrefix + agrees);
    if (metrics.horizontalAdvance(differs) > room) {
      differs = metrics.elidedText(differs, Qt::ElideRight, room);
      tip << kPrefix + whole;
    }
    label->setText(kPrefix.toHtmlEscaped() + agrees.toHtmlEscaped() + Coloured(differs));
  }
  if (!others.isEmpty()) {
    tip << QStringLiteral("Другие названия: ") + others.join(QStringLiteral(", "));
  }
  label->setToolTip(tip.join(QLatin1Char('\n')));
}

}  // namespace velmora
