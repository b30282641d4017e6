#pragma once

/// Whether the application itself is changing the main window's width right
/// now (a widening, a sidebar slide or a swipe, and a short tail after it).
/// The window-width animator sets it; the canvas reads it while it lays
/// itself out, so that a frame-by-frame resize is followed quietly.
class WindowMotion {
public:
    WindowMotion() = delete;

    static bool moving();
    static void setMoving(bool moving);
};
