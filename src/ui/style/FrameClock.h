#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>

/// The one clock that drives every animation and every delayed piece of UI
/// work. It ticks once a frame while anything listens or waits; tests switch
/// it to manual and step it, so nothing in them sleeps. Main thread only.
class FrameClock : public QObject {
    Q_OBJECT

public:
    using Id = quint64;
    using Frame = std::function<void(double now)>;

    static constexpr double frameInterval = 1.0 / 60.0;

    static FrameClock& shared();

    /// Seconds since the clock started (or since the last reset).
    double now() const;

    /// Calls `frame` once every frame until unsubscribed.
    Id subscribe(Frame frame);
    void unsubscribe(Id id);
    /// Whether anything listens to every frame (an animation is running).
    bool animating() const { return !m_frames.empty(); }

    /// Runs `work` once, `delay` seconds from now, unless cancelled first.
    Id schedule(double delay, std::function<void()> work);
    void cancel(Id id);

    /// In manual mode time moves only through advance().
    void setManual(bool manual);
    bool isManual() const { return m_manual; }
    /// Moves a manual clock forward frame by frame, running what falls due.
    void advance(double seconds);

    /// Drops every subscriber and waiting work, and restarts the clock at 0 (tests).
    void reset();

private:
    FrameClock();

    void tick();
    void runDue(double until);
    void updateTicker();

    struct Pending {
        Id id;
        std::function<void()> work;
    };

    QElapsedTimer m_elapsed;
    QTimer m_ticker;
    bool m_manual = false;
    double m_manualNow = 0;
    Id m_nextId = 1;
    std::map<Id, Frame> m_frames;
    std::multimap<double, Pending> m_pending; // by due time, then by order of scheduling
};
