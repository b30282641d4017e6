#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

#include "ui/controls/TolvaPopover.h"
class QWidget;

/// Hangs a drop-down from a widget. It never closes the drop-down by itself:
/// the owner shows and hides it with setShown(), and while it is open a press
/// outside (neither in the owner's panel nor in the drop-down) calls
/// `outside` and still goes through. Opening and closing happen one turn
/// after they are asked for, and only when still wanted then.
class DropAnchor : public QObject {
    Q_OBJECT

public:
    enum class Edge { top, leading, bottom, trailing };

    DropAnchor(QWidget* view, Edge edge);
    ~DropAnchor() override;

    /// The action for a press outside; the newest one is called.
    void setOutside(std::function<void()> outside) { m_outside = std::move(outside); }
    /// The drop-down's content; the anchor takes it over. A new one replaces
    /// the old, and an open drop-down takes the new content's size.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    /// The widget presses in which are not outside: the view's window unless
    /// set (an inspector overlay in the main window is a panel of its own).
    void setPanel(QWidget* panel) { m_panel = panel; }

    /// Wants the drop-down shown or not.
    void setShown(bool shown);
    bool shown() const { return m_shown; }
    /// Whether the drop-down is on screen.
    bool isOpen() const;
    /// Whether presses are being watched.
    bool watching() const { return m_watching; }
    TolvaPopover* popover() const { return m_popover; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch();
    void stop();
    bool inside(const QWidget* widget) const;

    QPointer<QWidget> m_view;
    Edge m_edge;
    std::function<void()> m_outside;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_panel;
    QPointer<TolvaPopover> m_popover;
    bool m_shown = false;
    bool m_watching = false;
    quint64 m_lastPress = 0;
};
