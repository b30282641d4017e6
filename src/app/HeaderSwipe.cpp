// Sidebar gestures: trackpad swipes, Ctrl with the wheel, hours-column drags.
#include "app/HeaderSwipe.h"

#include "app/CalendarCommands.h"
#include "app/MainWindow.h"
#include "app/window/ContentView.h"
#include "base/Perf.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/WheelClassifier.h"
#include "model/calendars/MonthViewSection.h"
#include "model/core/CalendarModel.h"
#include "model/overlay/OverlaySection.h"
#include "ui/controls/TolvaPopover.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using Phase = HeaderSwipe::Scroll::Phase;

// MayBegin and None count neither as moving nor as ending.
bool moves(Phase phase)
{
    return phase == Phase::Began || phase == Phase::Changed;
}

bool ends(Phase phase)
{
    return phase == Phase::Ended || phase == Phase::Cancelled;
}

QString flag(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

/// The smallest time step a velocity is measured over.
constexpr double minStep = 1.0 / 240.0;

// Whether a popover kept inside the window (where the desktop places no
// windows of a program's own) lies under `at` of `window`: a press on it is
// the popover's, also where it hangs over the hours column or the calendar.
bool headerSwipeOverPopover(QWindow* window, const QPointF& at)
{
    MainWindow* main = MainWindow::find();
    if (!main || main->windowHandle() != window)
        return false;
    // childAt gives the innermost widget, so the popover has to be looked for among its parents.
    for (QWidget* hit = main->childAt(at.toPoint()); hit; hit = hit->parentWidget())
        if (qobject_cast<TolvaPopover*>(hit))
            return true;
    return false;
}

} // namespace

HeaderSwipe::HeaderSwipe(WindowWidth* width, QObject* parent)
    : QObject(parent)
    , m_width(width)
{
}

HeaderSwipe::~HeaderSwipe()
{
    FrameClock::shared().cancel(m_phaselessEnd);
}

void HeaderSwipe::start(CalendarModel* model)
{
    // A later call only swaps the model; the event filter is installed once.
    m_model = model;
    if (m_installed || !qApp)
        return;
    m_installed = true;
    qApp->installEventFilter(this);
}

// ---- Shared rules ----

double HeaderSwipe::fingers(const Scroll& event)
{
    // Positive means towards an open sidebar. A step of dx -10 gives 10, or -10 when the event is
    // inverted. With Ctrl the vertical part is added, so an ordinary wheel can move the sidebar
    // too.
    const double sum = event.dx + (event.command ? event.dy : 0);
    return event.inverted ? sum : -sum;
}

double HeaderSwipe::upDown(const Scroll& event)
{
    // With Ctrl, dy already counts in fingers; returning it here as well would set the movement
    // against itself in decide.
    return event.command ? 0 : event.dy;
}

bool HeaderSwipe::settlesOpen(double shown, double velocity)
{
    // Looks ahead to where the motion would carry the edge. At zero velocity the sidebar opens
    // only past half its width; exactly half closes it.
    return shown + carry * velocity > width / 2;
}

bool HeaderSwipe::onHeader(const QPointF& at) const
{
    const double dateRow = m_model->month() ? 28 : CalendarCanvas::dateRow;
    return at.y() <= titleRow + 40 + dateRow;
}

bool HeaderSwipe::hoursColumn(const QPointF& at, bool whole) const
{
    const QRectF body = m_model->calendarFrame();
    if (body.width() <= 0 || m_model->month())
        return false;
    // The left edge belongs to the column, the right edge to the calendar beside it.
    if (at.x() < body.left() - CalendarCanvas::gutter || at.x() >= body.left())
        return false;
    // Swipes may begin in the part above the calendar body too; presses and wheel steps count only
    // beside the body.
    const double top = whole ? titleRow : body.top();
    return at.y() >= top && at.y() <= body.bottom();
}

bool HeaderSwipe::followable(bool mainWindow) const
{
    return mainWindow && m_model->connection() && !m_model->calendarCovered();
}

// ---- Scrolls ----

void HeaderSwipe::scroll(const Scroll& event)
{
    if (!m_model)
        return;
    // Only the start of a gesture, or a single wheel step, can close the mini month; the later
    // events of a swipe do not ask again.
    if (event.phase == Phase::Began || (event.phase == Phase::None && !event.momentum))
        touchedCalendar(event.at, event.mainWindow);
    follow(event);
}

