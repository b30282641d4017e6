#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

/// The handle of the floating inspector panel: a strip around a header row,
/// reaching 14 points beyond it on the top, left and right. The pointer shows
/// an open hand over it, except over frames registered with `PanelGrab`; a
/// drag of 2 points or more moves the panel (a closed hand meanwhile). The
/// cursors are the strip's own, so none outlives it.
class PanelGrabStrip : public QWidget {
    Q_OBJECT

public:
    /// Wraps `row`, which the strip takes over.
    explicit PanelGrabStrip(QWidget* row, QWidget* parent = nullptr);

    static constexpr int reach = 14;
    static constexpr double dragStart = 2;

    bool moving() const { return m_moving; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hover(QPointF at);
    /// A point of the strip in the coordinates of the panel's window.
    QPointF inWindow(QPointF at) const;

    std::optional<QPointF> m_pressed;
    bool m_moving = false;
};
