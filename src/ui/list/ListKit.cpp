// The shared list pieces: checkbox, press spring and flash, name, fade, "+".
#include "ui/list/ListKit.h"

#include "ui/controls/ControlAccessibility.h"
#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"
#include "ui/style/Theme.h"
#include "ui/style/ViewEffect.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QInputEvent>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include <cmath>
#include <cstring>

bool KnownScheme::isDark(const QWidget* widget) const
{
    if (!m_dark)
        m_dark = ColorScheme::isDark(widget);
    return *m_dark;
}

void KnownScheme::heard(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::ParentChange:
    case QEvent::StyleChange:
        m_dark.reset();
        break;
    default:
        break;
    }
}

QColor listInk(bool dark, double opacity)
{
    QColor ink = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    ink.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return ink;
}

// ---- Kept pictures ----

namespace {

// Where a drawing's top-left corner falls on the device: its whole pixel and
// the fraction within it.
struct DevicePlace {
    QTransform device;
    double scale = 1;
    QPointF pixel;
    QPointF fraction;
};

DevicePlace placeOf(const QPainter& painter, QPointF topLeft)
{
    DevicePlace at;
    at.device = painter.deviceTransform();
    at.scale = at.device.m11();
    const QPointF corner = at.device.map(topLeft);
    at.pixel = QPointF(std::floor(corner.x()), std::floor(corner.y()));
    at.fraction = corner - at.pixel;
    return at;
}

// Whether a painter can take kept pictures: moved and evenly scaled only,
// opaque and composing over.
bool keepsPictures(const QPainter& painter, const QTransform& device)
{
    return device.type() <= QTransform::TxScale && device.m11() == device.m22() && device.m11() > 0
        && painter.opacity() >= 1.0 && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

// Paints what `draw` draws over `area` from a picture kept under `key` (all
// that decides its look on the device), drawing it first when there is none.
// The picture is made at the area's place within a device pixel and copied
// at whole device pixels; past `limit` pictures the store starts afresh.
template <typename Draw>
void paintKept(QPainter& painter, const DevicePlace& at, QHash<QByteArray, QImage>& kept, qsizetype limit,
    const QByteArray& key, const QRectF& area, Draw&& draw)
{
    auto found = kept.constFind(key);
    if (found == kept.cend()) {
        const QSize size(int(std::ceil(at.fraction.x() + area.width() * at.scale)) + 1,
            int(std::ceil(at.fraction.y() + area.height() * at.scale)) + 1);
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter inner(&picture);
            inner.setRenderHint(QPainter::Antialiasing);
            inner.translate(at.fraction);
            inner.scale(at.scale, at.scale);
            inner.translate(-area.topLeft());
            draw(inner);
        }
        if (kept.size() >= limit)
            kept.clear();
        found = kept.insert(key, picture);
    }
    // One device pixel of the picture to one of the device.
    if (at.device.type() <= QTransform::TxTranslate) {
        // Points are device pixels: the picture goes at its pixel as it is.
        painter.drawImage(at.pixel - QPointF(at.device.dx(), at.device.dy()), *found);
        return;
    }
    painter.save();
    painter.setWorldTransform(QTransform::fromTranslate(at.pixel.x(), at.pixel.y()) * at.device.inverted(), true);
    painter.drawImage(QPointF(0, 0), *found);
    painter.restore();
}

} // namespace

// ---- ListCheckbox ----

namespace {

void drawCheckbox(QPainter& painter, const QRectF& box, bool on, const RGB& rgb, bool dashed, const QColor& tick)
{
    const double radius = box.width() / 4;
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(toColor(rgb));
        painter.drawRoundedRect(box, radius, radius);
        const double side = box.width() * ListCheckbox::tickShare;
        const QRectF mark(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        IconView::paint(painter, Icon::checkBold(), mark, tick);
    } else {
        // Stroked inside the edge: the path is inset by half the line.
        const double half = ListCheckbox::outlineWidth / 2;
        QPen pen(toColor(rgb, 0.25), ListCheckbox::outlineWidth);
        if (dashed)
            pen.setDashPattern(
                { ListCheckbox::dash / ListCheckbox::outlineWidth, ListCheckbox::dash / ListCheckbox::outlineWidth });
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(half, half, -half, -half), radius - half, radius - half);
    }
}

