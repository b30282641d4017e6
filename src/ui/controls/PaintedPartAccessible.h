#pragma once

#include <QAccessible>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>

/// The accessible interface of a part that a widget paints (a segment, an item
/// of a painted list, an event of the calendar canvas): it has no object of
/// its own, shows in its widget's window, sits under the widget's interface,
/// holds no parts of its own and its name can't be set; its actions are none
/// until a part names some, and none has key bindings. A part that holds
/// others, or sits under another part, says so in its own overrides.
class PaintedPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit PaintedPartAccessible(QWidget* owner)
        : m_owner(owner)
    {
    }

    /// The widget that paints the part; none once it is gone.
    QWidget* owner() const { return m_owner; }

    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_owner && m_owner->window() ? m_owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return m_owner ? QAccessible::queryAccessibleInterface(m_owner) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override { }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {}; }
    void doAction(const QString&) override { }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    /// Where a rectangle of the owner's own coordinates lies on the screen.
    QRect onScreen(const QRectF& local) const
    {
        if (!m_owner)
            return {};
        const QRect aligned = local.toAlignedRect();
        return QRect(m_owner->mapToGlobal(aligned.topLeft()), aligned.size());
    }

private:
    QPointer<QWidget> m_owner;
};
