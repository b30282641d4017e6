/*
 * Draws a toolbar button as a ground, an icon and a small key badge, all described by a
 * ToolbarButtonLook. Two animated values drive the changing parts: m_hover follows the pointer and
 * sets the strength of the ground, and m_badge follows the modifier keys held in the model and
 * sets the badge's opacity and scale. Each animation step asks for a repaint, and paintEvent()
 * reads the current values.
 */
#include "app/chrome/ToolbarButton.h"

#include "app/chrome/ToolbarGroup.h"
#include "app/window/HoverTip.h"
#include "model/core/CalendarModel.h"
#include "model/overlay/OverlaySection.h"
#include "ui/icons/IconView.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

double ToolbarButtonLook::faceWidth() const
{
    if (width)
        return *width;
    return wide ? 54 : 46;
}

// The first matching case wins, so an inverted look ignores both active and dark, and an active
// one ignores hovering.
double ToolbarButtonLook::fillOpacity(bool inverted, bool active, bool hovered, bool dark)
{
    if (inverted)
        return hovered ? 0.08 : 0;
    if (active)
        return dark ? 0.26 : 0.16;
    if (hovered)
        return dark ? 0.1 : 0.08;
    return 0;
}

// Command reveals the badge on any button that has a key; Shift does so only for looks with
// shiftKey set.
bool ToolbarButtonLook::keyShown(bool commandHeld, bool shiftHeld) const
{
    return commandHeld || (shiftKey && shiftHeld);
}

ToolbarButton::ToolbarButton(
    CalendarModel& model, ToolbarButtonLook look, std::function<void()> action, QWidget* parent)
    : TolvaAbstractButton(parent)
    , m_model(&model)
    , m_look(std::move(look))
    , m_tip(HoverTip::attach(this, m_look.tip, isEnabled()))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.has(CalendarModel::Field::CommandHeld) || changes.has(CalendarModel::Field::ShiftHeld))
            followKeys(true);
    });
    // Without animation, so a button created while the key is held shows its badge at once.
    followKeys(false);
}

void ToolbarButton::setLook(const ToolbarButtonLook& look)
{
    // Compared before m_look is replaced, because the size hint is computed from it; the layout is
    // only disturbed when the width differs.
    const bool resized = look.faceWidth() != m_look.faceWidth();
    m_look = look;
    m_tip->setText(look.tip);
    followKeys(false);
    if (resized)
        updateGeometry();
    update();
}

bool ToolbarButton::dark() const
{
    return ColorScheme::isDark(this);
}

QColor ToolbarButton::fill() const
{
    const bool isDark = dark();
    QColor colour = m_look.inverted ? QColor(Qt::black) : m_look.color.value_or(Theme::icon(isDark));
    // The hover share is 1 while over and fades to 0 after leaving; "on" ignores it.
    const double hovered = m_look.hoverFill ? m_hover.value() : 0;
    const double rest = ToolbarButtonLook::fillOpacity(m_look.inverted, m_look.active, false, isDark);
    const double over = ToolbarButtonLook::fillOpacity(m_look.inverted, m_look.active, true, isDark);
    // Blends between the resting and hovered opacity. In dark mode a plain button goes from 0 to
    // 0.1, so halfway through the fade it is 0.05; an active one has 0.26 at both ends and stays
    // put.
    colour.setAlphaF(float(rest + (over - rest) * hovered));
    return colour;
}

QSize ToolbarButton::sizeHint() const
{
    return { int(std::lround(m_look.faceWidth())), int(ToolbarButtonLook::height) };
}

void ToolbarButton::onStateChanged(State was)
{
    if (isOver() == was.over)
        return;
    // The hover fill appears immediately and only its disappearance is animated.
    if (isOver())
        m_hover.jumpTo(1);
    else
        m_hover.animateTo(0, Animation::easeOut(0.15).evenWhenReduced(), [this] { update(); });
    update();
}

void ToolbarButton::changeEvent(QEvent* event)
{
    TolvaAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        m_tip->setEnabled(isEnabled());
        // A button disabled under the pointer drops its hover fill here, without waiting for the
        // pointer to leave.
        if (!isEnabled())
            m_hover.jumpTo(0);
    }
}

void ToolbarButton::followKeys(bool animated)
{
    // A look without a key never shows a badge, and neither does a button whose model is gone.
    const bool shown
        = m_look.key && m_model && m_look.keyShown(m_model->overlay().commandHeld(), m_model->overlay().shiftHeld());
    const double to = shown ? 1 : 0;
    if (animated)
        m_badge.animateTo(to, Animation::easeOut(0.12), [this] { update(); });
    else
        m_badge.jumpTo(to);
    update();
}

void ToolbarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.4);
    const bool isDark = dark();
    const QColor ink = m_look.inverted ? toColor(Theme::tolva()) : m_look.color.value_or(Theme::icon(isDark));
    const QColor ground = fill();
    if (ground.alphaF() > 0)
        painter.fillPath(ToolbarGroup::shapeFor(this), ground);
    const double size = m_look.iconSize;
    const QRectF frame(rect());
    IconView::paint(
        painter, m_look.icon, QRectF(frame.center().x() - size / 2, frame.center().y() - size / 2, size, size), ink);
    // Testing the animated value rather than the held keys keeps the badge drawn while it fades
    // out. The key test also guards paintBadge(), which dereferences the key unchecked.
    if (m_look.key && m_badge.value() > 0)
        paintBadge(painter, ink, isDark);
}

QColor ToolbarButton::invertedKeyInk()
{
    // The window's red on the light badge (2.7:1), deepened until it reads.
    return readableOn(toColor(Theme::red()), toColor(Theme::tolva()));
}

void ToolbarButton::paintBadge(QPainter& painter, const QColor& ink, bool isDark) const
{
    QFont font = this->font();
    font.setPixelSize(9);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    // At least 11 wide, so a narrow letter still gets a full badge; a text 12 wide gives 16. The
    // badge sits 4 from the right edge and 3 from the bottom.
    const double width = std::max(11.0, metrics.horizontalAdvance(*m_look.key) + 4);
    const double height = std::max(11.0, metrics.height());
    const QRectF badge(rect().width() - 4 - width, rect().height() - 3 - height, width, height);
    const double amount = m_badge.value();
    painter.save();
    // Multiplied with the opacity already set, so a disabled button's badge stays dimmed: halfway
    // through the fade it is 0.4 × 0.5 = 0.2.
    painter.setOpacity(painter.opacity() * amount);
    // It grows from 0.8 about its centre.
    const double scale = 0.8 + 0.2 * amount;
    // Moving the origin to the centre and back keeps the centre fixed while scaling; without it
    // the badge would slide towards the button's top left corner.
    painter.translate(badge.center());
    painter.scale(scale, scale);
    painter.translate(-badge.center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_look.inverted ? toColor(Theme::tolva()) : toColor(Theme::surface(isDark)));
    painter.drawRoundedRect(badge, 4, 4);
    painter.setFont(font);
    painter.setPen(m_look.inverted ? invertedKeyInk() : ink);
    painter.drawText(badge, Qt::AlignCenter, *m_look.key);
    painter.restore();
}
