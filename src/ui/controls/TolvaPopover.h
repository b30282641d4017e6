#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

/// A card of content hung from a widget's bottom or right edge. Where the
/// desktop lets a program place its own windows (X11) it is a frameless tool
/// window shown without taking the focus; elsewhere (Wayland) it is an
/// overlay child of the anchor's window, kept inside it. Escape and a press
/// anywhere outside it and its anchor close it (the press still goes
/// through); closed() then tells the owner, which usually deletes it.
class TolvaPopover : public QWidget {
    Q_OBJECT

public:
    enum class Edge { bottom, right, top, left };
    enum class Mode { window, overlay };

    static constexpr int gap = 6;
    static constexpr double radius = 10;

    /// `content` becomes the popover's child; the popover belongs to the anchor's window.
    TolvaPopover(QWidget* content, QWidget* anchor, Edge edge = Edge::bottom);
    ~TolvaPopover() override;

    /// The mode popovers take on this desktop (or the forced one).
    static Mode mode();
    /// Forces a mode (tests); nullopt follows the desktop again.
    static void setForcedMode(std::optional<Mode> mode);
    /// Where a popover of `size` goes against `anchor` (both in one
    /// coordinate space), moved inside `bounds` when given.
    static QRect place(const QRect& anchor, const QSize& size, Edge edge, std::optional<QRect> bounds);

    Mode popoverMode() const { return m_mode; }
    QWidget* content() const { return m_content; }
    QWidget* anchor() const { return m_anchor; }
    bool isOpen() const { return m_open; }

    /// Shows the popover at its anchor.
    void open();
    /// Hides it and emits closed(), once.
    void dismiss();
    /// Dismisses every popover on screen (what they show belongs to a server
    /// the window has left).
    static void dismissAll();
    /// Places it again (after the content's size changed).
    void reposition();

    // Drop-downs owned by a field: the owner alone decides when it closes.
    /// Whether Escape and a press outside close it (the default); when not,
    /// the popover leaves both to its owner.
    void setClosesItself(bool closes) { m_closesItself = closes; }
    bool closesItself() const { return m_closesItself; }

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool inside(const QWidget* widget) const;

    Mode m_mode;
    QWidget* m_content;
    QPointer<QWidget> m_anchor;
    Edge m_edge;
    bool m_open = false;
    bool m_closesItself = true;
};
