#include "app/panel/LineLabel.h"

#include <QFontMetrics>
#include <QHash>

namespace {

// A line's measure by its text, font and the density the font is resolved at.
struct LineMeasureKey {
    QString text;
    QFont font;
    int dpi = 0;
    bool operator==(const LineMeasureKey&) const = default;
};

size_t qHash(const LineMeasureKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.dpi);
}

// The measures of the lines shown, shared by every label: the rows of a card
// built again (each refresh of its detail) and of other events show the same
// texts ("10 minutes before"). Forgotten all at once when it holds many.
QHash<LineMeasureKey, QSize>& lineMeasures()
{
    static QHash<LineMeasureKey, QSize> measures;
    return measures;
}

} // namespace

LineLabel::LineLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

bool LineLabel::measuresAsOneLine() const
{
    // A wrapped, rich, framed, indented, mnemonic or empty label is measured by QLabel.
    const QString shown = text();
    return !shown.isEmpty() && !wordWrap() && textFormat() == Qt::PlainText && frameWidth() == 0 && margin() == 0
        && indent() <= 0 && pixmap().isNull() && !shown.contains(u'&') && !shown.contains(u'\t');
}

QSize LineLabel::lineSize() const
{
    ensurePolished();
    const QString shown = text();
    const QFont shownFont = font();
    if (!m_hasMeasure || m_measuredText != shown || m_measuredFont != shownFont) {
        LineMeasureKey key { shown, shownFont, logicalDpiY() };
        QHash<LineMeasureKey, QSize>& measures = lineMeasures();
        if (const auto found = measures.constFind(key); found != measures.constEnd()) {
            m_measured = *found;
        } else {
            // What QLabel's three layouts of a line that does not wrap each
            // come to (its width does not count: a line runs past any room).
            m_measured = fontMetrics().boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, shown).size();
            if (measures.size() >= 1024)
                measures.clear();
            measures.insert(std::move(key), m_measured);
        }
        m_measuredText = shown;
        m_measuredFont = shownFont;
        m_hasMeasure = true;
    }
    const QMargins margins = contentsMargins();
    return (m_measured + QSize(margins.left() + margins.right(), margins.top() + margins.bottom()))
        .expandedTo(minimumSize());
}

QSize LineLabel::sizeHint() const
{
    return measuresAsOneLine() ? lineSize() : QLabel::sizeHint();
}

QSize LineLabel::minimumSizeHint() const
{
    return measuresAsOneLine() ? lineSize() : QLabel::minimumSizeHint();
}
