#pragma once

#include "app/WindowFrame.h"

#include <QList>
#include <QRect>

#include <optional>

/// A window that only remembers: its frame, what it was told, and the
/// states a test gives it.
class FakeWindowFrame : public WindowFrame {
public:
    QRect frame { 100, 100, 800, 700 };
    std::optional<QRect> screen = QRect(0, 0, 1920, 1080);
    bool gone = false;
    bool full = false;
    bool max = false;
    bool live = false;
    bool placeableWindow = true;
    int minimum = 340;
    int updates = 0;
    /// Every frame set, in order.
    QList<QRect> frames;

    bool exists() const override { return !gone; }
    QRect geometry() const override { return frame; }
    void setGeometry(const QRect& to) override
    {
        // As a compositor does, a window that cannot be placed keeps its place.
        frame = placeableWindow ? to : QRect(frame.topLeft(), to.size());
        frames.append(frame);
    }
    void update() override { ++updates; }
    std::optional<QRect> screenArea() const override { return screen; }
    bool fullScreen() const override { return full; }
    bool maximized() const override { return max; }
    bool inLiveResize() const override { return live; }
    bool placeable() const override { return placeableWindow; }
    int minimumWidth() const override { return minimum; }
    void setMinimumWidth(int width) override { minimum = width; }
};
