#pragma once

#include <QAccessible>
#include <QString>

/// A painted widget that is one control (a list row, a fold header)
/// implements this, and a screen reader hears it with its role, name and
/// state as they are when asked (an `invisible` state keeps it out of the
/// reader's tree while it stays on screen). Its press clicks the middle of the widget
/// unless `accessiblePress` does something of its own; a checkable one also
/// offers a toggle, which is `accessibleToggle`.
class AccessibleControl {
public:
    virtual ~AccessibleControl() = default;

    virtual QAccessible::Role accessibleRole() const = 0;
    virtual QString accessibleText() const = 0;
    virtual QAccessible::State accessibleState() const { return {}; }
    /// Whether `accessiblePress` acts; false: the middle of the widget is clicked.
    virtual bool accessiblePress() { return false; }
    /// Ticks or clears a checkable control; whether it acted.
    virtual bool accessibleToggle() { return false; }
};
