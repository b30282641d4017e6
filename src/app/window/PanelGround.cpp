/*
 * Paints a soft shadow and, over it, a filled rounded outline, in a widget larger than its panel
 * by a margin on each side. The margin follows from the blur set by set(), and setPanel() grows
 * the panel's frame by it; after a blur change the frame follows only at the next setPanel(). A
 * resize works the panel's size back out of the widget's and rebuilds the outline. The shadow
 * image and the bands cut from it are a cache: set() drops the image when the shape or the
 * shadow's look changes, and the next paint that needs it builds both again.
 */
#include "app/window/PanelGround.h"

#include "app/window/WindowShadow.h"
#include "ui/style/Color.h"
#include "ui/style/PaintScale.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

QPainterPath DockOverhang::path(const QRectF& rect) const
{
    QPainterPath outline;
    outline.addRect(rect);
    // The band stands directly on the top edge: with `above` 12 and a rectangle whose top is 40 it
    // covers y 28 to 40. united() merges the two shapes, so their shared edge is no line inside
    // the outline.
    if (width > 0 && above > 0) {
        QPainterPath band;
        band.addRect(QRectF(rect.left() + x, rect.top() - above, width, above));
        outline = outline.united(band);
    }
    return outline;
}

PanelGround::PanelGround(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

QPainterPath PanelGround::roundedPath(const QRectF& rect, double radius, double bottomTrailing)
{
    // No radius may pass half the shorter side, or neighbouring arcs would overlap: in a rectangle
    // of 100 by 30 a radius of 20 becomes 15. The rectangle must not have a negative size, as
    // std::clamp needs an upper bound of at least 0.
    const double limit = std::min(rect.width(), rect.height()) / 2;
    const double r = std::clamp(radius, 0.0, limit);
    const double br = std::clamp(bottomTrailing, 0.0, limit);
    QPainterPath path;
    path.moveTo(rect.left() + r, rect.top());
    path.lineTo(rect.right() - r, rect.top());
    // arcTo() counts angles counter-clockwise from three o'clock, so each sweep of -90 turns
    // clockwise on screen, the way the straight lines run.
    path.arcTo(QRectF(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rect.left() + r, rect.bottom());
    path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
    path.lineTo(rect.left(), rect.top() + r);
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 180, -90);
    path.closeSubpath();
    return path;
}

double PanelGround::margin() const
{
    return windowshadow::reach(m_blur);
}

void PanelGround::set(double radius, double bottomTrailing, const RGB& fill, double shadow, double blur)
{
    // Compared before the members are overwritten. The fill takes no part, since the shadow is
    // made from the outline, blur and opacity alone; a new colour costs just a repaint.
    const bool shape = radius != m_radius || bottomTrailing != m_bottomTrailing;
    const bool look = shadow != m_shadow || blur != m_blur;
    m_fill = fill;
    m_radius = radius;
    m_bottomTrailing = bottomTrailing;
    m_shadow = shadow;
    m_blur = blur;
    if (shape || look)
        m_shadowImage = {};
    if (shape)
        rebuildOutline();
    update();
}

void PanelGround::setPanel(const QRectF& panel)
{
    // toAlignedRect() rounds outwards to whole units. A panel at x 10.5 and 100 wide, with a
    // margin of 20, gives a widget from -10 to 131, from which rebuildOutline() reads a panel
    // width of 101.
    const double m = margin();
    setGeometry(panel.adjusted(-m, -m, m, m).toAlignedRect());
}

void PanelGround::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (event->size() != event->oldSize())
        rebuildOutline();
}

void PanelGround::rebuildOutline()
{
    const double m = margin();
    // A widget smaller than its two margins yields an empty panel instead of a negative one, and
    // paintEvent() then draws nothing.
    const QSizeF size = QSizeF(width() - 2 * m, height() - 2 * m).expandedTo(QSizeF(0, 0));
    m_panelSize = size;
    m_outline = roundedPath(QRectF(QPointF(0, 0), size), m_radius, m_bottomTrailing);
}

