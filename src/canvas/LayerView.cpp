#include "canvas/LayerView.h"

#include "canvas/LayerRenderer.h"
#include "canvas/Transaction.h"
#include "ui/style/TextInk.h"

#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <optional>
#include <utility>

LayerView::LayerView(QWidget* parent)
    : QWidget(parent)
    , m_root(Layer::make())
{
    m_root->setName(QStringLiteral("root"));
    m_root->setHost(this);
}

LayerView::~LayerView()
{
    m_root->setHost(nullptr);
}

void LayerView::addBackdrop(const std::shared_ptr<Layer>& backdrop)
{
    m_backdrops.push_back(backdrop);
}

void LayerView::layerTreeChanged(const QRectF& changed)
{
    QRectF rootRect = changed;
    for (auto it = m_backdrops.begin(); it != m_backdrops.end();) {
        const std::shared_ptr<Layer> backdrop = it->lock();
        if (!backdrop) {
            it = m_backdrops.erase(it);
            continue;
        }
        ++it;
        if (backdrop->isHidden() || backdrop->presentation().opacity <= 0)
            continue;
        const QRectF area(backdrop->originInRoot(), backdrop->presentation().frame.size());
        if (area.intersects(rootRect))
            rootRect |= area;
    }
    const QRect rect = rootRect.toAlignedRect().intersected(this->rect());
    if (rect.isEmpty())
        return;
    // Gathered, and merged once per turn of the event loop: every setter of a
    // box reports its bounds before and after, mostly the area just reported,
    // and a region grown by one rectangle at a time costs the square of their
    // number (a new week reports thousands).
    if (!m_gathered.empty()) {
        if (m_gathered.back().contains(rect))
            return;
        if (rect.contains(m_gathered.back())) {
            m_gathered.back() = rect;
            askForPaint(rect);
            return;
        }
    }
    m_gathered.push_back(rect);
    askForPaint(rect);
    if (!m_mergePosted) {
        m_mergePosted = true;
        QMetaObject::invokeMethod(
            this, [this] { mergeGathered({}); }, Qt::QueuedConnection);
    }
}

void LayerView::askForPaint(const QRect& rect)
{
    // Every area is asked for at once, not only the first: the frame may come
    // before the merge (a change made while posted events are delivered posts
    // the merge after the frame's request), and it then draws all that the
    // change reported. The first few areas each; past them, the rectangle
    // that spans the rest, so the widget's region stays cheap to grow.
    constexpr std::size_t askedEach = 32;
    if (m_gathered.size() <= askedEach) {
        update(rect);
        return;
    }
    if (m_askedSpan.contains(rect))
        return;
    m_askedSpan |= rect;
    update(m_askedSpan);
}

namespace {

// The union of many rectangles, halves first: each merge is as long as its
// two halves, so the whole costs n log n rather than n squared.
QRegion unitedRects(const QRect* rects, std::size_t count)
{
    if (count == 0)
        return {};
    if (count == 1)
        return QRegion(rects[0]);
    const std::size_t half = count / 2;
    return unitedRects(rects, half) | unitedRects(rects + half, count - half);
}

} // namespace

void LayerView::mergeGathered(const QRegion& painting)
{
    m_mergePosted = false;
    m_askedSpan = QRect();
    if (m_gathered.empty())
        return;
    const QRegion region = unitedRects(m_gathered.data(), m_gathered.size());
    m_gathered.clear();
    m_pending += region;
    m_stale += region;
    // What the paint under way covers is drawn by it.
    update(painting.isEmpty() ? region : region - painting);
}

const QRegion& LayerView::pendingRegion()
{
    mergeGathered({});
    return m_pending;
}

bool LayerView::repaintsWhole()
{
    if (m_wholeMarked)
        return true;
    // A view of another size than its last picture draws all of it again; a
    // hidden one is painted whole when it is shown.
    if (isVisible() && size() == m_backingSize && !m_resizedSincePaint)
        return false;
    m_wholeMarked = true;
    m_gathered.clear();
    m_askedSpan = QRect();
    m_pending = QRegion(rect());
    m_stale = QRegion(rect());
    update();
    return true;
}

