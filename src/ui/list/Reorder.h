#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// One row of a reorderable group: its id and its laid-out height.
struct ReorderItem {
    QString id;
    double height = 0;

    friend bool operator==(const ReorderItem&, const ReorderItem&) = default;
};

/// The one drag of a list: the group of the dragged row, its id and the
/// pointer's vertical travel since the drag began (down is positive).
struct ListDrag {
    QString group;
    QString id;
    double dy = 0;

    friend bool operator==(const ListDrag&, const ListDrag&) = default;
};

/// The arithmetic of dragging a row within a vertical group of rows. Pure.
class Reorder {
public:
    Reorder() = delete;

    /// The vertical offset of `id` while `dragging` has travelled `dy`.
    static double offset(const QString& id, const QList<ReorderItem>& items, const QString& dragging, double dy);
    /// The middle of `id` after travelling `dy`, from the group's top; none when it is not an item.
    static std::optional<double> middle(const QString& id, const QList<ReorderItem>& items, double dy);
    /// The group's ids in the order a drop now would give.
    static QStringList order(const QList<ReorderItem>& items, const QString& dragging, double dy);
    /// The sum of the items' heights.
    static double total(const QList<ReorderItem>& items);
    /// The offsets of every item at once (tops computed once): the same as
    /// `offset` for each, in item order.
    static QList<double> offsets(const QList<ReorderItem>& items, const QString& dragging, double dy);
};
