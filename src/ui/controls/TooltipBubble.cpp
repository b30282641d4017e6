/*
 * Measures and draws a one-line bubble with its arrow. The static paint() does all the drawing,
 * and bodySize() is the one measure shared by paint(), body() and sizeHint(), so the drawn body
 * and the widget's size agree. For the widget, paintEvent() passes paint() the centre of body()
 * and the current scheme.
 */
#include "ui/controls/TooltipBubble.h"

#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double radius = 6;
constexpr double padX = 8;
constexpr double padY = 4;

} // namespace

TooltipBubble::Look TooltipBubble::look(bool dark)
{
    if (dark)
        return { toColor(Theme::darkScale()[0]), toColor(Theme::darkScale()[6]), toColor(Theme::darkScale()[4]),
            QColor(0, 0, 0, 64) };
    // A transparent shadow has alpha 0, which makes paint() skip the shadow loop in the light
    // scheme.
    return { toColor(Theme::gray()[8]), Qt::white, toColor(Theme::gray()[3]), Qt::transparent };
}

QFont TooltipBubble::font()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

QSizeF TooltipBubble::bodySize(const QString& text)
{
    const QFontMetricsF metrics(font());
    // Text size is rounded up before the padding is added: 40.3 by 14.2 gives 41 + 16 = 57 by 15 +
    // 8 = 23.
    return { std::ceil(metrics.horizontalAdvance(text)) + 2 * padX, std::ceil(metrics.height()) + 2 * padY };
}

void TooltipBubble::paint(QPainter& painter, const QString& text, QPointF center, bool arrowUp, bool dark)
{
    const Look l = look(dark);
    const QSizeF size = bodySize(text);
    const QRectF body(center.x() - size.width() / 2, center.y() - size.height() / 2, size.width(), size.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The arrow: a 7-point square turned 45° (arrow up) or 225°, its centre on the edge.
    const QPointF tip(body.center().x(), arrowUp ? body.top() : body.bottom());
    // Points pass through these steps in reverse: the square is centred on the origin, turned,
    // then moved to the tip. Its corner (0, 0) goes to (-3.5, -3.5) and, at 45°, ends about 4.95
    // above the edge; at 225° it ends as far below.
    QTransform turn;
    turn.translate(tip.x(), tip.y());
    turn.rotate(arrowUp ? 45 : 225);
    turn.translate(-arrow / 2, -arrow / 2);
    QPainterPath square;
    square.addRect(QRectF(0, 0, arrow, arrow));
    // Only the two sides that meet at the outward corner are stroked, so no line is drawn across
    // the body.
    QPainterPath outline;
    outline.moveTo(0, arrow);
    outline.lineTo(0, 0);
    outline.lineTo(arrow, 0);

    if (l.shadow.alpha() > 0) {
        // A soft shadow 2 points down: widening copies of the body, each fainter.
        painter.setPen(Qt::NoPen);
        for (int spread = 4; spread >= 1; --spread) {
            QColor c = l.shadow;
            // A quarter of the alpha per copy (64 gives 16): the shadow is one layer deep at the
            // outer rim and four deep beside the body, where the copies overlap.
            c.setAlphaF(l.shadow.alphaF() / 4);
            painter.setBrush(c);
            const QRectF ring = body.translated(0, 2).adjusted(-spread, -spread, spread, spread);
            painter.drawRoundedRect(ring, radius + spread, radius + spread);
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(l.fill);
    painter.drawRoundedRect(body, radius, radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(l.border, 1));
    // Half a point inward, the 1-point line lies wholly inside the body's edge.
    painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(l.fill);
    // Filled after the body's border, so that it covers the stretch of border under the arrow.
    painter.drawPath(turn.map(square));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(l.border, 1));
    painter.drawPath(turn.map(outline));
    painter.setFont(font());
    painter.setPen(l.text);
    painter.drawText(body, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

TooltipBubble::TooltipBubble(const QString& text, bool arrowUp, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_arrowUp(arrowUp)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TooltipBubble::setText(const QString& text)
{
    m_text = text;
    // The size hint depends on the text, so the parent layout has to ask for it again.
    updateGeometry();
    update();
}

QRectF TooltipBubble::body() const
{
    const QSizeF size = bodySize(m_text);
    return { margin, margin, size.width(), size.height() };
}

QSize TooltipBubble::sizeHint() const
{
    const QSizeF size = bodySize(m_text);
    return { int(std::ceil(size.width() + 2 * margin)), int(std::ceil(size.height() + 2 * margin)) };
}

void TooltipBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, m_text, body().center(), m_arrowUp, ColorScheme::isDark(this));
}