void LayerView::paintEvent(QPaintEvent* event)
{
    if (PaintCheck::fresh()) {
        // The paint check's paint from nothing: the view's state stays as it is.
        // A contrast check reads the texts of the picture where it lands.
        std::optional<TextInk::Gather> texts;
        if (TextInk::reading())
            texts.emplace();
        const QImage fresh = freshPicture(PaintCheck::way());
        const double ratio = fresh.devicePixelRatio();
        QPainter painter(this);
        for (const QRect& area : event->region())
            painter.drawImage(area, fresh, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
        if (texts)
            texts->land(painter);
        return;
    }
    mergeGathered(event->region());
    const bool wasWhole = std::exchange(m_wholeMarked, false);
    m_pending = {};
    // Resized since the last paint (a live resize or a window slide, frame
    // after frame) and painted whole with nothing blurring what lies below:
    // drawn straight into the window. Through the backing it would be
    // cleared, drawn and copied whole each frame. The backing stays stale,
    // drawn again by the next paint that needs it.
    // Resized since, even back to the size it had: what changed meanwhile
    // was marked within the sizes between, not in the parts they lacked.
    const bool resized = m_backingSize.isValid() && (m_backingSize != size() || m_resizedSincePaint);
    m_resizedSincePaint = false;
    if (resized && (QRegion(rect()) - event->region()).isEmpty() && !backdropShown()) {
        m_backingSize = size();
        m_stale = QRegion(rect());
        QPainter painter(this);
        LayerRenderer::render(*m_root, painter, QRectF(rect()));
        return;
    }
    const double ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The backing is allocated with room to grow (a quarter more, in steps of
    // 256 pixels), so a view widening over a slide draws into one image rather
    // than a new and bigger one each frame, whose fresh memory the first fill
    // would fault in; it is made smaller only when it holds more than four
    // times what is needed, so a view sliding back and forth keeps its image.
    const bool tooSmall = m_backing.width() < pixels.width() || m_backing.height() < pixels.height();
    const bool tooLarge = qint64(m_backing.width()) * m_backing.height() > 4 * qint64(pixels.width()) * pixels.height();
    if (m_backing.isNull() || tooSmall || tooLarge || m_backing.devicePixelRatio() != ratio) {
        const auto roomy = [](int extent) { return (extent + extent / 4 + 255) / 256 * 256; };
        m_backing = QImage(QSize(roomy(pixels.width()), roomy(pixels.height())), QImage::Format_ARGB32_Premultiplied);
        m_backing.setDevicePixelRatio(ratio);
        m_backing.fill(Qt::transparent);
        m_stale = QRegion(rect());
    }
    if (m_backingSize != size() || resized) {
        m_backingSize = size();
        m_stale = QRegion(rect());
    }
    // The backing keeps the last picture: only what changed since is drawn
    // again (a paint of the whole widget from above, such as a dim over it,
    // only copies). A few separate rectangles are drawn one by one, each under
    // a plain rectangle clip: long lines and big shapes are cut to the
    // rectangle before they are rasterised, which a clip of many pieces
    // would not do.
    const QRegion redraw = event->region() & m_stale;
    if (!redraw.isEmpty()) {
        constexpr int separateLimit = 16;
        QPainter backing(&m_backing);
        const auto draw = [&](const QRect& area) {
            backing.setClipRect(area);
            backing.setCompositionMode(QPainter::CompositionMode_Source);
            backing.fillRect(area, Qt::transparent);
            backing.setCompositionMode(QPainter::CompositionMode_SourceOver);
            LayerRenderer::render(*m_root, backing, QRectF(area));
            m_stale -= area;
        };
        // A blur reads the picture around each point: it is drawn in one piece.
        const bool blurs = std::any_of(m_backdrops.begin(), m_backdrops.end(), [&](const std::weak_ptr<Layer>& weak) {
            const std::shared_ptr<Layer> backdrop = weak.lock();
            return backdrop && !backdrop->isHidden()
                && redraw.intersects(
                    QRectF(backdrop->originInRoot(), backdrop->presentation().frame.size()).toAlignedRect());
        });
        if (!blurs && redraw.rectCount() <= separateLimit) {
            for (const QRect& area : redraw)
                draw(area);
        } else {
            draw(redraw.boundingRect());
        }
    }
    // A paint of part of a view marked whole leaves the rest to a paint of its own.
    if (wasWhole && !m_stale.isEmpty())
        update(m_stale);
    QPainter painter(this);
    for (const QRect& area : event->region())
        painter.drawImage(area, m_backing, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    // Within a window's checked frame the window's check holds it.
    if (PaintCheck::on() && PaintCheck::everyFrame() && !PaintCheck::inCheckedFrame())
        checkBacking();
}

QImage LayerView::freshPicture(PaintCheck::Way way) const
{
    const double ratio = devicePixelRatioF();
    // As large as the backing, which has room to grow: Qt's dashes are laid
    // out within the device's bounds, so a picture of another size may place
    // a dash a little apart.
    QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (!m_backing.isNull() && m_backing.devicePixelRatio() == ratio)
        pixels = pixels.expandedTo(m_backing.size());
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const std::shared_ptr<const Layer> laid = PaintCheck::laysOut() ? treeLaidFromNothing() : nullptr;
    const PaintCheck::Fresh fresh(way);
    QPainter painter(&image);
    painter.setClipRect(rect());
    LayerRenderer::render(laid ? *laid : *m_root, painter, QRectF(rect()));
    return image;
}

void LayerView::checkBacking()
{
    const QRegion kept = QRegion(rect()) - m_stale;
    if (kept.isEmpty() || m_backing.isNull())
        return;
    QList<QImage> fresh;
    for (const PaintCheck::Way way : PaintCheck::ways)
        fresh.append(freshPicture(way));
    const double ratio = fresh.first().devicePixelRatio();
    QImage shown = m_backing.copy(QRect(QPoint(0, 0), fresh.first().size()));
    // The parts of the pictures outside the view are left out (`pixels`).
    shown.setDevicePixelRatio(ratio);
    QRegion pixels;
    for (const QRect& area : kept)
        pixels += QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect();
    PaintCheck::compare(this, shown, fresh, QStringLiteral("paint"), false, pixels);
}

QString LayerView::partsIn(const QRegion& region) const
{
    return LayerRenderer::layersIn(*m_root, region);
}

bool LayerView::backdropShown() const
{
    return std::any_of(m_backdrops.begin(), m_backdrops.end(), [](const std::weak_ptr<Layer>& weak) {
        const std::shared_ptr<Layer> backdrop = weak.lock();
        return backdrop && !backdrop->isHidden() && backdrop->presentation().opacity > 0;
    });
}

void LayerView::resizeEvent(QResizeEvent* event)
{
    if (event->size() != event->oldSize())
        m_resizedSincePaint = true;
    Transaction transaction;
    transaction.setDisableActions(true);
    m_root->setFrame(QRectF(QPointF(0, 0), QSizeF(event->size())));
    QWidget::resizeEvent(event);
}
