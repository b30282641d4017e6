#pragma once

#include "app/WindowFrame.h"

#include <QPointer>
#include <QWidget>

#include <functional>

/// A top-level widget as a `WindowFrame`, held weakly.
class WidgetWindowFrame : public WindowFrame {
public:
    explicit WidgetWindowFrame(QWidget* window);

    /// Answers whether the user is resizing the window by hand; the window's
    /// content installs it (Qt has no live resize of its own). None: never.
    std::function<bool()> resizingByHand;

    bool exists() const override;
    QRect geometry() const override;
    void setGeometry(const QRect& frame) override;
    void update() override;
    std::optional<QRect> screenArea() const override;
    bool fullScreen() const override;
    bool maximized() const override;
    bool inLiveResize() const override;
    bool placeable() const override;
    int minimumWidth() const override;
    void setMinimumWidth(int width) override;
    QWidget* widget() const override { return m_window; }

    /// Whether windows of this session can be placed (false under Wayland).
    static bool placeableWindows();

private:
    QPointer<QWidget> m_window;
};
