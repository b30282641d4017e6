#include "ui/controls/TolvaLabel.h"
#include "ui/style/TextFit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr int unbounded = 100000;

} // namespace

TolvaLabel::TolvaLabel(const QString& text, const QFont& font, Ink ink, Lines lines, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_ink(std::move(ink))
    , m_lines(lines)
{
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (lines == Lines::OneCut)
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
    if (lines == Lines::OneWhole)
        policy.setHorizontalPolicy(QSizePolicy::Fixed);
    if (lines == Lines::Wrapped) {
        policy = QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        policy.setHeightForWidth(true);
    }
    setSizePolicy(policy);
}

void TolvaLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    textChanged();
    updateGeometry();
    update();
}

void TolvaLabel::setInk(Ink ink)
{
    m_ink = std::move(ink);
    update();
}

void TolvaLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TolvaLabel::setFontStyle(const QFont& font)
{
    setFont(font);
    updateGeometry();
    update();
}

QColor TolvaLabel::ink() const
{
    return m_ink(TolvaPalette::of(this));
}

QSize TolvaLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const int line = int(std::ceil(metrics.height()));
    if (m_lines == Lines::Wrapped) {
        const QRectF natural = metrics.boundingRect(QRectF(0, 0, 320, unbounded), Qt::TextWordWrap, m_text);
        // Once laid out, the height its lines take at the width it has: a
        // parent sized by hints alone then leaves room for every line.
        const int high = width() > 0 && testAttribute(Qt::WA_WState_Visible)
            ? heightForWidth(width())
            : std::max(line, int(std::ceil(natural.height())));
        return { int(std::ceil(natural.width())), high };
    }
    return { int(std::ceil(metrics.horizontalAdvance(m_text))), line };
}

QSize TolvaLabel::minimumSizeHint() const
{
    if (m_lines == Lines::OneWhole)
        return sizeHint();
    // A wrapped text asks at least the height of its lines at the width it
    // has, so that a layout that does not ask heights for widths still never
    // lays the next item over its last lines.
    if (m_lines == Lines::Wrapped && width() > 0 && testAttribute(Qt::WA_WState_Visible))
        return { 0, heightForWidth(width()) };
    return { 0, int(std::ceil(QFontMetricsF(font()).height())) };
}

void TolvaLabel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The hints now follow the width it has rather than a guess at one.
    if (m_lines == Lines::Wrapped)
        updateGeometry();
}

void TolvaLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_lines == Lines::Wrapped && event->oldSize().width() != event->size().width()
        && heightForWidth(event->oldSize().width()) != heightForWidth(event->size().width()))
        updateGeometry();
}

int TolvaLabel::heightForWidth(int width) const
{
    const QFontMetricsF metrics(font());
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, std::max(1, width), unbounded), Qt::TextWordWrap, m_text);
    return std::max(int(std::ceil(metrics.height())), int(std::ceil(bounds.height())));
}

QRectF TolvaLabel::drawnBox() const
{
    // Where the text's ink lies in the label, as the paint below places it.
    const QFontMetricsF metrics(font());
    const QRectF all(rect());
    if (m_lines == Lines::Wrapped) {
        const QRectF bounds = metrics.boundingRect(
            all, int(m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextWordWrap, m_text);
        return bounds & all;
    }
    const double wide = std::min(metrics.horizontalAdvance(m_text), all.width());
    const QRectF line = metrics.boundingRect(all, int(m_alignment) | Qt::TextSingleLine, m_text);
    double x = 0;
    if (m_alignment & Qt::AlignRight)
        x = all.width() - wide;
    else if (m_alignment & Qt::AlignHCenter)
        x = (all.width() - wide) / 2;
    return QRectF(x, line.top(), wide, line.height()) & all;
}

void TolvaLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(ink());
    painter.setFont(font());
    if (TextFit::watching()) {
        if (m_lines == Lines::OneWhole)
            TextFit::checkLine(this, m_text, font(), rect());
        else if (m_lines == Lines::Wrapped)
            TextFit::checkHeight(this, m_text, heightForWidth(width()), height());
        TextFit::checkUncovered(this, m_text, drawnBox());
    }
    if (laidOutByHand()) {
        // Laid out by hand, as the plain paint lays it, so that the selection
        // can be drawn behind the very glyphs it covers.
        QTextLayout layout;
        const QPointF offset = layOut(layout);
        QList<QTextLayout::FormatRange> selections;
        const int from = selectionStart();
        const int to = selectionEnd();
        if (to > from) {
            QTextLayout::FormatRange selected;
            selected.start = from;
            selected.length = to - from;
            // The selection colours of the design's text fields.
            const TolvaPalette tokens = TolvaPalette::of(this);
            selected.format.setBackground(tokens.primary());
            selected.format.setForeground(tokens.onAccent());
            selections.append(selected);
        }
        layout.draw(&painter, offset, selections);
        return;
    }
    if (m_lines == Lines::Wrapped) {
        painter.drawText(rect(), int(m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextWordWrap, m_text);
        return;
    }
    const QString shown
        = m_lines == Lines::OneCut ? painter.fontMetrics().elidedText(m_text, Qt::ElideRight, width()) : m_text;
    painter.drawText(rect(), int(m_alignment) | Qt::TextSingleLine, shown);
}

QString TolvaLabel::shownText() const
{
    if (m_lines != Lines::OneCut)
        return m_text;
    return QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, width());
}

QPointF TolvaLabel::layOut(QTextLayout& layout) const
{
    const QFontMetricsF metrics(font());
    layout.setText(shownText());
    layout.setFont(font());
    QTextOption option(m_alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(m_lines == Lines::Wrapped ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    // Line by line as the painter's own text drawing places them: each line
    // on a whole pixel, the font's leading between lines.
    const double leading = metrics.leading();
    double height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    double top = 0;
    if (m_lines != Lines::Wrapped) {
        if (m_alignment & Qt::AlignBottom)
            top = this->height() - height;
        else if (m_alignment & Qt::AlignVCenter)
            top = (this->height() - height) / 2;
    }
    return { 0, top };
}

int TolvaLabel::positionAt(const QPointF& at) const
{
    QTextLayout layout;
    const QPointF offset = layOut(layout);
    if (layout.lineCount() == 0)
        return 0;
    const QPointF local = at - offset;
    // Above the first line is its start, below the last its end.
    if (local.y() < layout.lineAt(0).y())
        return 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (local.y() < line.y() + line.height())
            return line.xToCursor(local.x());
    }
    return int(layout.text().size());
}
