/*
 * Measures, paints and hit-tests one capsule, laid out from left to right as optional dot, text
 * and optional mark. Only the mark reacts to the mouse: a press on it is remembered in
 * m_pressedRemove, and a release still on it emits removed() unless the pill is disabled. The pill
 * does not take itself away; that is left to whoever receives the signal.
 */
#include "ui/settings/SEPill.h"

#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr double leading = 8;
constexpr double pillGap = 3;
constexpr double pillDot = 6;
constexpr double mark = 8;

} // namespace

SEPill::SEPill(const QString& text, std::optional<RGB> color, bool removable, bool disabled, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
    , m_removable(removable)
    , m_disabled(disabled)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SEPill::setDisabled(bool disabled)
{
    // This method hides QWidget::setDisabled() and leaves the widget itself enabled: the flag only
    // dims the mark and holds back removed().
    m_disabled = disabled;
    update();
}

QFont SEPill::font()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    return font;
}

QSize SEPill::sizeHint() const
{
    // Adds up the same pieces that paintEvent() lays out, so the two must change together. A text
    // 40 wide with dot and mark needs 8 + 40 + 5 + 9 + 11 = 73.
    double width = leading + std::ceil(QFontMetricsF(font()).horizontalAdvance(m_text)) + trailingPadding();
    if (m_color)
        width += pillDot + pillGap;
    if (m_removable)
        width += pillGap + mark;
    return { int(std::ceil(width)), height };
}

QSize SEPill::minimumSizeHint() const
{
    // Asks for the paddings only, since paintEvent() elides the text when the pill is narrower
    // than its hint.
    return { int(leading + trailingPadding()), height };
}

QRectF SEPill::removeRect() const
{
    if (!m_removable)
        return {};
    // A little larger than the mark, so it is easy to hit.
    const double right = width() - trailingPadding();
    // In a pill 73 wide the mark is drawn from 60 to 68, and this area runs from 57 to 71 over the
    // full height.
    return { right - mark - 3, 0, mark + 6, double(height) };
}

void SEPill::mousePressEvent(QMouseEvent* event)
{
    // m_disabled is not asked here, so a pill disabled by that flag still keeps presses on its
    // mark from the field around it.
    m_pressedRemove = m_removable && event->button() == Qt::LeftButton && removeRect().contains(event->position());
    if (m_pressedRemove)
        event->accept();
    else
        event->ignore(); // a press elsewhere belongs to the field around the pill
}

void SEPill::mouseReleaseEvent(QMouseEvent* event)
{
    const bool fires = m_pressedRemove && removeRect().contains(event->position());
    m_pressedRemove = false;
    if (!fires) {
        event->ignore();
        return;
    }
    if (!m_disabled && isEnabled())
        Q_EMIT removed();
}

void SEPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    const QRectF box = QRectF(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(toColor(dark ? Theme::darkScale()[6] : Theme::gray()[1]));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);

    double x = leading;
    const double mid = box.height() / 2;
    if (m_color) {
        painter.setBrush(toColor(*m_color));
        painter.drawEllipse(QRectF(x, mid - pillDot / 2, pillDot, pillDot));
        x += pillDot + pillGap;
    }
    const QColor ink = toColor(dark ? Theme::inkDark() : Theme::ink());
    const double textRight = m_removable ? width() - trailingPadding() - mark - pillGap : width() - trailingPadding();
    painter.setFont(font());
    painter.setPen(ink);
    const QRectF textBox(x, 0, std::max(0.0, textRight - x), box.height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(m_text, Qt::ElideRight, int(textBox.width())));
    if (m_removable) {
        QColor secondary = ink;
        secondary.setAlphaF(m_disabled ? 0.25f : 0.5f);
        const double left = width() - trailingPadding() - mark;
        IconView::paint(painter, Icon::xBold(), QRectF(left, mid - mark / 2, mark, mark), secondary);
    }
}
