#pragma once

#include "app/WindowWidth.h"
#include "ui/style/FrameClock.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <optional>

class CalendarModel;
class QWheelEvent;
class QWindow;

/// Turns some of the application's scroll, mouse and key events into sidebar
/// gestures:
/// - a horizontal two-finger swipe over the calendar's header, over the shown
///   sidebar, over the hours column, or anywhere with Ctrl held, reveals or
///   hides the sidebar under the fingers and, when they lift, settles it open
///   or closed by where it is and how fast it moved;
/// - a mouse drag in the hours column does the same; a click there toggles it
///   (a press on a popover kept inside the window is the popover's, also where
///   it hangs over the hours column);
/// - Ctrl with a plain mouse wheel over those areas shows or hides it at once;
/// - a click, a key press or the start of a scroll in the calendar closes the
///   sidebar's mini month.
/// While a gesture moves the sidebar it sets the model's `sidebarReveal` and
/// drives the window's width through `WindowWidth`, which also settles it.
///
/// It watches through a filter on the application that never consumes an
/// event and acts once per event, as the event reaches its window. Touchpads
/// that send no scroll phases (X11) get them made up: a pause longer than the
/// wheel tracker's idle time begins a gesture, and the same pause ends it.
/// Positions are in window coordinates (origin at the top left).
class HeaderSwipe : public QObject {
    Q_OBJECT

public:
    /// The sidebar's full width: the range of every reveal.
    static constexpr double width = WindowWidth::sidebarWidth;
    /// How far ahead the release velocity is projected when a gesture settles.
    static constexpr double carry = 0.18;
    /// The height of the window's title row.
    static constexpr double titleRow = 46;
    /// A release this long after the last move settles by position alone.
    static constexpr double rest = 0.08;
    /// How far the pointer moves before an hours-column press is a drag.
    static constexpr double dragStart = 3;

    /// One scroll event as the tracker reads it.
    struct Scroll {
        enum class Phase { None, MayBegin, Began, Changed, Ended, Cancelled };
        Phase phase = Phase::None;
        /// The glide the platform sends after the fingers lift.
        bool momentum = false;
        QPointF at;
        /// The scrolling deltas as the platform gives them.
        double dx = 0;
        double dy = 0;
        /// The deltas follow the fingers (natural scrolling).
        bool inverted = false;
        bool command = false;
        /// Seconds.
        double time = 0;
        /// The event's window is the main window, and no sheet or modal covers it.
        bool mainWindow = true;
    };

    /// One mouse event.
    struct Mouse {
        enum class Kind { Press, RightPress, Drag, Release };
        Kind kind = Kind::Press;
        QPointF at;
        /// The pointer's x on the screen.
        double screenX = 0;
        Qt::KeyboardModifiers modifiers;
        double time = 0;
        bool mainWindow = true;
    };

    explicit HeaderSwipe(WindowWidth* width, QObject* parent = nullptr);
    ~HeaderSwipe() override;

    /// Keeps the model (weakly); the first call installs the filter on the application.
    void start(CalendarModel* model);

    void scroll(const Scroll& event);
    void mouse(const Mouse& event);
    /// A key press; `typing` when a text field has the focus.
    void key(bool mainWindow, bool typing);

    /// The finger travel toward showing the sidebar: right, or with Ctrl also down.
    static double fingers(const Scroll& event);
    /// The vertical travel that competes with it; none while Ctrl is held.
    static double upDown(const Scroll& event);
    /// Whether a gesture released at `shown` with `velocity` settles open.
    static bool settlesOpen(double shown, double velocity);

    /// The current trackpad gesture: none undecided, false declined, true followed.
    std::optional<bool> tracking() const { return m_tracking; }
    double shown() const { return m_shown; }
    double velocity() const { return m_velocity; }
    bool hoursPressed() const { return m_hoursPress.has_value(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct HoursPress {
        double x = 0;
        double from = 0;
        bool moved = false;
    };

    bool onHeader(const QPointF& at) const;
    bool hoursColumn(const QPointF& at, bool whole) const;
    bool followable(bool mainWindow) const;
    void follow(const Scroll& event);
    void decide(const Scroll& event);
    void track(const Scroll& event);
    void commandWheel(const Scroll& event);
    void hoursPress(const Mouse& event);
    void hoursDrag(const Mouse& event);
    void hoursRelease(const Mouse& event);
    void touchedCalendar(const QPointF& at, bool mainWindow);
    void filterWheel(QWindow* window, QWheelEvent* event);
    void endPhaseless();
    /// The main window, with no sheet or modal over its content.
    static bool isMainWindow(QWindow* window);

    QPointer<WindowWidth> m_width;
    QPointer<CalendarModel> m_model;
    bool m_installed = false;

    std::optional<bool> m_tracking;
    bool m_onHours = false;
    double m_shown = 0;
    double m_velocity = 0;
    double m_lastTime = 0;

    std::optional<HoursPress> m_hoursPress;
    double m_hoursShown = 0;
    double m_hoursVelocity = 0;
    double m_hoursTime = 0;
    double m_lastDragX = 0;

    // Made-up phases of touchpads that send none.
    double m_phaselessAt = -1;
    Scroll m_phaselessLast;
    FrameClock::Id m_phaselessEnd = 0;
};
