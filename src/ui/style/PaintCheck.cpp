#include "ui/style/PaintCheck.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QLoggingCategory>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace paintcheck {
bool freshPaint = false;
int freshWay = 0;
} // namespace paintcheck

namespace {

Q_LOGGING_CATEGORY(paintCheckLog, "com.tolva.paintcheck", QtInfoMsg)

bool checkOn = qEnvironmentVariableIntValue("TOLVA_PAINT_CHECK") == 1;
bool checkEveryFrame = true;
bool checkLaysOut = false;
// A frame being painted for its window's check.
bool framing = false;
// A window being checked: what its check paints is no frame of its own.
bool checking = false;

QList<PaintCheck::Finding>& findings()
{
    static QList<PaintCheck::Finding> found;
    return found;
}

std::function<void(const PaintCheck::Finding&)>& failure()
{
    static std::function<void(const PaintCheck::Finding&)> hook;
    return hook;
}

// The top-level widget a window shows, if any.
QWidget* widgetOf(const QWindow* window)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window)
            return top;
    }
    return nullptr;
}

// Widgets shown since their last paint and the part of them not painted yet:
// Qt posts the paint of a widget it shows (an update-later event), which may
// come after the next frame of its window; until it has, that part is left
// out of the frame's check.
std::vector<std::pair<QPointer<QWidget>, QRegion>>& unpainted()
{
    static std::vector<std::pair<QPointer<QWidget>, QRegion>> widgets;
    return widgets;
}

// What of `window` (its coordinates) is still to be painted by Qt's posted paints.
QRegion unpaintedIn(const QWidget* window)
{
    QRegion region;
    auto& widgets = unpainted();
    std::erase_if(widgets, [](const auto& entry) { return !entry.first || !entry.first->isVisible(); });
    for (const auto& [widget, left] : widgets) {
        if (widget->window() == window)
            region += left.translated(widget->mapTo(window, QPoint()));
    }
    return region;
}

// Follows every frame of every window: a frame is painted and flushed while
// its window handles an update request or an exposure, and checked at once,
// before anything else can change what it shows.
class FrameWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (checking || !checkOn)
            return false;
        QWidget* window = nullptr;
        switch (event->type()) {
        case QEvent::Show:
            if (watched->isWidgetType() && !static_cast<QWidget*>(watched)->isWindow()) {
                auto* widget = static_cast<QWidget*>(watched);
                unpainted().emplace_back(widget, QRegion(widget->rect()));
            }
            return false;
        case QEvent::Paint:
            if (!unpainted().empty() && watched->isWidgetType()) {
                for (auto& [widget, left] : unpainted()) {
                    if (widget == watched)
                        left -= static_cast<QPaintEvent*>(event)->region();
                }
                std::erase_if(unpainted(), [](const auto& entry) { return entry.second.isEmpty(); });
            }
            return false;
        case QEvent::UpdateRequest:
            if (framing || !checkEveryFrame)
                return false;
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                window = static_cast<QWidget*>(watched);
            else if (watched->isWindowType())
                window = widgetOf(static_cast<QWindow*>(watched));
            break;
        case QEvent::Expose:
            if (!framing && checkEveryFrame && watched->isWindowType())
                window = widgetOf(static_cast<QWindow*>(watched));
            break;
        default:
            break;
        }
        if (!window)
            return false;
        // The frame first (QObject::event is public, the widget's override runs),
        // then the check of what it left.
        framing = true;
        watched->event(event);
        framing = false;
        if (window->isVisible())
            PaintCheck::checkWindow(window);
        return true;
    }
};

