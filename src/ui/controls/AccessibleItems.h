#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

/// A widget that paints several items of its own (rows, cells) implements
/// this, and a screen reader finds each item as a child of the widget: its
/// role, name, frame, state and a press that acts as a click on
/// it. The widget's own role is `containerRole`. Indexes run from 0 to
/// `accessibleItemCount() - 1` and may change meaning when the widget changes.
class AccessibleItems {
public:
    virtual ~AccessibleItems() = default;

    virtual int accessibleItemCount() const = 0;
    virtual QString accessibleItemName(int index) const = 0;
    /// In the widget's coordinates.
    virtual QRect accessibleItemRect(int index) const = 0;
    /// Selected, checked, disabled… (the state's invisible bit is the widget's).
    virtual QAccessible::State accessibleItemState(int index) const
    {
        Q_UNUSED(index)
        return {};
    }
    /// What a click on the item does.
    virtual void accessibleItemPress(int index) = 0;
    virtual QAccessible::Role accessibleItemRole(int index) const
    {
        Q_UNUSED(index)
        return QAccessible::ListItem;
    }
    virtual QAccessible::Role containerRole() const { return QAccessible::List; }
};
