/*
 * Sizes and paints a small text tag whose fill fades with the pointer. Each paint works out the
 * outlined and the filled colours and blends them by the current fill value, so the hover handlers
 * only move that value and ask for a repaint. Measuring and painting both use `chipFont()` and the
 * upper-case text, and have to change together.
 */
#include "ui/controls/Chip.h"
#include "ui/style/TextFit.h"

#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QFontDatabase>
#include <QPainter>

#include <cmath>

Chip::Colours Chip::colours(const std::optional<RGB>& color, bool dark, bool filled, bool dashed)
{
    const RGB base = color.value_or(dark ? Theme::inkDark() : Theme::ink());
    const QColor surface = toColor(Theme::surface(dark));
    // A coloured chip writes in white on its tint, an ink chip in the surface colour. The filled
    // look has no dashes, whatever `dashed` says.
    if (filled)
        return { color ? QColor(Qt::white) : surface, toColor(base), toColor(base), false };
    const double outline = !dashed ? 0.3 : (color ? 0.6 : 0.26);
    // A chip of a colour writes in the shade of it that reads on the surface.
    const QColor text = color ? readableOn(toColor(base), surface) : toColor(base, 0.8);
    return { text, surface, toColor(base, outline), dashed };
}

Chip::Chip(const QString& text, std::optional<RGB> color, bool dashed, double size, bool hoverFill, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
    , m_dashed(dashed)
    , m_size(size)
    , m_hoverFill(hoverFill)
{
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont Chip::chipFont() const
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Qt accepts only pixel sizes above zero, hence the lower bound of 1.
    font.setPixelSize(std::max(1, int(std::lround(m_size))));
    font.setWeight(QFont::Black);
    return font;
}

QSize Chip::sizeHint() const
{
    const double text = QFontMetricsF(chipFont()).horizontalAdvance(m_text.toUpper());
    // At size 9 a solid chip whose text is 20.4 wide becomes 27 by 17: 20.4 + 2 * 3 = 26.4,
    // rounded up so that the text isn't cut.
    return { int(std::ceil(text + 2 * sidePadding())), int(std::lround(m_size + 8)) };
}

void Chip::enterEvent(QEnterEvent*)
{
    m_hover = true;
    m_fill.jumpTo(1);
    update();
}

void Chip::leaveEvent(QEvent*)
{
    m_hover = false;
    m_fill.animateTo(0, Animation::ovFadeOut(), [this] { update(); });
}

void Chip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    const Colours plain = colours(m_color, dark, false, m_dashed);
    const Colours filled = colours(m_color, dark, true, m_dashed);
    // The fill value moves on hover even without `hoverFill`; pinning `t` to 0 here is what keeps
    // such a chip outlined.
    const double t = m_hoverFill ? m_fill.value() : 0.0;
    const QRectF box = QRectF(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(plain.ground, filled.ground, t));
    painter.drawRoundedRect(box, 2, 2);
    QPen line(mix(plain.outline, filled.outline, t), 1);
    // Dashes can't be blended, so the line switches between solid and dashed halfway through the
    // fade.
    if (plain.dashed && t < 0.5)
        line.setDashPattern({ 3, 2 });
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the 1-pixel line on the pixels, so it stays sharp and inside
    // the widget.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
    painter.setFont(chipFont());
    painter.setPen(mix(plain.text, filled.text, t));
    TextFit::checkLine(this, m_text.toUpper(), painter.font(), box);
    TextFit::checkUncovered(this, m_text.toUpper(), box);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, m_text.toUpper());
}
