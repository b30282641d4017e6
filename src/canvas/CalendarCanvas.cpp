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

} // namespace

std::shared_ptr<Layer> CalendarCanvas::named(QStringView name)
{
    std::shared_ptr<Layer> layer = Layer::make();
    layer->setName(name.toString());
    return layer;
}

CalendarCanvas::CalendarCanvas(QWidget* parent)
    : LayerView(parent)
    , restoring(keptMinute())
    , laidTextSize(eventTextSize::current())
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
             m_timeMarks.nowTimer, m_timeMarks.cursorFade, wheel.idleEnd, wheel.zoomEnd })
        clock.cancel(id);
}

void CalendarCanvas::setUp()
{
    const std::shared_ptr<Layer>& root = rootLayer();
    root->setMasksToBounds(true);
    for (const auto& layer : { headerFill, headerLine, allDayLine, headerClip, gutterClip, bodyClip })
        root->addSublayer(layer);
    corner->setName(u"corner"_s);
    root->addSublayer(corner);
    root->addSublayer(nowDotClip);
    nowDotClip->setMasksToBounds(true);
    nowDotClip->addSublayer(nowDot);
    nowDot->setFrame(QRectF(0, 0, 8, 8));
    nowDot->setCornerRadius(4);

    allDayGhost->setHidden(true);
    headerContent->addSublayer(allDayGhost);
    headerClip->setMasksToBounds(true);
    headerClip->addSublayer(allDayFill);
    headerClip->addSublayer(headerContent);
    root->addSublayer(allDayGutter);
    headerClip->setZPosition(5);
    allDayGutter->setZPosition(5);
    allDayLine->setZPosition(6);

    gutterClip->setMasksToBounds(true);
    gutterClip->addSublayer(gutterContent);
    bodyClip->setMasksToBounds(true);
    hourLines->setName(u"hourLines"_s);
    bodyClip->addSublayer(ground);
    bodyClip->addSublayer(hourLines);
    bodyClip->addSublayer(bodyContent);

    dayLines->setName(u"dayLines"_s);
    eventGrid->setName(u"eventGrid"_s);
    ghost->setName(u"ghost"_s);
    const std::pair<std::shared_ptr<Layer>, double> body[]
        = { { dayLines, 0 }, { lanes, 0.7 }, { stripes, 0.8 }, { blocks, 2 }, { outlines, 3 }, { labels, 4 },
              { events, 5 }, { eventGrid, 5.5 }, { containers, 6.8 }, { containerLabels, 7.2 }, { topStripes, 7.9 },
              { emblems, 9.5 }, { nowAcross, 8.9 }, { marks, 8 }, { now, 9 }, { ghost, 10 } };
    for (const auto& [layer, z] : body) {
        layer->setZPosition(z);
        bodyContent->addSublayer(layer);
    }
    for (ShapeLayer* shape : { hourLines.get(), dayLines.get(), eventGrid.get() }) {
        shape->setPathFillColor(QColor());
        shape->setLineWidth(1);
    }
    ghost->setHidden(true);
    ghostTime->setName(u"ghostTime"_s);
    ghostTime->setFont(TextLayer::systemFont(11, QFont::DemiBold));
    ghost->addSublayer(ghostTime);
    gutterContent->addSublayer(nowBadge);
    nowBadge->setZPosition(10);
    nowBadgeText->setName(u"nowBadgeText"_s);
    nowBadge->addSublayer(nowBadgeText);
    nowBadge->setCornerRadius(4);
    nowBadgeText->setAlignmentMode(TextLayer::Alignment::Center);
    corner->setAlignmentMode(TextLayer::Alignment::Center);
    corner->setFontSize(10);
    cursorLine->setHidden(true);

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
    if (drag || !m_hover.pointer)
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
    if (hourHeight > 0)
        keptMinute() = scrollY / hourHeight * 60;
}

void CalendarCanvas::changeEvent(QEvent* event)
{
    LayerView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ScreenChangeInternal)
        relayout();
}