void HeaderSwipe::follow(const Scroll& event)
{
    // The momentum that follows a swipe carries no phase here and would otherwise pass for wheel
    // steps below.
    if (!m_model || (event.momentum && event.phase == Phase::None))
        return;
    if (event.phase == Phase::None) {
        commandWheel(event);
        return;
    }
    if (event.command && event.phase == Phase::Began)
        Perf::note(u"⌘ swipe began at (%1, %2)"_s.arg(event.at.x()).arg(event.at.y()));
    // m_tracking has three states: unset while the direction is open, true while the sidebar
    // follows the fingers, and false when the rest of the gesture is to be ignored. A new gesture
    // has to start from unset.
    if (event.phase == Phase::Began || event.phase == Phase::MayBegin) {
        m_tracking.reset();
        m_velocity = 0;
        m_lastTime = event.time;
        // Taken once at the start, so the gesture keeps its claim on the hours column wherever
        // later events lie.
        m_onHours = hoursColumn(event.at, true);
    }
    // A swipe with Ctrl ends the display of shortcut keys a lone Ctrl turned on.
    if (event.command && m_model->overlay().commandHeld())
        m_model->overlay().setCommandHeld(false);
    // The event that decides is also passed to track below, so its movement is not lost.
    if (!m_tracking && moves(event.phase))
        decide(event);
    if (m_tracking == true) {
        track(event);
        return;
    }
    if (ends(event.phase))
        m_tracking.reset();
}

void HeaderSwipe::decide(const Scroll& event)
{
    if (!followable(event.mainWindow)) {
        m_tracking = false;
        return;
    }
    const bool header = onHeader(event.at);
    // The area the sidebar covers, below the title row. With Ctrl held the place does not matter.
    const bool side = m_model->sidebarOut() && event.at.y() > titleRow && event.at.x() < width;
    if (!header && !side && !m_onHours && !event.command) {
        m_tracking = false;
        return;
    }
    const double dx = fingers(event);
    const double dy = upDown(event);
    if (dx == 0 && dy == 0)
        return; // a later event decides
    const bool shownNow = m_model->sidebarShown();
    // An open sidebar follows only a closing swipe and a closed one only an opening swipe.
    const bool rightWay = shownNow ? dx < 0 : dx > 0;
    // The sideways part must be strictly larger. With the sidebar closed, dx 6 and dy 4 start
    // tracking, while dx 4 and dy 6 refuse the whole gesture and leave it to scrolling.
    if (std::abs(dx) > std::abs(dy) && !m_model->sidebarAway() && rightWay) {
        m_tracking = true;
        // Tracking starts from the settled position, fully out or fully in, and track adds each
        // step to it.
        m_shown = shownNow ? width : 0;
        if (m_model->overlay().commandHeld())
            m_model->overlay().setCommandHeld(false);
        return;
    }
    m_tracking = false;
}

void HeaderSwipe::track(const Scroll& event)
{
    if (moves(event.phase)) {
        const double dx = fingers(event);
        // Events may share a timestamp; the lower bound avoids a division by zero and absurd
        // velocities.
        const double dt = std::max(event.time - m_lastTime, minStep);
        m_lastTime = event.time;
        // A running average in which the newest step weighs 0.6. From rest, 10 in 0.01 s gives 600
        // per second, and the same step again gives 240 + 600 = 840. A step of zero leaves the
        // velocity but has moved the time on.
        if (dx != 0)
            m_velocity = 0.4 * m_velocity + 0.6 * dx / dt;
        // The limits apply at each step, so movement past an end is dropped and turning back takes
        // effect at once.
        m_shown = std::clamp(m_shown + dx, 0.0, width);
        m_model->setSidebarReveal(m_shown);
        if (m_width)
            m_width->swipe(m_shown / width, m_model->sidebarShown());
        return;
    }
    if (!ends(event.phase))
        return;
    // m_lastTime is the time of the last moving event, so this is the pause before the lift.
    if (event.time - m_lastTime > rest)
        m_velocity = 0; // the fingers rested before they lifted
    const bool open = settlesOpen(m_shown, m_velocity);
    if (m_width)
        m_width->endSwipe(open, m_model->sidebarShown(), m_model);
    else {
        // The shown state is set before the reveal is cleared; the other way round, the old state
        // would stand alone for a moment.
        m_model->setSidebarShown(open);
        m_model->setSidebarReveal(std::nullopt);
    }
}

// Wheel steps have no gesture to follow, so a step with Ctrl opens or closes the sidebar outright.
void HeaderSwipe::commandWheel(const Scroll& event)
{
    if (!event.command || !followable(event.mainWindow))
        return;
    const bool header = onHeader(event.at);
    const bool side = event.at.y() > titleRow && event.at.x() < width && m_model->sidebarShown();
    const bool hours = hoursColumn(event.at, false);
    const double dx = fingers(event);
    Perf::note(u"⌘ wheel: header "_s + flag(header) + u" side "_s + flag(side) + u" hours "_s + flag(hours) + u" dx "_s
        + QString::number(dx));
    // The state is compared with the direction first, so further steps the same way change
    // nothing: with the sidebar shown, a second positive dx is ignored.
    if ((header || side || hours) && dx != 0 && !m_model->sidebarAway() && m_model->sidebarShown() != (dx > 0))
        m_model->setSidebarShown(dx > 0);
}