void install()
{
    static FrameWatch* watch = nullptr;
    if (watch || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    watch = new FrameWatch;
    watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

void installWhenAsked()
{
    if (checkOn)
        install();
}

Q_COREAPP_STARTUP_FUNCTION(installWhenAsked)

QString widgetName(const QWidget* widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += u'#' + widget->objectName();
    return name;
}

// The widget and up to two named ancestors, nearest first.
QString whereOf(const QWidget* widget)
{
    QString where = widgetName(widget);
    int named = 0;
    for (const QWidget* up = widget->parentWidget(); up && named < 2; up = up->parentWidget()) {
        if (up->objectName().isEmpty() && !up->isWindow())
            continue;
        where += QStringLiteral(" in ") + widgetName(up);
        ++named;
    }
    return where;
}

// Gives each part of `region` (in `widget`'s coordinates) to the deepest
// visible widget that shows it: children later in the stacking order first.
// A see-through decoration over its parent (transparent for the mouse: the
// window's corner mask) is passed over, for what lies below it.
void attribute(const QWidget* widget, QRegion region, std::vector<std::pair<const QWidget*, QRegion>>& out)
{
    const QObjectList& children = widget->children();
    for (auto it = children.rbegin(); it != children.rend() && !region.isEmpty(); ++it) {
        if (!(*it)->isWidgetType())
            continue;
        const auto* child = static_cast<const QWidget*>(*it);
        if (child->isWindow() || !child->isVisible() || child->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const QRegion part = region & child->geometry();
        if (part.isEmpty())
            continue;
        attribute(child, part.translated(-child->pos()), out);
        region -= part;
    }
    if (!region.isEmpty())
        out.emplace_back(widget, region);
}

// A region of device pixels in points, every pixel it touches included.
QRegion toPoints(const QRegion& pixels, double ratio)
{
    if (ratio == 1)
        return pixels;
    QRegion points;
    for (const QRect& rect : pixels) {
        const int left = int(std::floor(rect.left() / ratio));
        const int top = int(std::floor(rect.top() / ratio));
        const int right = int(std::ceil((rect.right() + 1) / ratio));
        const int bottom = int(std::ceil((rect.bottom() + 1) / ratio));
        points += QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    return points;
}

QRegion toPixels(const QRegion& points, double ratio)
{
    if (ratio == 1)
        return points;
    QRegion pixels;
    for (const QRect& rect : points)
        pixels += QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toAlignedRect();
    return pixels;
}

qint64 areaOf(const QRegion& region)
{
    qint64 area = 0;
    for (const QRect& rect : region)
        area += qint64(rect.width()) * rect.height();
    return area;
}

} // namespace

bool PaintCheck::on()
{
    return checkOn;
}

void PaintCheck::setEveryFrame(bool every)
{
    checkEveryFrame = every;
}

bool PaintCheck::everyFrame()
{
    return checkEveryFrame;
}

void PaintCheck::setLaysOut(bool laysOut)
{
    checkLaysOut = laysOut;
}

bool PaintCheck::laysOut()
{
    return checkLaysOut;
}

bool PaintCheck::inCheckedFrame()
{
    return framing;
}

int PaintCheck::checkWindows()
{
    // The frames already asked for come first (the paints and the merges of
    // what changed are posted): what is on screen is behind the state only by
    // a frame that is due, and that is no fault. Timers (the frame clock's
    // animations) do not run meanwhile.
    QCoreApplication::sendPostedEvents();
    int found = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        // A frame asked for through the window's update timer is drawn now:
        // the window paints what is marked for it, nothing else.
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(top, &request);
        found += checkWindow(top);
    }
    return found;
}

void PaintCheck::setOn(bool on)
{
    checkOn = on;
    if (on)
        install();
}

PaintCheck::Fresh::Fresh(Way way)
    : m_before(std::exchange(paintcheck::freshPaint, true))
    , m_beforeWay(std::exchange(paintcheck::freshWay, int(way)))
{
}

PaintCheck::Fresh::~Fresh()
{
    paintcheck::freshPaint = m_before;
    paintcheck::freshWay = m_beforeWay;
}

QString PaintCheck::Finding::describe() const
{
    QString line = QStringLiteral("%1: %2 differs from a paint from nothing at %3,%4 %5×%6 (%7 pixels, by up to %8)")
                       .arg(where, what)
                       .arg(region.x())
                       .arg(region.y())
                       .arg(region.width())
                       .arg(region.height())
                       .arg(pixels)
                       .arg(largest);
    if (!parts.isEmpty())
        line += QStringLiteral("; ") + parts;
    return line;
}

namespace {

// How far two pixels are apart: the largest difference of a channel.
int apart(QRgb p, QRgb q)
{
    if (p == q)
        return 0;
    return std::max({ std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
        std::abs(qAlpha(p) - qAlpha(q)) });
}

} // namespace

QRegion PaintCheck::difference(
    const QImage& shownImage, const QList<QImage>& freshImages, int* largest, const QRegion& within)
{
    if (largest)
        *largest = 0;
    const auto premultiplied = [](const QImage& image) {
        return image.format() == QImage::Format_ARGB32_Premultiplied
            ? image
            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QImage a = premultiplied(shownImage);
    std::vector<QImage> fresh;
    for (const QImage& image : freshImages) {
        if (image.size() != a.size())
            return QRegion(a.rect());
        fresh.push_back(premultiplied(image));
    }
    if (fresh.empty())
        return {};
    std::vector<QRect> runs;
    int most = 0;
    std::vector<const QRgb*> rows(fresh.size());
    const QRegion area = within.isEmpty() ? QRegion(a.rect()) : within & a.rect();
    for (const QRect& part : area) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const auto* shown = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            for (std::size_t i = 0; i < fresh.size(); ++i)
                rows[i] = reinterpret_cast<const QRgb*>(fresh[i].constScanLine(y));
            int x = part.left();
            const int end = part.right() + 1;
            while (x < end) {
                const int from = x;
                while (x < end) {
                    int by = 256;
                    for (const QRgb* row : rows)
                        by = std::min(by, apart(shown[x], row[x]));
                    if (by <= rounding)
                        break;
                    most = std::max(most, by);
                    ++x;
                }
                if (x == from) {
                    ++x;
                    continue;
                }
                runs.emplace_back(from, y, x - from, 1);
            }
        }
    }
    if (largest)
        *largest = most;
    // The runs of each part are in order, but the parts' rows interleave.
    std::sort(runs.begin(), runs.end(),
        [](const QRect& l, const QRect& r) { return l.top() != r.top() ? l.top() < r.top() : l.left() < r.left(); });
    QRegion region;
    if (!runs.empty())
        region.setRects(runs.data(), int(runs.size()));
    return region;
}

int PaintCheck::compare(const QWidget* widget, const QImage& shown, const QList<QImage>& fresh, const QString& what,
    bool deep, const QRegion& within)
{
    int largest = 0;
    QRegion differs = difference(shown, fresh, &largest, within);
    if (differs.isEmpty())
        return 0;
    const double ratio = shown.devicePixelRatio() > 0 ? shown.devicePixelRatio() : 1.0;
    // Both pictures of a difference can be kept for a look (TOLVA_PAINT_CHECK_PICTURES: a folder).
    static const QString pictures = qEnvironmentVariable("TOLVA_PAINT_CHECK_PICTURES");
    if (!pictures.isEmpty()) {
        static int kept = 0;
        if (kept < 200) {
            const QString stem
                = QStringLiteral("%1/%2-%3").arg(pictures).arg(++kept, 3, 10, QLatin1Char('0')).arg(what);
            // What was not compared is shown as the fresh paint has it.
            QImage compared = shown.copy();
            if (!within.isEmpty() && !fresh.isEmpty()) {
                QPainter painter(&compared);
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                QImage plain = fresh.first();
                plain.setDevicePixelRatio(1);
                painter.setClipRegion(QRegion(compared.rect()) - within);
                painter.drawImage(0, 0, plain);
            }
            compared.save(stem + QStringLiteral("-shown.png"));
            for (qsizetype i = 0; i < fresh.size(); ++i)
                fresh[i].save(stem + QStringLiteral("-fresh-%1.png").arg(i));
        }
    }
    const QRegion points = toPoints(differs, ratio);
    std::vector<std::pair<const QWidget*, QRegion>> owners;
    if (deep)
        attribute(widget, points, owners);
    else
        owners.emplace_back(widget, points);
    int count = 0;
    for (const auto& [owner, part] : owners) {
        Finding finding;
        finding.where = whereOf(owner);
        if (const auto* parts = dynamic_cast<const Parts*>(owner))
            finding.parts = parts->partsIn(part);
        finding.what = what;
        finding.region = part.boundingRect();
        const QPoint offset = owner->mapTo(widget->window(), QPoint()) - widget->mapTo(widget->window(), QPoint());
        finding.pixels = int(areaOf(differs & toPixels(part.translated(offset), ratio)));
        finding.largest = largest;
        report(finding);
        ++count;
    }
    return count;
}

int PaintCheck::checkWindow(QWidget* window)
{
    if (!window || !window->isWindow() || !window->isVisible() || window->size().isEmpty())
        return 0;
    QBackingStore* store = window->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device)
        return 0;
    QImage shown;
    if (device->devType() == QInternal::Image)
        shown = *static_cast<QImage*>(device);
    else if (device->devType() == QInternal::Pixmap)
        shown = static_cast<QPixmap*>(device)->toImage();
    if (shown.isNull())
        return 0;
    const double ratio = window->devicePixelRatioF();
    const QSize pixels = (QSizeF(window->size()) * ratio).toSize();
    // The store may be larger than the window (room to grow).
    if (shown.size() != pixels)
        shown = shown.copy(QRect(QPoint(0, 0), pixels));
    shown.setDevicePixelRatio(ratio);
    const auto paint = [&](Way way) {
        QImage fresh(pixels, QImage::Format_ARGB32_Premultiplied);
        fresh.setDevicePixelRatio(ratio);
        fresh.fill(Qt::transparent);
        const bool before = std::exchange(checking, true);
        const Fresh scope(way);
        window->render(&fresh, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        checking = before;
        return fresh;
    };
    QList<QImage> fresh;
    for (const Way way : ways)
        fresh.append(paint(way));
    // What Qt is still to paint of widgets it has just shown is no part of this frame.
    QRegion within(QRect(QPoint(0, 0), pixels));
    within -= toPixels(unpaintedIn(window), ratio);
    if (within.isEmpty())
        return 0;
    return compare(window, shown, fresh, QStringLiteral("frame"), true, within);
}

void PaintCheck::report(const Finding& finding)
{
    QList<Finding>& found = findings();
    for (const Finding& known : std::as_const(found)) {
        if (known.where == finding.where && known.parts == finding.parts && known.region == finding.region
            && known.what == finding.what)
            return;
    }
    qCWarning(paintCheckLog).noquote() << "paint check:" << finding.describe();
    if (found.size() < 500)
        found.append(finding);
    if (failure())
        failure()(finding);
}

void PaintCheck::setFailure(std::function<void(const Finding&)> hook)
{
    failure() = std::move(hook);
}

QList<PaintCheck::Finding> PaintCheck::take()
{
    QList<Finding> taken;
    taken.swap(findings());
    return taken;
}

QString PaintCheck::describe(const QList<Finding>& list)
{
    QStringList lines;
    for (const Finding& finding : list)
        lines.append(finding.describe());
    return lines.join(u'\n');
}
