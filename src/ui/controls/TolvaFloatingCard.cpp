/*
 * Paints a rounded card with soft shadows and keeps it behind a sibling widget. tolvaFloatingCard
 * puts the card into the content's parent and attaches a CardFollower, whose event filter copies
 * geometry, visibility and stacking from the content. Painting runs shadows, fill, outline, so
 * that the fill covers the shadow beneath it. Each shadow is drawn into an image of its own,
 * blurred there and then laid onto the target.
 */
#include "ui/controls/TolvaFloatingCard.h"

#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaPalette.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace {

// Three box blurs over the alpha channel come close to a Gaussian of `sigma`.
void blurAlpha(QImage& image, double sigma)
{
    // A small sigma still blurs: 0.25 rounds to 0 and is raised to 1, a window of 3 pixels.
    const int radius = std::max(1, int(std::lround(sigma)));
    const int width = image.width();
    const int height = image.height();
    std::vector<int> line;
    const auto pass = [&](bool horizontal) {
        const int outer = horizontal ? height : width;
        const int inner = horizontal ? width : height;
        line.resize(inner);
        for (int o = 0; o < outer; ++o) {
            // Reaches the alpha byte, the last of four in little-endian ARGB32. The shape is pure
            // black, so its premultiplied colour bytes are 0 and stay valid when alpha alone
            // changes.
            const auto at = [&](int i) -> uchar& {
                uchar* row = image.scanLine(horizontal ? o : i);
                return row[(horizontal ? i : o) * 4 + 3];
            };
            // The blur reads from this copy because it overwrites pixels whose old values the
            // sliding window still has to subtract.
            for (int i = 0; i < inner; ++i)
                line[i] = at(i);
            int sum = 0;
            // The window for pixel 0, with places outside the line taken from its edge: radius 2
            // sums three times line[0], then line[1] and line[2].
            for (int i = -radius; i <= radius; ++i)
                sum += line[std::clamp(i, 0, inner - 1)];
            for (int i = 0; i < inner; ++i) {
                at(i) = uchar(sum / (2 * radius + 1));
                // Slides the window by one pixel, so the cost does not grow with the radius: at i
                // = 5 with radius 2 it adds line[8] and drops line[3].
                sum += line[std::min(i + radius + 1, inner - 1)] - line[std::max(i - radius, 0)];
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
}

QPainterPath cardPath(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, TolvaFloatingCardShape::radius, TolvaFloatingCardShape::radius);
    return path;
}

void paintShadow(QPainter& painter, const QRectF& card, double opacity, double blur, double dy)
{
    if (opacity <= 0)
        return;
    // Room for the blur to fade out: a blur of 3.85 gives a pad of 13, while at pixel ratio 1
    // three passes of radius 2 spread 6 pixels.
    const int pad = int(std::ceil(blur * 3)) + 1;
    const qreal dpr = painter.device()->devicePixelRatioF();
    // The image is sized in device pixels: a 100 by 40 card with pad 13 at ratio 2 takes 252 by
    // 132. Setting its ratio lets the drawing below stay in logical units.
    const QSize size((card.size() + QSizeF(2 * pad, 2 * pad)).toSize() * dpr);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter shape(&image);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.fillPath(cardPath(QRectF(QPointF(pad, pad), card.size())), QColor(0, 0, 0, 255));
    }
    // SwiftUI-style shadow radii are about twice the Gaussian's deviation.
    blurAlpha(image, blur / 2 * dpr);
    painter.save();
    // Multiplied, not replaced, so an opacity the caller has set still counts.
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(card.topLeft() + QPointF(-pad, -pad + dy), image);
    painter.restore();
}

} // namespace

TolvaFloatingCardShape::TolvaFloatingCardShape(std::optional<PaletteColour> fill, QWidget* parent)
    : QWidget(parent)
    , m_fill(fill)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TolvaFloatingCardShape::setFill(std::optional<PaletteColour> fill)
{
    m_fill = fill;
    update();
}

void TolvaFloatingCardShape::paintShadows(QPainter& painter, const QRectF& card, bool dark)
{
    // In the dark scheme the opacity is 0 and paintShadow returns before it makes an image.
    paintShadow(painter, card, dark ? 0 : 0.05, 3.85, 6);
    paintShadow(painter, card, dark ? 0 : 0.06, 0.5, 0);
}

void TolvaFloatingCardShape::paint(
    QPainter& painter, const QRectF& card, bool dark, std::optional<PaletteColour> fill, bool shadows)
{
    const TolvaPalette palette(dark);
    const QColor colour = fill ? fill->in(palette) : palette.card();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (shadows)
        paintShadows(painter, card, dark);
    painter.fillPath(cardPath(card), colour);
    QColor outline = dark ? QColor(Qt::white) : QColor(Qt::black);
    outline.setAlphaF(0.01f);
    painter.setPen(QPen(outline, 0.5));
    painter.setBrush(Qt::NoBrush);
    // Moved out by half the pen's width, the 0.5 stroke runs from the card's edge outwards instead
    // of over the fill.
    painter.drawPath(cardPath(card.adjusted(-0.25, -0.25, 0.25, 0.25)));
    painter.restore();
}

void TolvaFloatingCardShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Undoes the margin that CardFollower adds: content of 200 by 100 gives a widget of 224 by 124
    // and a card of 200 by 100 again.
    const QRectF card = QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
    paint(painter, card, ColorScheme::isDark(this), m_fill);
}

namespace {

// Keeps the card under its content as the content moves, resizes, shows and hides.
class CardFollower : public QObject {
public:
    CardFollower(QWidget* content, TolvaFloatingCardShape* card)
        : QObject(card)
        , m_content(content)
        , m_card(card)
    {
        content->installEventFilter(this);
        // The content may already be in place, with no further event to wait for.
        follow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_content) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                follow();
                break;
            default:
                break;
            }
        }
        // The filter only watches; the content still receives its events.
        return false;
    }

private:
    void follow()
    {
        if (!m_content)
            return;
        const int margin = TolvaFloatingCardShape::shadowMargin;
        m_card->setGeometry(m_content->geometry().adjusted(-margin, -margin, margin, margin));
        // Asks whether the content would show if its parent did, so a parent not yet shown does
        // not mark the card as hidden.
        m_card->setVisible(m_content->isVisibleTo(m_content->parentWidget()));
        m_card->stackUnder(m_content);
    }

    QPointer<QWidget> m_content;
    TolvaFloatingCardShape* m_card;
};

} // namespace

TolvaFloatingCardShape* tolvaFloatingCard(QWidget* content, std::optional<PaletteColour> fill)
{
    Q_ASSERT_X(content && content->parentWidget(), "tolvaFloatingCard", "the content needs a parent to sit in");
    auto* card = new TolvaFloatingCardShape(fill, content->parentWidget());
    new CardFollower(content, card);
    // The parent owns the card and may outlive the content, so the card has to go with the
    // content. The follower, a child of the card, goes too.
    QObject::connect(content, &QObject::destroyed, card, &QObject::deleteLater);
    return card;
}