// ---- The hours column with the mouse ----

void HeaderSwipe::mouse(const Mouse& event)
{
    switch (event.kind) {
    case Mouse::Kind::Press:
        touchedCalendar(event.at, event.mainWindow);
        hoursPress(event);
        break;
    case Mouse::Kind::RightPress:
        // A right press only closes the mini month; it does not begin a drag.
        touchedCalendar(event.at, event.mainWindow);
        break;
    case Mouse::Kind::Drag:
        hoursDrag(event);
        break;
    case Mouse::Kind::Release:
        hoursRelease(event);
        break;
    }
}

void HeaderSwipe::hoursPress(const Mouse& event)
{
    // Cleared before the checks, so a press that is turned down cannot leave an earlier one in
    // force.
    m_hoursPress.reset();
    const Qt::KeyboardModifiers held = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!m_model || !followable(event.mainWindow) || (event.modifiers & held) || m_model->sidebarAway()
        || !hoursColumn(event.at, false))
        return;
    if (m_model->sidebarReveal())
        return; // a swipe or slide is under way
    m_hoursShown = m_model->sidebarShown() ? width : 0;
    // The position is global, so the distance dragged stays right even if the window moves under
    // the pointer.
    m_hoursPress = HoursPress { event.screenX, m_hoursShown, false };
    m_hoursVelocity = 0;
    m_hoursTime = event.time;
    m_lastDragX = event.screenX;
}

void HeaderSwipe::hoursDrag(const Mouse& event)
{
    if (!m_hoursPress || !m_model)
        return;
    // The distance from the press sets the position; the step since the last event sets the
    // velocity.
    const double dx = event.screenX - m_hoursPress->x;
    const double step = event.screenX - m_lastDragX;
    m_lastDragX = event.screenX;
    // Below dragStart the press may still be a click. Once past it, the press stays a drag even
    // when the pointer comes back to its start.
    if (std::abs(dx) < dragStart && !m_hoursPress->moved)
        return;
    m_hoursPress->moved = true;
    const double dt = std::max(event.time - m_hoursTime, minStep);
    m_hoursTime = event.time;
    if (step != 0)
        m_hoursVelocity = 0.4 * m_hoursVelocity + 0.6 * step / dt;
    // Measured from the press, unlike track, so an overshoot has to be taken back first. Pressed
    // at x 100 with the sidebar closed, the pointer at 70 and then at 90 both give 0, and 120
    // gives 20.
    m_hoursShown = std::clamp(m_hoursPress->from + dx, 0.0, width);
    m_model->setSidebarReveal(m_hoursShown);
    if (m_width)
        m_width->swipe(m_hoursShown / width, m_model->sidebarShown());
}

void HeaderSwipe::hoursRelease(const Mouse& event)
{
    if (!m_hoursPress || !m_model)
        return;
    // The press is taken out before the model is told, so it is already over for anything that
    // change sets off.
    const HoursPress press = *std::exchange(m_hoursPress, std::nullopt);
    // A press that never became a drag is a click and toggles the sidebar.
    if (!press.moved) {
        m_model->setSidebarShown(!m_model->sidebarShown());
        return;
    }
    if (event.time - m_hoursTime > rest)
        m_hoursVelocity = 0;
    const bool open = settlesOpen(m_hoursShown, m_hoursVelocity);
    if (m_width)
        m_width->endSwipe(open, m_model->sidebarShown(), m_model);
    else {
        m_model->setSidebarShown(open);
        m_model->setSidebarReveal(std::nullopt);
    }
}

// ---- The mini month ----

void HeaderSwipe::key(bool mainWindow, bool typing)
{
    // A key press closes the mini month, except while a text field has the focus. The key itself
    // still goes on to its window.
    if (m_model && m_model->monthView().miniMonth() && mainWindow && !typing)
        m_model->monthView().setMiniMonth(std::nullopt);
}

void HeaderSwipe::touchedCalendar(const QPointF& at, bool mainWindow)
{
    if (!m_model || !m_model->monthView().miniMonth() || !mainWindow)
        return;
    // The right edge of the sidebar as drawn: the revealed width during a swipe, the full width at
    // rest, 0 when it is in. Touches left of it are the sidebar's and keep the mini month open.
    const double edge = m_model->sidebarOut() ? m_model->sidebarReveal().value_or(width) : 0;
    if (at.y() > titleRow && at.x() >= edge)
        m_model->monthView().setMiniMonth(std::nullopt);
}

// ---- The application's events ----

