#include "canvas/CalendarCanvas.h"

#include "base/Perf.h"
#include "canvas/CanvasAccessible.h"
#include "ui/style/PanelSlide.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>

using namespace Qt::StringLiterals;

namespace {

QPointer<CalendarCanvas>& shownCanvas()
{
    static QPointer<CalendarCanvas> canvas;
    return canvas;
}

// The current-time line moves every 30 s; a line placed longer ago than this
// is behind the clock.
constexpr qint64 calendarCanvasNowLagMs = 60'000;

void calendarCanvasEndAnimations(Layer& layer)
{
    layer.removeAllAnimations();
    for (const std::shared_ptr<Layer>& sublayer : layer.sublayers())
        calendarCanvasEndAnimations(*sublayer);
}

} // namespace

std::shared_ptr<Layer> CalendarCanvas::named(QStringView name)
{
    std::shared_ptr<Layer> layer = Layer::make();
    layer->setName(name.toString());
    return layer;
}

CalendarCanvas::CalendarCanvas(QWidget* parent)
    : LayerView(parent)
    , m_viewport { .restoring = keptMinute() }
    , m_resizing { .laidTextSize = eventTextSize::current() }
{
    canvasaccessible::ensureInstalled();
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setUp();
    connect(&PanelSlide::shared(), &PanelSlide::settled, this, [this] { slideSettled(); });
    // A panel slide holds the text redraws as a live resize does.
    PanelSlide::setRedrawHold([](double seconds) { TextLayer::holdRedraw(seconds); });
    // The modifier monitor: sees every key event of the application and passes it on.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

CalendarCanvas::~CalendarCanvas()
{
    FrameClock& clock = FrameClock::shared();
    for (FrameClock::Id id : { m_animations.link, m_animations.daysLink, m_animations.zoomLink, m_edge.edgeLink })
        clock.unsubscribe(id);
    for (FrameClock::Id id : { m_animations.zoomWait, m_animations.zoomSettle, m_transitions.focusWork,
             m_timeMarks.nowTimer, m_timeMarks.cursorFade, m_scrolling.wheel.idleEnd, m_scrolling.wheel.zoomEnd })
        clock.cancel(id);
}

void CalendarCanvas::setUp()
{
    const std::shared_ptr<Layer>& root = rootLayer();
    root->setMasksToBounds(true);
    for (const auto& layer : { m_layers.headerFill, m_layers.headerLine, m_layers.allDayLine, m_layers.headerClip,
             m_layers.gutterClip, m_layers.bodyClip })
        root->addSublayer(layer);
    m_layers.corner->setName(u"corner"_s);
    root->addSublayer(m_layers.corner);
    root->addSublayer(m_layers.nowDotClip);
    m_layers.nowDotClip->setMasksToBounds(true);
    m_layers.nowDotClip->addSublayer(m_layers.nowDot);
    m_layers.nowDot->setFrame(QRectF(0, 0, 8, 8));
    m_layers.nowDot->setCornerRadius(4);

    m_overlays.allDayGhost->setHidden(true);
    m_layers.headerContent->addSublayer(m_overlays.allDayGhost);
    m_layers.headerClip->setMasksToBounds(true);
    m_layers.headerClip->addSublayer(m_layers.allDayFill);
    m_layers.headerClip->addSublayer(m_layers.headerContent);
    root->addSublayer(m_layers.allDayGutter);
    m_layers.headerClip->setZPosition(5);
    m_layers.allDayGutter->setZPosition(5);
    m_layers.allDayLine->setZPosition(6);

    m_layers.gutterClip->setMasksToBounds(true);
    m_layers.gutterClip->addSublayer(m_layers.gutterContent);
    m_layers.bodyClip->setMasksToBounds(true);
    m_layers.hourLines->setName(u"hourLines"_s);
    m_layers.bodyClip->addSublayer(m_layers.ground);
    m_layers.bodyClip->addSublayer(m_layers.hourLines);
    m_layers.bodyClip->addSublayer(m_layers.bodyContent);

    m_layers.dayLines->setName(u"dayLines"_s);
    m_layers.eventGrid->setName(u"eventGrid"_s);
    m_overlays.ghost->setName(u"ghost"_s);
    const std::pair<std::shared_ptr<Layer>, double> body[] = { { m_layers.dayLines, 0 }, { m_layers.lanes, 0.7 },
        { m_layers.stripes, 0.8 }, { m_layers.blocks, 2 }, { m_layers.outlines, 3 }, { m_layers.labels, 4 },
        { m_layers.events, 5 }, { m_layers.eventGrid, 5.5 }, { m_layers.containers, 6.8 },
        { m_layers.containerLabels, 7.2 }, { m_layers.topStripes, 7.9 }, { m_layers.emblems, 9.5 },
        { m_layers.nowAcross, 8.9 }, { m_layers.marks, 8 }, { m_layers.now, 9 }, { m_overlays.ghost, 10 } };
    for (const auto& [layer, z] : body) {
        layer->setZPosition(z);
        m_layers.bodyContent->addSublayer(layer);
    }
    for (ShapeLayer* shape : { m_layers.hourLines.get(), m_layers.dayLines.get(), m_layers.eventGrid.get() }) {
        shape->setPathFillColor(QColor());
        shape->setLineWidth(1);
    }
    m_overlays.ghost->setHidden(true);
    m_overlays.ghostTime->setName(u"ghostTime"_s);
    m_overlays.ghostTime->setFont(TextLayer::systemFont(11, QFont::DemiBold));
    m_overlays.ghost->addSublayer(m_overlays.ghostTime);
    m_layers.gutterContent->addSublayer(m_layers.nowBadge);
    m_layers.nowBadge->setZPosition(10);
    m_layers.nowBadgeText->setName(u"nowBadgeText"_s);
    m_layers.nowBadge->addSublayer(m_layers.nowBadgeText);
    m_layers.nowBadge->setCornerRadius(4);
    m_layers.nowBadgeText->setAlignmentMode(TextLayer::Alignment::Center);
    m_layers.corner->setAlignmentMode(TextLayer::Alignment::Center);
    m_layers.corner->setFontSize(10);
    m_overlays.cursorLine->setHidden(true);

    // The current-time line moves on every 30 s, for the life of the canvas.
    scheduleNowTick();
}

void CalendarCanvas::scheduleNowTick()
{
    const QPointer<CalendarCanvas> self(this);
    m_timeMarks.nowTimer = FrameClock::shared().schedule(30, [self] {
        if (!self)
            return;
        self->layoutNow();
        self->scheduleNowTick();
    });
}

void CalendarCanvas::apply(const GridSnapshot& snapshot, int scrollKey)
{
    shownCanvas() = this;
    const QString label = snapshot.focus ? u"canvas apply (overlay)"_s : u"canvas apply"_s;
    const QString selectedBefore = QAccessible::isActive() ? canvasaccessible::selectedKey(*this) : QString();
    Perf::measure(label, [&] { applyNow(snapshot, scrollKey); });
    canvasaccessible::selectionApplied(*this, selectedBefore);
}

std::shared_ptr<const Layer> CalendarCanvas::treeLaidFromNothing() const
{
    const bool atRest = !m_animations.link && !m_animations.daysLink && !m_animations.zoomLink && !m_scrolling.pinching
        && !m_gesture.drag && !m_resizing.inLiveResize && m_applied;
    if (!atRest || width() <= 0 || height() <= 0)
        return nullptr;
    // What it changes of the canvases' shared state is put back.
    const QPointer<CalendarCanvas> shownBefore = shownCanvas();
    const std::optional<double> keptBefore = keptMinute();
    m_laidFromNothing.reset();
    auto canvas = std::make_unique<CalendarCanvas>();
    canvas->m_twinScale = scale();
    canvas->m_twinNow = twinNow();
    canvas->setAttribute(Qt::WA_DontShowOnScreen);
    canvas->resize(size());
    QResizeEvent resized(size(), QSize());
    QCoreApplication::sendEvent(canvas.get(), &resized);
    // Its columns start at the picture's count, not sliding to it from another.
    canvas->m_snapshot.dayCount = 0;
    canvas->apply(m_snapshot, m_viewport.scrollKey);
    canvas->m_viewport.needsMorning = false;
    canvas->m_viewport.restoring.reset();
    canvas->m_viewport.offset = m_viewport.offset;
    canvas->m_viewport.hourHeight = m_viewport.hourHeight;
    canvas->m_viewport.scrollY = m_viewport.scrollY;
    canvas->relayout();
    // A paint from nothing has nothing to fade from: what the twin's own
    // making began (the faint line laid for the empty picture, then faded
    // for days without today) is at its end.
    calendarCanvasEndAnimations(*canvas->rootLayer());
    shownCanvas() = shownBefore;
    keptMinute() = keptBefore;
    m_laidFromNothing = std::move(canvas);
    return m_laidFromNothing->rootLayer();
}

QDateTime CalendarCanvas::twinNow() const
{
    // The line moves on a tick: between ticks the canvas shows the moment it
    // last placed the line at, and a fresh paint is from that moment too. A
    // line left behind for longer than a tick and some slack is a fault, and
    // the fresh paint shows it from the clock.
    const QDateTime present = Clock::shared().now();
    const QDateTime laid = m_timeMarks.nowLaidAt;
    if (laid.isValid() && laid <= present && laid.msecsTo(present) <= calendarCanvasNowLagMs)
        return laid;
    return present;
}

CalendarCanvas* CalendarCanvas::shown()
{
    return shownCanvas().data();
}

std::optional<double>& CalendarCanvas::keptMinute()
{
    static std::optional<double> minute;
    return minute;
}

bool CalendarCanvas::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Alt || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Shift)
            modifiersChanged(QGuiApplication::queryKeyboardModifiers());
        break;
    }
    case QEvent::ApplicationStateChange:
        // Keys may have changed while another application was active.
        if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            modifiersChanged(QGuiApplication::queryKeyboardModifiers());
        break;
    default:
        break;
    }
    return LayerView::eventFilter(watched, event);
}

void CalendarCanvas::modifiersChanged(Qt::KeyboardModifiers modifiers)
{
    const bool option = modifiers.testFlag(Qt::AltModifier);
    const bool command = modifiers.testFlag(Qt::ControlModifier);
    modifiersChanged(option, command);
    if (m_gesture.drag || !m_hover.pointer)
        return;
    // Over a place where a range would start, nothing is lit.
    const QPointF p = *m_hover.pointer;
    const bool taken = (option && rangeStart(p)) || (command && commandRangeStart(p));
    hover(taken ? std::nullopt : std::optional(p));
}

bool CalendarCanvas::isDraft(const GridItem& item)
{
    return item.key.startsWith(u"draft:");
}

void CalendarCanvas::hideEvent(QHideEvent* event)
{
    LayerView::hideEvent(event);
    // Leaving the window keeps the minute at the top edge for the next canvas.
    if (m_viewport.hourHeight > 0)
        keptMinute() = m_viewport.scrollY / m_viewport.hourHeight * 60;
}

void CalendarCanvas::changeEvent(QEvent* event)
{
    LayerView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ScreenChangeInternal)
        relayout();
}
