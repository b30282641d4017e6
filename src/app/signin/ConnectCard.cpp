/*
 * Renders the card with its shadow into an image once and copies that image on later paints until
 * size, scheme or pixel ratio changes. The constructor reserves margin() around the contents and
 * paintGround adds the same margin to the card's size, so image and widget coincide. Drawing uses
 * logical units, but the blur counts device pixels, so its radii are scaled by the pixel ratio
 * first.
 */
#include "app/signin/ConnectCard.h"

#include "app/signin/SignInPalette.h"
#include "ui/style/ColorScheme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One horizontal or vertical box pass of `radius` over premultiplied ARGB.
void boxPass(QImage& image, int radius, bool horizontal)
{
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    // A copy of the source line, because the output overwrites pixels that the moving window still
    // has to subtract.
    std::vector<QRgb> line(static_cast<size_t>(length));
    const int span = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = horizontal ? reinterpret_cast<const QRgb*>(image.constScanLine(l))[i]
                                         : reinterpret_cast<const QRgb*>(image.constScanLine(i))[l];
        int a = 0, r = 0, g = 0, b = 0;
        const auto at = [&](int i) { return line[size_t(std::clamp(i, 0, length - 1))]; };
        for (int i = -radius; i <= radius; ++i) {
            // Pixels beyond the image count as transparent, so whatever reaches the border fades
            // out there.
            const QRgb p = i < 0 || i >= length ? 0 : at(i);
            a += qAlpha(p), r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
        for (int i = 0; i < length; ++i) {
            // Colours and alpha are divided by the same span and rounded down, so no colour
            // exceeds its alpha and the pixel stays validly premultiplied.
            const QRgb out = qRgba(r / span, g / span, b / span, a / span);
            if (horizontal)
                reinterpret_cast<QRgb*>(image.scanLine(l))[i] = out;
            else
                reinterpret_cast<QRgb*>(image.scanLine(i))[l] = out;
            // The sums slide instead of being added up anew, so the cost does not grow with the
            // radius. With radius 1, going from pixel 0 to 1 drops index -1, which counts as 0,
            // and adds index 2.
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            const QRgb old = leaving < 0 ? 0 : line[size_t(leaving)];
            const QRgb add = entering >= length ? 0 : line[size_t(entering)];
            a += qAlpha(add) - qAlpha(old);
            r += qRed(add) - qRed(old);
            g += qGreen(add) - qGreen(old);
            b += qBlue(add) - qBlue(old);
        }
    }
}

QPainterPath cardShape(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, ConnectCard::radius, ConnectCard::radius);
    return path;
}

} // namespace

ConnectCard::ConnectCard(QWidget* parent)
    : QWidget(parent)
{
    // The widget takes the room of the shadow and the blur around the card.
    const int pad = margin();
    // Here width is the class's constant 306, which hides QWidget::width(). With a margin of 22
    // the widget is 350 wide.
    setFixedWidth(width + 2 * pad);
    setContentsMargins(pad, pad, pad, pad);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
}

QRect ConnectCard::cardRect() const
{
    return contentsRect();
}

int ConnectCard::margin()
{
    // 5.825 * 2 + 10 is 21.65, rounded up to 22. The room is needed below, where the shadow is
    // shifted, but is kept equal on all sides.
    return int(std::ceil(shadowRadius * 2 + shadowDown));
}

void ConnectCard::blur(QImage& image, double radius)
{
    // Three box passes of width about radius each approximate a Gaussian of that radius.
    const int box = std::max(1, int(std::lround(radius / 1.5)));
    // At pixel ratio 1 the shadow's 5.825 gives a box radius of 4, a window of 9 pixels. Three
    // passes spread it by 12, which with the shift of 10 just fits the margin of 22.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, box, true);
        boxPass(image, box, false);
    }
}

QImage ConnectCard::paintGround(const QSize& size, bool dark, double pixelRatio)
{
    const int pad = margin();
    const QSize full(size.width() + 2 * pad, size.height() + 2 * pad);
    const SignInPalette palette(dark);
    const QRectF card(pad, pad, size.width(), size.height());

    QImage shadow(full * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(pixelRatio);
    shadow.fill(Qt::transparent);
    {
        // The scope ends the painter before the blur writes to the pixels directly.
        QPainter painter(&shadow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(cardShape(card.translated(0, shadowDown)), palette.shadow());
    }
    blur(shadow, shadowRadius * pixelRatio);

    QImage shape(full * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(pixelRatio);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(cardShape(card), palette.card());
        // The border lies inside the edge.
        QPen pen(palette.edge(), 1);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen of width 1 is centred on its path, so moving the path in by 0.5 makes the stroke
        // fill exactly the outermost unit of the card.
        painter.drawPath(cardShape(card.adjusted(0.5, 0.5, -0.5, -0.5)));
    }
    if (dark)
        blur(shape, darkBlur * pixelRatio);

    QPainter painter(&shadow);
    painter.drawImage(QPointF(0, 0), shape);
    // The painter must release the image before it is returned.
    painter.end();
    return shadow;
}

void ConnectCard::paintEvent(QPaintEvent*)
{
    const bool dark = ColorScheme::isDark(this);
    const double ratio = devicePixelRatioF();
    const QSize card = cardRect().size();
    // The ratio is part of the key because moving the window to a screen of another density needs
    // an image of another resolution.
    if (m_ground.isNull() || m_groundSize != card || m_groundDark != dark || m_groundRatio != ratio) {
        m_ground = paintGround(card, dark, ratio);
        m_groundSize = card;
        m_groundDark = dark;
        m_groundRatio = ratio;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_ground);
}
