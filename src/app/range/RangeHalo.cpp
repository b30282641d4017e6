/*
 * Keeps one glow widget for the application and paints it as a tint cut by a blurred mask. A show
 * places the widget around the card, makes the mask again if the widget's size changed and picks
 * the tint from the colour scheme. Fades and hides then work on the opacity through one animator,
 * which is stopped before each new start, so two fades never write the opacity at once. The widget
 * is a child of the one it was last shown in and can be deleted with it, so it is held by a
 * guarded pointer and checked before use.
 */
#include "app/range/RangeHalo.h"

#include "app/window/WindowShadow.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Motion.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

class RangeHalo::HaloView : public QWidget {
public:
    explicit HaloView(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(u"rangeHalo"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    QImage maskImage;
    QColor tint;
    double opacity = 1;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (opacity <= 0 || maskImage.isNull())
            return;
        // The tint, cut by the soft mask.
        QImage picture(maskImage.size(), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(maskImage.devicePixelRatio());
        picture.fill(tint);
        QPainter cut(&picture);
        // Keeps the fill's colour and multiplies its alpha by the mask's: a tint alpha of 56 under
        // a half-opaque mask pixel paints as about 28.
        cut.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        cut.drawImage(QPointF(0, 0), maskImage);
        cut.end();
        QPainter p(this);
        p.setOpacity(opacity);
        p.drawImage(QPointF(0, 0), picture);
    }
};

RangeHalo& RangeHalo::shared()
{
    static RangeHalo halo;
    return halo;
}

QWidget* RangeHalo::view() const
{
    return m_view.data();
}

QImage RangeHalo::maskImage() const
{
    return m_view ? m_view->maskImage : QImage();
}

bool RangeHalo::onScreen() const
{
    return m_view && m_view->parentWidget() && m_view->isVisible();
}

QImage RangeHalo::mask(const QSize& size, const QRectF& box)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    const QRectF shape = box.adjusted(-spread, -spread, spread, spread);
    QPainterPath outline;
    const double radius = 14 + spread;
    outline.addRoundedRect(QRectF(QPointF(0, 0), shape.size()), radius, radius);
    const QImage soft = windowshadow::make(outline, blur, 1.0, 1.0);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const double reach = windowshadow::reach(blur);
    // The blurred picture extends past its outline by the blur's reach on each side, so it is
    // drawn that far up and left to bring the outline itself onto the shape.
    p.drawImage(shape.topLeft() - QPointF(reach, reach), soft);
    p.end();
    return image;
}

void RangeHalo::show(const QRectF& card, QWidget* parent, QWidget* below)
{
    ++m_generation;
    if (!parent)
        return;
    if (!m_view)
        m_view = new HaloView(parent);
    if (m_view->parentWidget() != parent)
        m_view->setParent(parent);
    // The box sits a little lower than the card, where its shadow falls.
    const QRectF box(card.x() - 2.5, card.y() + 2.5, card.width() + 3, card.height() + 3);
    // Leaves room around the box for the blur to fall off. The mask puts its box at the same
    // margin inside the widget, so the two places must change together.
    const QRectF outer = box.adjusted(-margin, -margin, margin, margin);
    m_view->setGeometry(outer.toAlignedRect());
    if (below && below->parentWidget() == parent)
        m_view->stackUnder(below);
    else
        m_view->raise();
    const QSize size = m_view->size();
    if (size != m_maskSize) {
        m_maskSize = size;
        m_view->maskImage = mask(size, QRectF(QPointF(margin, margin), box.size()));
    }
    const bool dark = ColorScheme::isDark(parent);
    m_view->tint = dark ? QColor(0, 0, 0, int(0.22 * 255)) : QColor(255, 255, 255, int(0.14 * 255));
    m_area = box.adjusted(-spread, -spread, spread, spread);
    // Stopping a hide's fade here also drops the work at its end. A glow that was faded out is
    // still placed and shown, but at opacity 0 until it is faded in.
    m_fade.stop();
    m_view->opacity = m_faded ? 0 : 1;
    m_view->show();
    m_view->update();
}

void RangeHalo::setOpacity(double to, double seconds, std::function<void()> done)
{
    m_fade.stop();
    if (!m_view)
        return;
    if (seconds <= 0 || Motion::reduced()) {
        m_view->opacity = to;
        m_view->update();
        if (done)
            done();
        return;
    }
    // A straight fade on the frame clock; the work after it runs once it ends, never when it is stopped.
    QPointer<HaloView> view = m_view;
    m_fade.start(m_view->opacity, to, Animation::linear(seconds), [this, view, done] {
        if (view) {
            view->opacity = m_fade.value();
            view->update();
        }
        if (!m_fade.isRunning() && done)
            done();
    });
}

void RangeHalo::fade(bool out)
{
    m_faded = out;
    if (!m_view || !m_view->parentWidget())
        return;
    setOpacity(out ? 0 : 1, 0.12);
}

void RangeHalo::hide(double seconds)
{
    if (!m_view || !m_view->isVisible())
        return;
    // If this hide makes the generation 5 and a show then makes it 6, the comparison below fails
    // and the widget stays.
    const quint64 generation = ++m_generation;
    m_area.reset();
    QPointer<HaloView> view = m_view;
    const auto remove = [this, view, generation] {
        if (view && m_generation == generation)
            view->hide();
    };
    setOpacity(0, seconds, remove);
}
