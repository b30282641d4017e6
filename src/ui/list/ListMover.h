#pragma once

// Drag reordering of list rows: the list's one drag state and the gesture
// each reorderable row carries.

#include "ui/list/Reorder.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <optional>

class QPainter;
class QWidget;

/// The one drag state of a list, shared by all its reorderable rows.
class ListDragState : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<ListDrag>& drag() const { return m_drag; }
    void setDrag(const std::optional<ListDrag>& drag);

Q_SIGNALS:
    void changed();

private:
    std::optional<ListDrag> m_drag;
};

/// The drag gesture of one row: a press that travels 4 points vertically
/// starts a drag of the row's group; every move rewrites the list's drag
/// state; the release hands the group's new order to `reorder`, unless the
/// drop lies outside the group and `beyond` takes it. A press that travels
/// less stays a click.
class ListMover : public QObject {
    Q_OBJECT

public:
    static constexpr double threshold = 4;
    static constexpr double slideSeconds = 0.15;

    struct Setup {
        QString id;
        QString group;
        /// The group's items in display order, read when needed.
        std::function<QList<ReorderItem>()> items;
        /// Only the handle of something larger: lifted, but moved by its owner.
        bool handleOnly = false;
        /// Offered a drop whose middle lies outside the group; true when it took it.
        std::function<bool(double middle)> beyond;
        std::function<void(const QStringList& order)> reorder;
    };

    ListMover(QWidget* row, ListDragState* state, Setup setup);

    /// Updates what the row stands for (its id, group and callbacks).
    void setSetup(Setup setup) { m_setup = std::move(setup); }
    const Setup& setup() const { return m_setup; }
    /// Whether this row is the one being dragged.
    bool lifted() const;
    /// The row's offset now, from the drag state (0 for a handle).
    double offset() const;
    /// Whether a press is travelling as a drag.
    bool dragging() const { return m_dragging; }

    /// Called by the gesture; public so lists and tests can drive a drag.
    void moved(double dy);
    void ended();

    /// The lifted look behind a row: a rounded ground with a soft shadow.
    static void paintLifted(QPainter& painter, const QRectF& rect, bool dark);
    /// Where a drop was taken outside the group: true when `middle` is outside 0...total.
    static bool outside(double middle, double total) { return middle < 0 || middle > total; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_row;
    QPointer<ListDragState> m_state;
    Setup m_setup;
    std::optional<double> m_pressY;
    bool m_dragging = false;
};