bool HeaderSwipe::isMainWindow(QWindow* window)
{
    if (!window || window->type() == Qt::Tool || window->type() == Qt::Popup)
        return false;
    MainWindow* main = MainWindow::find();
    if (!main || main->windowHandle() != window)
        return false;
    // A sheet or a modal over the content takes the event: a click or swipe on
    // its backdrop must not also move the sidebar (as for the key monitor).
    return !ContentView::coveredAt(window) && !QApplication::activeModalWidget();
}

bool HeaderSwipe::eventFilter(QObject* watched, QEvent* event)
{
    // Once per event: as it reaches its window, before its widgets.
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window || !m_model)
        return false;
    switch (event->type()) {
    case QEvent::Wheel:
        filterWheel(window, static_cast<QWheelEvent*>(event));
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* press = static_cast<QMouseEvent*>(event);
        Mouse mouse;
        if (event->type() == QEvent::MouseButtonPress)
            mouse.kind = press->button() == Qt::RightButton ? Mouse::Kind::RightPress : Mouse::Kind::Press;
        else if (event->type() == QEvent::MouseMove)
            mouse.kind = Mouse::Kind::Drag;
        else
            mouse.kind = Mouse::Kind::Release;
        // A move names no button of its own, so the held buttons are asked instead. Moves without
        // the left button held are dropped.
        const bool left = event->type() == QEvent::MouseMove ? press->buttons().testFlag(Qt::LeftButton)
                                                             : press->button() == Qt::LeftButton;
        if (!left && mouse.kind != Mouse::Kind::RightPress)
            break;
        mouse.at = press->position();
        mouse.screenX = press->globalPosition().x();
        mouse.modifiers = press->modifiers();
        // Timestamps come in milliseconds and the gestures reckon in seconds: 2500 becomes 2.5.
        mouse.time = double(press->timestamp()) / 1000.0;
        // A press over a popover counts as outside the main window, which makes both the hours
        // column and the mini month ignore it.
        mouse.mainWindow = isMainWindow(window) && !headerSwipeOverPopover(window, mouse.at);
        this->mouse(mouse);
        break;
    }
    case QEvent::KeyPress:
        key(isMainWindow(window), CalendarCommands::typing());
        break;
    default:
        break;
    }
    // The filter only listens; the event still reaches the widgets, whatever the sidebar did with
    // it.
    return false;
}

void HeaderSwipe::filterWheel(QWindow* window, QWheelEvent* wheel)
{
    const double time = double(wheel->timestamp()) / 1000.0;
    const WheelInput input
        = wheelclassifier::classify(wheel->pixelDelta(), wheel->angleDelta(), wheel->phase(), wheel->modifiers(), time);
    Scroll event;
    event.at = wheel->position();
    event.dx = input.dx;
    event.dy = input.dy;
    event.inverted = wheel->inverted();
    event.command = input.command;
    event.time = time;
    event.mainWindow = isMainWindow(window);
    event.momentum = input.momentum;
    switch (input.phase) {
    case WheelInput::Phase::Began:
        event.phase = Phase::Began;
        break;
    case WheelInput::Phase::Changed:
        event.phase = Phase::Changed;
        break;
    case WheelInput::Phase::Ended:
        event.phase = Phase::Ended;
        break;
    case WheelInput::Phase::Cancelled:
        event.phase = Phase::Cancelled;
        break;
    case WheelInput::Phase::None:
        break;
    }
    // Such events get phases made up for them, so follow treats them as a swipe and not as wheel
    // steps.
    if (input.precise && !input.momentum && input.phase == WheelInput::Phase::None) {
        // A touchpad without phases: a pause begins a gesture and the same pause ends it.
        const bool fresh = m_phaselessAt < 0 || time - m_phaselessAt > WheelTracker::idle;
        event.phase = fresh ? Phase::Began : Phase::Changed;
        m_phaselessAt = time;
        m_phaselessLast = event;
        FrameClock& clock = FrameClock::shared();
        // Each event puts the end off again, so it comes only after a full idle span without
        // events.
        clock.cancel(m_phaselessEnd);
        // The clock may outlive this object, so the callback checks that it still exists.
        const QPointer<HeaderSwipe> self(this);
        m_phaselessEnd = clock.schedule(WheelTracker::idle, [self] {
            if (self)
                self->endPhaseless();
        });
    }
    scroll(event);
}

void HeaderSwipe::endPhaseless()
{
    m_phaselessEnd = 0;
    // A negative time means no gesture is under way, so the next event begins one.
    m_phaselessAt = -1;
    // The fingers lifted with the last event: it ends the gesture, at its time.
    Scroll end = m_phaselessLast;
    end.phase = Phase::Ended;
    end.dx = 0;
    end.dy = 0;
    // Since the end carries the last event's time, track sees no rest and keeps the velocity; the
    // idle wait would otherwise count as a pause.
    scroll(end);
}
