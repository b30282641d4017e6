// The shared list pieces: checkbox, press spring and flash, name, fade, "+".
#include "ui/list/ListPieces.h"

#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"
#include "ui/style/Theme.h"
#include "ui/style/ViewEffect.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QInputEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

// Draws the shared parts of list rows and gives them their press feedback. The painting helpers
// keep no state and work on the caller's painter, restoring whatever settings they change. Press
// feedback comes in two forms: a spring that animates a scale and applies it to an attached
// widget, and a timed flag for rows that only flash. The add button combines these parts,
// attaching its spring on construction and driving it from press and release.
QColor listInk(bool dark, double opacity)
{
    QColor ink = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    ink.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return ink;
}

// ---- ListCheckbox ----

void ListCheckbox::paint(QPainter& painter, const QRectF& box, bool on, const RGB& rgb, bool dashed, const QColor& tick)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Proportions follow the box: a 16-point box gets corners of 4 and a tick 10.4 wide.
    const double radius = box.width() / 4;
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(toColor(rgb));
        painter.drawRoundedRect(box, radius, radius);
        const double side = box.width() * tickShare;
        const QRectF mark(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        IconView::paint(painter, Icon::checkBold(), mark, tick);
    } else {
        // Stroked inside the edge: the path is inset by half the line.
        const double half = outlineWidth / 2;
        QPen pen(toColor(rgb, 0.25), outlineWidth);
        // Qt measures dashes in pen widths, so dividing by 1.5 gives dashes of 2 points.
        if (dashed)
            pen.setDashPattern({ dash / outlineWidth, dash / outlineWidth });
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The radius shrinks with the inset, 4 to 3.25 for a 16-point box, so the line's outer
        // edge keeps the full corner.
        painter.drawRoundedRect(box.adjusted(half, half, -half, -half), radius - half, radius - half);
    }
    painter.restore();
}

// ---- PressSpring ----

double PressSpring::pressedScale(bool row)
{
    return row ? Motion::rowPressScale() : Motion::listPressScale();
}

void PressSpring::setPressed(bool pressed, std::function<void()> onFrame)
{
    const Animation& curve = pressed ? Motion::press() : (m_row ? Motion::rowRelease() : Motion::listRelease());
    // The widget is taken at the time of this call and guarded, since it may be deleted while the
    // animation runs. The callback also reads this spring, which therefore has to stay in place
    // until the animation ends.
    QPointer<QWidget> widget = m_widget;
    m_scale.animateTo(pressed ? pressedScale(m_row) : 1.0, curve, [this, widget, onFrame] {
        if (widget)
            ViewEffect::on(widget)->setScale(m_scale.value());
        if (onFrame)
            onFrame();
    });
}

void PressSpring::attach(QWidget* widget)
{
    // Only remembered here; the scale reaches the widget through the next setPressed().
    m_widget = widget;
}

// ---- Press ----

void Press::click(QObject* owner, std::function<void(bool)> flag)
{
    if (!flag)
        return;
    flag(true);
    QPointer<QObject> guard(owner);
    // Each click schedules its own reset: with clicks at 0 and 0.06 s, the first reset clears the
    // flag at 0.1 s, 0.04 s after the second click.
    FrameClock::shared().schedule(seconds, [guard, flag] {
        if (guard)
            flag(false);
    });
}

// ---- Names ----

QFont ListName::font(double size)
{
    QFont font = QApplication::font();
    font.setPixelSize(qRound(size));
    return font;
}

bool commandClick(const QInputEvent* event)
{
    if (event)
        return event->modifiers().testFlag(Qt::ControlModifier);
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void FadeTruncated::paint(
    QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& color)
{
    if (box.width() <= 0 || text.isEmpty())
        return;
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    // In a box 100 wide, a name of 90 would fit but still takes the fading path, because it passes
    // 86.
    if (!fades(width, box.width())) {
        painter.save();
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter.restore();
        return;
    }
    // Drawn into a layer of its own so the fade takes away only the name.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Sized in device pixels to stay sharp: 100 × 20 points at ratio 2 become 200 × 40 pixels.
    QImage layer((box.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        // This painter must end before the layer is drawn, hence the inner block.
        QPainter inner(&layer);
        inner.setFont(font);
        inner.setPen(color);
        const QRectF local(0, 0, box.width(), box.height());
        // The text rectangle is widened by the whole name, so the layer's edge does the cutting.
        inner.drawText(local.adjusted(0, 0, width, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        // From here the source's alpha erases what is drawn and its colour is irrelevant: nothing
        // goes at the start of the fade, half the ink 7 points before the edge, all of it at the
        // edge.
        inner.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        // Negative in a box narrower than the fade: at width 10 it is -4, so the name is already
        // partly faded at its leading edge.
        const double from = box.width() - fade;
        QLinearGradient gradient(from, 0, box.width(), 0);
        gradient.setColorAt(0, QColor(0, 0, 0, 0));
        gradient.setColorAt(1, QColor(0, 0, 0, 255));
        inner.fillRect(QRectF(from, 0, fade, box.height()), gradient);
    }
    painter.drawImage(box.topLeft(), layer);
}

// ---- ListAddButton ----

ListAddButton::ListAddButton(double size, const QString& help, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_action(std::move(action))
{
    setToolTip(help);
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
    m_press.attach(this);
}

QSize ListAddButton::sizeHint() const
{
    // Four points more on each side: size 18 gives a 26-point square.
    const int side = int(std::ceil(m_size + 8));
    return { side, side };
}

void ListAddButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    const double opacity = m_hover ? Theme::chromeInk(0.5, 0.62, dark) : Theme::chromeInk(0.26, 0.4, dark);
    const double glyph = glyphSize();
    // Converted to QRectF first, because the integer centre of a 26-point square would be 12
    // instead of 13.
    const QPointF centre = QRectF(rect()).center();
    // A glyph of 16 gets a line about 1.45 wide; below 11 the width stays at 1.
    QPen pen(listInk(dark, opacity), std::max(1.0, glyph / 11));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const double arm = glyph * 0.36;
    painter.drawLine(QPointF(centre.x() - arm, centre.y()), QPointF(centre.x() + arm, centre.y()));
    painter.drawLine(QPointF(centre.x(), centre.y() - arm), QPointF(centre.x(), centre.y() + arm));
}

void ListAddButton::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
}

void ListAddButton::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
}

void ListAddButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_down = true;
    // No frame callback is needed, as the attached spring scales the button itself.
    m_press.setPressed(true, {});
}

void ListAddButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_down)
        return;
    // The button springs back wherever the release lands; the action runs only if it is inside and
    // the button is enabled, so dragging off cancels the click.
    m_down = false;
    m_press.setPressed(false, {});
    if (rect().contains(event->position().toPoint()) && isEnabled() && m_action)
        m_action();
}