// Everything that decides how a box looks on the device, laid out without
// padding so its bytes can be the key of the kept pictures.
struct CheckboxLook {
    double r, g, b;
    double width, height, scale;
    double fractionX, fractionY;
    quint64 tick;
    quint8 on, dashed;
};

} // namespace

void ListCheckbox::paint(QPainter& painter, const QRectF& box, bool on, const RGB& rgb, bool dashed, const QColor& tick)
{
    // Every row draws its box on each repaint of a list, and filling the
    // rounded square and the tick's outline was a third of it; each look is
    // drawn once into a picture at the box's place within a device pixel and
    // then copied. A turned or sheared painter and a see-through one (where
    // the tick would show the box through it) draw afresh.
    if (!keepsPictures(painter, painter.deviceTransform()) || box.isEmpty()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        drawCheckbox(painter, box, on, rgb, dashed, tick);
        painter.restore();
        return;
    }
    // Only an empty box shows its outline's dash.
    dashed = dashed && !on;
    const DevicePlace at = placeOf(painter, box.topLeft());
    CheckboxLook look;
    std::memset(&look, 0, sizeof look);
    look.r = rgb.r;
    look.g = rgb.g;
    look.b = rgb.b;
    look.width = box.width();
    look.height = box.height();
    look.scale = at.scale;
    look.fractionX = at.fraction.x();
    look.fractionY = at.fraction.y();
    look.tick = tick.rgba64();
    look.on = on;
    look.dashed = dashed;
    static QHash<QByteArray, QImage> drawn;
    // Colours × states × sizes of a few lists at most.
    paintKept(painter, at, drawn, 400, QByteArray(reinterpret_cast<const char*>(&look), sizeof look), box,
        [&](QPainter& inner) { drawCheckbox(inner, box, on, rgb, dashed, tick); });
}

// ---- ListGround ----

namespace {

// Everything that decides how a ground looks on the device, without padding.
struct GroundLook {
    double width, height, radius, scale;
    double fractionX, fractionY;
    quint64 color;
};

} // namespace

void ListGround::paint(QPainter& painter, const QRectF& rect, double radius, const QColor& color)
{
    // A selected row's ground filled afresh on every repaint of a list cost
    // as much as all its names; as with the boxes, each look is kept.
    const QTransform device = painter.deviceTransform();
    if (!keepsPictures(painter, device) || rect.isEmpty() || rect.width() * device.m11() > 4096
        || rect.height() * device.m11() > 1024) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(rect, radius, radius);
        painter.restore();
        return;
    }
    const DevicePlace at = placeOf(painter, rect.topLeft());
    GroundLook look;
    std::memset(&look, 0, sizeof look);
    look.width = rect.width();
    look.height = rect.height();
    look.radius = radius;
    look.scale = at.scale;
    look.fractionX = at.fraction.x();
    look.fractionY = at.fraction.y();
    look.color = color.rgba64();
    static QHash<QByteArray, QImage> drawn;
    // Grounds of a few lists, their hover and pick tints.
    paintKept(painter, at, drawn, 200, QByteArray(reinterpret_cast<const char*>(&look), sizeof look), rect,
        [&](QPainter& inner) {
            inner.setPen(Qt::NoPen);
            inner.setBrush(color);
            inner.drawRoundedRect(rect, radius, radius);
        });
}

// ---- PressSpring ----

double PressSpring::pressedScale(bool row)
{
    return row ? Motion::rowPressScale() : Motion::listPressScale();
}

void PressSpring::setPressed(bool pressed, std::function<void()> onFrame)
{
    const Animation& curve = pressed ? Motion::press() : (m_row ? Motion::rowRelease() : Motion::listRelease());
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
    m_widget = widget;
}

// ---- Press ----

