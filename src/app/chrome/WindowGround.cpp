/*
 * Paints the window's backmost layer: a solid or translucent fill, and over it a stripe tile at
 * the opacity the fade has reached. Entering a widget tree runs follow(), which finds the model
 * there and observes it; its reports go to replacedChanged(), which starts a fade if the replaced
 * state has flipped and asks for a repaint. Palette changes reach the dark flag through event()
 * once followScheme() has been called.
 */
#include "app/chrome/WindowGround.h"

#include "app/chrome/BehindBlur.h"
#include "app/chrome/ChromeGround.h"
#include "app/window/ViewEnvironment.h"
#include "model/core/CalendarModel.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <map>

WindowGround::WindowGround(bool dark, QWidget* parent)
    : QWidget(parent)
    , m_dark(dark)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool WindowGround::inStripe(QPointF point, double side)
{
    // On screen (y down) the stripes run from top left to bottom right.
    const double along = std::fmod(point.x() - point.y(), side);
    // fmod keeps the sign of its first argument, so a negative remainder is shifted up by one
    // side. At (2.5, 6.5) the -4 becomes 13, past 8.5 and thus a gap; unshifted, every negative
    // value would count as stripe.
    return (along < 0 ? along + side : along) < side / 2;
}

bool WindowGround::stripesLight(bool translucent, bool dark)
{
    if (translucent)
        return dark;
    return Theme::window(dark).luminance() < 0.5;
}

QColor WindowGround::stripeColour(bool light)
{
    return light ? QColor::fromRgbF(1, 1, 1, 0.03f) : QColor::fromRgbF(0, 0, 0, 0.035f);
}

const QBrush& WindowGround::stripes(bool light)
{
    static std::map<bool, QBrush> tiles;
    const auto found = tiles.find(light);
    if (found != tiles.end())
        return found->second;
    QImage tile(tileSide, tileSide, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    // setPixel() stores the value as it is, and the tile's format expects colour already
    // multiplied by its alpha.
    const QRgb ink = qPremultiply(stripeColour(light).rgba());
    for (int y = 0; y < tileSide; ++y)
        for (int x = 0; x < tileSide; ++x)
            if (inStripe(QPointF(x + 0.5, y + 0.5)))
                tile.setPixel(x, y, ink);
    // Map entries stay put when others are added, so the returned reference remains valid.
    return tiles.emplace(light, QBrush(tile)).first->second;
}

void WindowGround::followScheme()
{
    m_followsScheme = true;
    setDark(ColorScheme::isDark(this));
}

void WindowGround::setDark(bool dark)
{
    m_dark = dark;
    update();
}

bool WindowGround::translucentGround() const
{
    return ChromeGround::translucent(m_model ? m_model.data() : ViewEnvironment::model(this));
}

bool WindowGround::showsStripes() const
{
    return m_stripes.value() > 0;
}

bool WindowGround::event(QEvent* event)
{
    // The model is looked up from this widget's place in the tree, so a new parent may mean
    // another model.
    if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange)
        follow();
    // The window's own ground takes the scheme of the widgets it lies under.
    if (event->type() == QEvent::PaletteChange && m_followsScheme && ColorScheme::isDark(this) != m_dark)
        setDark(ColorScheme::isDark(this));
    return QWidget::event(event);
}

void WindowGround::follow()
{
    CalendarModel* model = ViewEnvironment::model(this);
    if (model == m_model)
        return;
    disconnect(m_watch);
    m_model = model;
    if (model)
        m_watch = model->observe(this, ChromeGround::inputs, [this] { replacedChanged(true); });
    // A newly found model shows its state at once; only its later changes fade.
    replacedChanged(false);
}

void WindowGround::replacedChanged(bool animated)
{
    const bool replaced = ChromeGround::replaced(m_model);
    if (replaced != m_replaced) {
        m_replaced = replaced;
        if (animated)
            m_stripes.animateTo(replaced ? 1 : 0, Animation::easeOut(0.35), [this] { update(); });
        else
            m_stripes.jumpTo(replaced ? 1 : 0);
    }
    update();
}

void WindowGround::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool translucent = translucentGround();
    if (translucent) {
        const QWidget* top = window();
        const bool windowTranslucent = top && top->testAttribute(Qt::WA_TranslucentBackground);
        // Source mode writes the tint with its alpha instead of blending it over what is there;
        // the stripes need normal blending again afterwards.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), BehindBlur::tint(m_dark, windowTranslucent, !top || top->isActiveWindow()));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        painter.fillRect(rect(), toColor(Theme::window(m_dark)));
    }
    const double opacity = m_stripes.value();
    if (opacity <= 0)
        return;
    painter.setOpacity(opacity);
    painter.setBrushOrigin(0, 0);
    painter.fillRect(rect(), stripes(stripesLight(translucent, m_dark)));
}