// The shadow is blurred once for a small panel of the same corners and drawn
// in nine slices: along a straight edge a blurred outline is the same at
// every point, so a panel that changes size every frame (a window slide)
// blurs nothing. The corners are drawn as they are; the edges are bands cut
// from the blurred image once and laid side by side, and the middle is one
// colour, so no slice is ever scaled or converted while it is drawn. Only the
// parts in the painted region are drawn: under the opaque panel nothing
// shows. A panel too small for the slices is blurred whole.
void PanelGround::paintShadow(QPainter& painter, const QRegion& region)
{
    const double extra = margin();
    // The first `extra` of a corner slice lies outside the panel; the other two lie beyond the
    // rounding, so that the curve no longer shows in the blur where the straight edge begins. With
    // a radius of 12 and a reach of 20 a corner is 72, and the small shadow is 146 square.
    const double corner = std::max(m_radius, m_bottomTrailing) + 3 * extra;
    const QSizeF whole(m_panelSize.width() + 2 * extra, m_panelSize.height() + 2 * extra);
    const double ratio = paintScale(painter);
    const bool sliced = whole.width() >= 2 * corner + 2 && whole.height() >= 2 * corner + 2;
    const QSizeF built = sliced ? QSizeF(2 * corner + 2, 2 * corner + 2) : whole;
    // In the sliced case `built` does not depend on the panel's size, so shadows 400 and 900 wide
    // share one image. An unsliced shadow is blurred again at each new size.
    if (m_shadowImage.isNull() || m_shadowImage.devicePixelRatio() != ratio
        || QSizeF(m_shadowImage.size()) / ratio != built) {
        const QSizeF panel(built.width() - 2 * extra, built.height() - 2 * extra);
        const QPainterPath outline
            = sliced ? roundedPath(QRectF(QPointF(0, 0), panel), m_radius, m_bottomTrailing) : m_outline;
        m_shadowImage = windowshadow::make(outline, m_blur, m_shadow, ratio);
        m_bands = sliced ? cutBands(m_shadowImage, corner) : Bands {};
    }
    if (m_shadowImage.isNull())
        return;
    if (!sliced) {
        painter.drawImage(QPointF(0, 0), m_shadowImage);
        return;
    }
    // Slice borders in the small image and in the widget. The corners match, and the middle span
    // alone differs: with a corner of 72 and a shadow 400 wide, 0, 72, 74, 146 become 0, 72, 328,
    // 400.
    const double from[4] = { 0, corner, built.width() - corner, built.width() };
    const double fromY[4] = { 0, corner, built.height() - corner, built.height() };
    const double to[4] = { 0, corner, whole.width() - corner, whole.width() };
    const double toY[4] = { 0, corner, whole.height() - corner, whole.height() };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const QRectF target(QPointF(to[column], toY[row]), QPointF(to[column + 1], toY[row + 1]));
            if (!region.intersects(target.toAlignedRect()))
                continue;
            if (row == 1 && column == 1) {
                painter.fillRect(target, m_bands.middle);
            } else if (row == 1 || column == 1) {
                const QImage& band = row == 0 ? m_bands.top
                    : row == 2                ? m_bands.bottom
                    : column == 0             ? m_bands.leading
                                              : m_bands.trailing;
                drawBand(painter, band, target, row == 1);
            } else {
                // The source rectangle is in image pixels, the target in widget units, hence the
                // ratio.
                const QRectF source(QPointF(from[column] * ratio, fromY[row] * ratio),
                    QPointF(from[column + 1] * ratio, fromY[row + 1] * ratio));
                painter.drawImage(target.topLeft(), m_shadowImage, source);
            }
        }
}

// An edge slice's middle line repeated into a band that a long edge is tiled
// from. Bands along a vertical edge are short, so that no single draw covers
// many rows.
PanelGround::Bands PanelGround::cutBands(const QImage& image, double corner)
{
    const double ratio = image.devicePixelRatio();
    const int edge = int(std::lround(corner * ratio));
    const int middleX = edge;
    const int middleY = edge;
    const auto across = [&](int y, int height) {
        QImage band(bandLength, height, QImage::Format_ARGB32_Premultiplied);
        for (int row = 0; row < height; ++row) {
            const QRgb pixel = reinterpret_cast<const QRgb*>(image.constScanLine(y + row))[middleX];
            std::fill_n(reinterpret_cast<QRgb*>(band.scanLine(row)), bandLength, pixel);
        }
        band.setDevicePixelRatio(ratio);
        return band;
    };
    const auto down = [&](int x, int width) {
        QImage band(width, bandLength, QImage::Format_ARGB32_Premultiplied);
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(middleY)) + x;
        for (int row = 0; row < bandLength; ++row)
            std::copy_n(line, width, reinterpret_cast<QRgb*>(band.scanLine(row)));
        band.setDevicePixelRatio(ratio);
        return band;
    };
    Bands bands;
    bands.top = across(0, edge);
    bands.bottom = across(image.height() - edge, edge);
    bands.leading = down(0, edge);
    bands.trailing = down(image.width() - edge, edge);
    // QColor holds colours that are not premultiplied, so the pixel is converted back first.
    bands.middle
        = QColor::fromRgba(qUnpremultiply(reinterpret_cast<const QRgb*>(image.constScanLine(middleY))[middleX]));
    return bands;
}

void PanelGround::drawBand(QPainter& painter, const QImage& band, const QRectF& target, bool vertical)
{
    const double ratio = band.devicePixelRatio();
    const double step = bandLength / ratio;
    const double length = vertical ? target.height() : target.width();
    // The last piece is cut to what is left: at ratio 2 a step is 32 units, and an edge of 80 is
    // drawn as 32, 32 and 16.
    for (double at = 0; at < length; at += step) {
        const double piece = std::min(step, length - at);
        const QPointF place
            = vertical ? QPointF(target.left(), target.top() + at) : QPointF(target.left() + at, target.top());
        const QRectF source
            = vertical ? QRectF(0, 0, band.width(), piece * ratio) : QRectF(0, 0, piece * ratio, band.height());
        painter.drawImage(place, band, source);
    }
}

void PanelGround::paintEvent(QPaintEvent* event)
{
    if (m_panelSize.isEmpty())
        return;
    QPainter painter(this);
    const double m = margin();
    if (m_shadow > 0)
        paintShadow(painter, event->region());
    // Under an opaque panel the fill is never seen.
    if (!event->region().intersects(QRectF(QPointF(m, m), m_panelSize).toAlignedRect()))
        return;
    // Comes after the shadow, which is laid out from the widget's own corner; the outline starts
    // at the panel's corner, one margin further in.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(m, m);
    painter.fillPath(m_outline, toColor(m_fill));
}
