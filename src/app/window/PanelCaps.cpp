#include "app/window/PanelCaps.h"

#include "app/window/PanelGround.h"
#include "app/window/WindowGeometry.h"
#include "ui/style/Color.h"
#include "ui/style/PaintScale.h"
#include "ui/style/Theme.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

QColor groundColor(bool dark)
{
    return toColor(Theme::window(dark));
}

QColor lineColor(bool dark)
{
    if (!dark)
        return Theme::hairline();
    QColor line(Qt::white);
    line.setAlphaF(0.09f);
    return line;
}

// Between the strips the picture is the same in every column.
constexpr int middleGap = 2;

} // namespace

PanelCaps::PanelCaps(QWidget* parent)
    : QWidget(parent)
    , m_bottomTrailing(windowmetrics::panelRadius)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void PanelCaps::set(double bottomTrailing, bool dark)
{
    if (bottomTrailing == m_bottomTrailing && dark == m_dark)
        return;
    m_bottomTrailing = bottomTrailing;
    m_dark = dark;
    update();
}

void PanelCaps::paintWhole(QPainter& painter, const QSizeF& size, double bottomTrailing, bool dark)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(QPointF(0, 0), size);
    const QPainterPath shape = PanelGround::roundedPath(bounds, windowmetrics::panelRadius, bottomTrailing);
    QPainterPath outside;
    outside.addRect(bounds);
    painter.fillPath(outside.subtracted(shape), groundColor(dark));
    painter.setPen(QPen(lineColor(dark), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(PanelGround::roundedPath(
        bounds.adjusted(0.25, 0.25, -0.25, -0.25), windowmetrics::panelRadius, bottomTrailing));
    painter.restore();
}

// Wide enough to hold the larger corner and its antialiased edge.
int PanelCaps::stripWidth() const
{
    return int(std::ceil(std::max(windowmetrics::panelRadius, m_bottomTrailing))) + 2;
}

// The caps of a panel just wider than two strips, at this height: its
// leading and trailing strips are the real panel's, and its middle column is
// every column between them.
void PanelCaps::buildStrips(double ratio)
{
    const int strip = stripWidth();
    const int narrow = 2 * strip + middleGap;
    QImage whole((QSizeF(narrow, height()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    whole.setDevicePixelRatio(ratio);
    whole.fill(Qt::transparent);
    {
        QPainter painter(&whole);
        paintWhole(painter, QSizeF(narrow, height()), m_bottomTrailing, m_dark);
    }
    const int pixels = int(std::lround(strip * ratio));
    m_strips.leading = whole.copy(0, 0, pixels, whole.height());
    m_strips.trailing = whole.copy(whole.width() - pixels, 0, pixels, whole.height());
    m_strips.leading.setDevicePixelRatio(ratio);
    m_strips.trailing.setDevicePixelRatio(ratio);
    const int column = pixels + int(ratio * middleGap / 2);
    m_strips.rows.clear();
    for (int y = 0; y < whole.height(); ++y) {
        const QRgb pixel = reinterpret_cast<const QRgb*>(whole.constScanLine(y))[column];
        if (qAlpha(pixel) > 0)
            m_strips.rows.append({ y, QColor::fromRgba(qUnpremultiply(pixel)) });
    }
    m_strips.width = strip;
    m_strips.height = height();
    m_strips.ratio = ratio;
    m_strips.bottomTrailing = m_bottomTrailing;
    m_strips.dark = m_dark;
    m_strips.ground = groundColor(m_dark);
    m_strips.line = lineColor(m_dark);
}

void PanelCaps::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int strip = stripWidth();
    // Too small for the strips (the radii are cut down to fit): drawn whole.
    if (width() < 2 * strip + middleGap || height() < 2 * strip + middleGap) {
        paintWhole(painter, QSizeF(size()), m_bottomTrailing, m_dark);
        return;
    }
    // Strips at a fractional density would not fall on whole pixels.
    const double ratio = paintScale(painter);
    if (ratio != std::round(ratio)) {
        paintWhole(painter, QSizeF(size()), m_bottomTrailing, m_dark);
        return;
    }
    if (m_strips.height != height() || m_strips.ratio != ratio || m_strips.bottomTrailing != m_bottomTrailing
        || m_strips.dark != m_dark || m_strips.ground != groundColor(m_dark) || m_strips.line != lineColor(m_dark))
        buildStrips(ratio);
    painter.drawImage(QPointF(0, 0), m_strips.leading);
    painter.drawImage(QPointF(width() - strip, 0), m_strips.trailing);
    // The rows between the strips: only the few at the top and bottom edges show.
    const double across = width() - 2.0 * strip;
    for (const auto& [y, color] : std::as_const(m_strips.rows))
        painter.fillRect(QRectF(strip, y / ratio, across, 1 / ratio), color);
}
