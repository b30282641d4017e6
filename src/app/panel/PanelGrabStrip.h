#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

class WindowDragArea;

/// The handle of the floating inspector panel: a strip around a header row,
/// reaching 14 points beyond it on the top, left and right. The pointer shows
/// an open hand over it, except over frames registered with `PanelGrab`; a
/// drag of 2 points or more moves the panel (a closed hand meanwhile). The
/// cursors are the strip's own, so none outlives it.
///
/// Not enabled (the editor docked in the window), the strip is part of the
/// window's title row instead: exactly as high as that row, the row starting
/// `EditorFrame::dockedHeaderInset` from the leading edge, and a press on its
/// empty parts moves the window (a `WindowDragArea` lies behind the row).
class PanelGrabStrip : public QWidget {
    Q_OBJECT

public:
    /// Wraps `row`, which the strip takes over.
    explicit PanelGrabStrip(QWidget* row, QWidget* parent = nullptr);
    PanelGrabStrip(QWidget* row, bool enabled, QWidget* parent = nullptr);
    ~PanelGrabStrip() override;

    static constexpr int reach = 14;
    static constexpr double dragStart = 2;

    /// Whether the strip drags the floating panel (false: the docked title row).
    bool floating() const { return m_enabled; }
    bool moving() const { return m_moving; }
    /// The leading room of the docked row now.
    double dockedInset() const { return m_dockedInset; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Ends a drag that no release will end (the strip went mid-drag).
    void dropDrag();
    void readDockedInset();
    void hover(QPointF at);
    /// A point of the strip in the coordinates of the panel's window.
    QPointF inWindow(QPointF at) const;

    std::optional<QPointF> m_pressed;
    bool m_enabled = true;
    bool m_moving = false;
    double m_dockedInset = 0;
    WindowDragArea* m_dragArea = nullptr;
};
