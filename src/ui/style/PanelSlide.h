#pragma once

#include "ui/style/FrameClock.h"

#include <QObject>

#include <functional>

/// Marks the moments when a side panel slides and the calendar's frame changes
/// continuously: `active` is true for the slide's length, text redraws are held
/// meanwhile, and `settled` is emitted once when the last overlapping slide ends,
/// so the canvas and the month view lay themselves out fully once.
class PanelSlide : public QObject {
    Q_OBJECT

public:
    static PanelSlide& shared();

    /// True while a slide runs.
    static bool active();
    static void setActive(bool active);

    /// Starts, or extends, a slide of the nominal duration in seconds.
    static void begin(double seconds);

    /// What holds the canvas's text redraws for a number of seconds; the canvas
    /// installs it (this layer cannot reach the canvas's layers).
    static void setRedrawHold(std::function<void(double seconds)> hold);

    /// Back to idle, no pending end, no hold installed (tests).
    static void resetForTesting();

Q_SIGNALS:
    /// A slide has ended.
    void settled();

private:
    PanelSlide() = default;

    bool m_active = false;
    FrameClock::Id m_settle = 0;
    std::function<void(double)> m_redrawHold;
};