void Press::click(QObject* owner, std::function<void(bool)> flag)
{
    if (!flag)
        return;
    flag(true);
    QPointer<QObject> guard(owner);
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

namespace {

// Everything that decides how a name looks in its box.
struct NameLook {
    QString text;
    QFont font;
    QRgb color;
    double width;
    double height;
    double ratio;

    friend bool operator==(const NameLook&, const NameLook&) = default;
};

size_t qHash(const NameLook& look, size_t seed = 0)
{
    return qHashMulti(seed, look.text, look.font, look.color, look.width, look.height, look.ratio);
}

// A name as drawn for one box, cut to the pixels it covers.
struct DrawnName {
    QImage picture;
    /// Where the picture sits in the box.
    QPointF at;
};

QImage nameLayer(const NameLook& look)
{
    const QSizeF box(look.width, look.height);
    QImage layer((box * look.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(look.ratio);
    layer.fill(Qt::transparent);
    QPainter inner(&layer);
    inner.setFont(look.font);
    inner.setPen(QColor::fromRgba(look.color));
    const QRectF local(QPointF(0, 0), box);
    const double width = QFontMetricsF(look.font).horizontalAdvance(look.text);
    if (!FadeTruncated::fades(width, box.width())) {
        inner.drawText(local, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, look.text);
    } else {
        // The fade takes away only the name.
        inner.drawText(
            local.adjusted(0, 0, width, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, look.text);
        inner.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        const double from = box.width() - FadeTruncated::fade;
        QLinearGradient gradient(from, 0, box.width(), 0);
        gradient.setColorAt(0, QColor(0, 0, 0, 0));
        gradient.setColorAt(1, QColor(0, 0, 0, 255));
        inner.fillRect(QRectF(from, 0, FadeTruncated::fade, box.height()), gradient);
    }
    return layer;
}

/// The smallest rectangle of `layer` holding every pixel that is not clear.
QRect inked(const QImage& layer)
{
    int left = layer.width();
    int right = -1;
    int top = layer.height();
    int bottom = -1;
    for (int y = 0; y < layer.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A list repaints every row's name, and laying the text out again each time
// was most of a sidebar repaint; the names drawn lately are kept, cut to
// their ink so that copying one blends no clear pixels.
const DrawnName& drawnName(const NameLook& look)
{
    struct Kept {
        DrawnName name;
        bool drawn = true; ///< drawn since the last sweep
    };
    static QHash<NameLook, Kept> kept;
    // A few screens of rows, or twice the names a long list draws: emptying a
    // cache smaller than one paint's names would lay every name out again on
    // every paint.
    constexpr qsizetype fewScreens = 600;
    static qsizetype sweepAt = fewScreens;
    if (const auto found = kept.find(look); found != kept.end()) {
        found->drawn = true;
        return found->name;
    }
    if (kept.size() >= sweepAt) {
        // Only the names not drawn since the last sweep go.
        kept.removeIf([](const QHash<NameLook, Kept>::iterator& it) { return !it->drawn; });
        for (Kept& entry : kept)
            entry.drawn = false;
        sweepAt = std::max(fewScreens, 2 * kept.size());
    }
    const QImage layer = nameLayer(look);
    const QRect ink = inked(layer);
    DrawnName name;
    if (!ink.isEmpty()) {
        name.picture = layer.copy(ink);
        name.picture.setDevicePixelRatio(look.ratio);
        name.at = QPointF(ink.topLeft()) / look.ratio;
    }
    return kept.insert(look, Kept { name, true })->name;
}

} // namespace

void FadeTruncated::paint(
    QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& color)
{
    if (box.width() <= 0 || box.height() <= 0 || text.isEmpty())
        return;
    // The pixels per point of what is painted on: for a widget, the image
    // behind it (asking the widget itself looks up its screen, which is slow).
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    const qreal ratio = target ? target->devicePixelRatioF() : 1.0;
    const DrawnName& name = drawnName({ text, font, color.rgba(), box.width(), box.height(), ratio });
    if (!name.picture.isNull())
        painter.drawImage(box.topLeft() + name.at, name.picture);
}

// ---- ListAddButton ----

ListHoverTarget::ListHoverTarget(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
}

void ListHoverTarget::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
}

void ListHoverTarget::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
}

void ListHoverTarget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        clicked(event);
}

ListAddButton::ListAddButton(double size, const QString& help, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_action(std::move(action))
{
    setToolTip(help);
    controlaccessibility::setRole(this, QAccessible::Button);
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
    m_press.attach(this);
}

QSize ListAddButton::sizeHint() const
{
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
    const QPointF centre = QRectF(rect()).center();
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
    m_press.setPressed(true, {});
}

void ListAddButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_down)
        return;
    m_down = false;
    m_press.setPressed(false, {});
    if (rect().contains(event->position().toPoint()) && isEnabled() && m_action)
        m_action();
}
