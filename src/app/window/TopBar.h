#pragma once

#include <QPointer>
#include <QWidget>

class WindowDragArea;

/// The row across the top of the main window, until the real top bar lands:
/// 46 high, the first 74 kept clear for the window buttons, a slot for the
/// calendar's title, and a drag area behind everything that moves the window.
class TopBar : public QWidget {
    Q_OBJECT

public:
    static constexpr double height = 46;
    static constexpr double lights = 74;

    explicit TopBar(QWidget* parent = nullptr);

    /// Puts a title widget in the slot (the top bar takes it); nullptr empties it.
    void setTitleWidget(QWidget* title);
    QWidget* titleWidget() const { return m_title; }
    WindowDragArea* dragArea() const { return m_drag; }
    /// The slot's frame: right of the buttons' room, the full height.
    QRect titleSlot() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChildren();

    WindowDragArea* m_drag;
    QPointer<QWidget> m_title;
};
