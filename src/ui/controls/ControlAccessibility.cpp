/*
 * Gives the project's own widgets a voice for screen readers. Qt asks `controlFactory` for an
 * interface when it needs one for a widget, and the factory picks a class by the widget's role
 * property, its mixin interface or its type. Those classes hold little state of their own and
 * query the widget on each request. The functions in `controlaccessibility` are the other half:
 * they store roles, tips and checked or selected flags as dynamic properties, which the interfaces
 * read back, and announce changes of the flags. The factory must be installed before Qt can find
 * any of this.
 */
#include "ui/controls/ControlAccessibility.h"

#include "ui/controls/AccessibleControl.h"
#include "ui/controls/AccessibleItems.h"
#include "ui/controls/PaintedPartAccessible.h"
#include "ui/controls/TolvaAbstractButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaMinutesSlider.h"
#include "ui/controls/TolvaSegmented.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTextEdit>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The dynamic properties are the link between the setters at the end and the interfaces. A
// property that was never set reads as an invalid `QVariant`, which counts as "not applicable" and
// not as false.
constexpr char kTipProperty[] = "tolvaTip";
constexpr char kRoleProperty[] = "tolvaAccessibleRole";
constexpr char kCheckedProperty[] = "tolvaAccessibleChecked";

// Empty unless a test sets it. As a function-local static it is built on first use, whatever the
// order of static initialisation.
std::function<void(QAccessibleEvent*)>& eventSink()
{
    static std::function<void(QAccessibleEvent*)> sink;
    return sink;
}
constexpr char kSelectedProperty[] = "tolvaAccessibleSelected";

// Turns "&Save" into "Save". In "A && B" only the second mark goes, as the first is followed by
// another, which leaves the "A & B" that is shown on screen.
QString strippedText(QString text)
{
    // Mnemonic marks are not read out.
    text.remove(QRegularExpression(u"&(?!&)"_s));
    return text.trimmed();
}

// Sends a left click to the middle of the widget, as a pointer would.
void clickMiddle(QWidget* widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // On release the left button is the cause but is no longer held, so the set of held buttons is
    // empty, as with a real mouse.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// ---- Buttons ----

class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
        addControllingSignal(u"clicked(bool)"_s);
    }

    // The cast holds because the constructor accepts nothing but a `QAbstractButton`.
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(object()); }

    // Asked afresh each time, so a button made checkable after its interface was created is
    // reported as a check box.
    QAccessible::Role role() const override
    {
        return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return controlaccessibility::nameOf(button());
        return QAccessibleWidget::text(t);
    }

    // A checkable button reports its own checked state. For others the flag stored by `setChecked`
    // is used, and without that flag the button isn't checkable at all.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            state.checkable = true;
            state.checked = button()->isChecked();
        } else if (const QVariant checked = button()->property(kCheckedProperty); checked.isValid()) {
            // A painted toggle (a lit segment) that is no checkable button.
            state.checkable = true;
            state.checked = checked.toBool();
        }
        state.pressed = button()->isDown();
        return state;
    }

    // Offers either toggle or press, depending on whether the button is checkable. A disabled
    // button keeps only what the base class offers.
    QStringList actionNames() const override
    {
        if (!button()->isEnabled())
            return QAccessibleWidget::actionNames();
        return QStringList { button()->isCheckable() ? toggleAction() : pressAction() }
        + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        // Both actions end in `click()`, since clicking a checkable button also toggles it. This
        // way the button's usual signals are sent.
        if ((action == pressAction() || action == toggleAction()) && button()->isEnabled())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

// ---- Segments ----

class SegmentAccessible : public PaintedPartAccessible {
public:
    // Holds just an index, not the option, so label and position follow the control when its
    // options change.
    SegmentAccessible(TolvaSegmented* control, int index)
        : PaintedPartAccessible(control)
        , m_index(index)
    {
    }

    TolvaSegmented* control() const { return static_cast<TolvaSegmented*>(owner()); }

    // Turns false when the control is gone or its options have shrunk: index 3 is no longer valid
    // once three options are left. The other methods test this before they use the index.
    bool isValid() const override { return control() && m_index < control()->options().size(); }
    QAccessible::Role role() const override { return QAccessible::RadioButton; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && isValid())
            return strippedText(control()->options().at(m_index).label);
        return {};
    }

    // The control gives the segment in its own coordinates, while accessibility rectangles are in
    // screen coordinates.
    QRect rect() const override { return isValid() ? onScreen(control()->segmentRect(m_index)) : QRect(); }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.checkable = true;
        state.checked = control()->selectedIndex() == m_index;
        // The control has a disabled flag besides the enabled state of the widget, and either one
        // greys out the segment.
        state.disabled = control()->isDisabled() || !control()->isEnabled();
        state.invisible = !control()->isVisible();
        return state;
    }

    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && isValid())
            control()->choose(m_index);
    }

private:
    int m_index;
};

class SegmentedAccessible : public QAccessibleWidget {
public:
    // Presents the control as a group with one radio button per option. The segments are no
    // widgets, so their interfaces are made on demand in `child`.
    explicit SegmentedAccessible(TolvaSegmented* control)
        : QAccessibleWidget(control, QAccessible::Grouping)
    {
    }

    // The segments were registered with `QAccessible` by hand, so they have to be deleted by id
    // here; they are not tied to a `QObject` whose end would remove them.
    ~SegmentedAccessible() override
    {
        for (const QAccessible::Id id : m_segments)
            QAccessible::deleteAccessibleInterface(id);
    }

    TolvaSegmented* control() const { return static_cast<TolvaSegmented*>(object()); }

    // Follows the current options, so it can be smaller than `m_segments` after options were
    // removed. The surplus interfaces stay registered, report themselves invalid and serve again
    // if the options grow back.
    int childCount() const override { return int(control()->options().size()); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Creates all segments up to the one asked for, so that position i in the vector is
        // segment i. Asking for child 2 first makes 0, 1 and 2.
        while (int(m_segments.size()) <= index) {
            auto* segment = new SegmentAccessible(control(), int(m_segments.size()));
            m_segments.push_back(QAccessible::registerAccessibleInterface(segment));
        }
        return QAccessible::accessibleInterface(m_segments[size_t(index)]);
    }

    // Compares interface pointers, which works because a segment keeps the one interface
    // registered for it. A segment that hasn't been created yet can't be found and nobody can hold
    // it.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (size_t i = 0; i < m_segments.size(); ++i)
            if (QAccessible::accessibleInterface(m_segments[i]) == child)
                return int(i);
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* segment = child(i); segment && segment->rect().contains(x, y))
                return segment;
        return nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return controlaccessibility::nameOf(control());
        return QAccessibleWidget::text(t);
    }

private:
    // Mutable because the const `child` fills it on demand.
    mutable std::vector<QAccessible::Id> m_segments;
};

// ---- Sliders ----

class MinutesSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    // Reads as one slider that also has a numeric value. The value is in minutes, but it can only
    // rest on the entries of `TolvaMinutesSlider::stops`.
    explicit MinutesSliderAccessible(TolvaMinutesSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    TolvaMinutesSlider* slider() const { return static_cast<TolvaMinutesSlider*>(object()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The value interface is the second base class and lies at another address than the object
        // itself. Without the cast the `void*` would point to the wrong part.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        // A name set on the widget wins over the slider's visible label. The value is read out as
        // the caption and not as a bare number.
        if (t == QAccessible::Name) {
            const QString name = slider()->accessibleName().trimmed();
            return name.isEmpty() ? slider()->label() : name;
        }
        if (t == QAccessible::Value)
            return slider()->captionText();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return slider()->shownMinutes(); }
    // A reader may ask for any number, so it is snapped to a stop before it is picked.
    void setCurrentValue(const QVariant& value) override { slider()->pick(TolvaMinutesSlider::nearest(value.toInt())); }
    // Takes the last stop as the maximum and the first as the minimum, so the stops have to stay
    // in ascending order.
    QVariant maximumValue() const override { return TolvaMinutesSlider::stops.back(); }
    QVariant minimumValue() const override { return TolvaMinutesSlider::stops.front(); }
    QVariant minimumStepSize() const override { return 5; }

    // Two children of its own (the track and the caption) are read as the slider.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }

    QStringList actionNames() const override { return { increaseAction(), decreaseAction() }; }
    void doAction(const QString& action) override
    {
        // Steps go from stop to stop, not by a number of minutes, and end at the edges. With six
        // stops, increasing at position 5 gives min(6, 5) = 5.
        const int at = slider()->position();
        if (action == increaseAction())
            slider()->pick(std::min(at + 1, int(TolvaMinutesSlider::stops.size()) - 1));
        else if (action == decreaseAction())
            slider()->pick(std::max(at - 1, 0));
    }
};

// ---- Painted items of a widget ----

class PaintedItemAccessible : public PaintedPartAccessible {
public:
    // `items` is the same object as `widget`, seen through its other base class, so it lives
    // exactly as long as the widget does.
    PaintedItemAccessible(QWidget* widget, AccessibleItems* items, int index)
        : PaintedPartAccessible(widget)
        , m_items(items)
        , m_index(index)
    {
    }

    // The owner is tested first because `m_items` points into that widget and must not be used
    // once it is gone. An index past the current count is invalid too, which covers lists that
    // have shrunk.
    bool isValid() const override { return owner() && m_index < m_items->accessibleItemCount(); }
    QAccessible::Role role() const override
    {
        return isValid() ? m_items->accessibleItemRole(m_index) : QAccessible::NoRole;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && isValid())
            return m_items->accessibleItemName(m_index);
        return {};
    }

    QRect rect() const override { return isValid() ? onScreen(m_items->accessibleItemRect(m_index)) : QRect(); }

    QAccessible::State state() const override
    {
        if (!isValid()) {
            QAccessible::State state;
            state.invalid = true;
            return state;
        }
        QAccessible::State state = m_items->accessibleItemState(m_index);
        // Visibility comes from the widget alone and overwrites the item's bit. Disabled is
        // combined: an item can be disabled by itself or along with the whole widget.
        state.invisible = !owner()->isVisible();
        state.disabled = state.disabled || !owner()->isEnabled();
        return state;
    }

    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString& action) override
    {
        // Nothing happens for a disabled widget or an item that no longer exists, since a reader
        // may still hold the interface of an old row.
        if (action == pressAction() && isValid() && owner()->isEnabled())
            m_items->accessibleItemPress(m_index);
    }

private:
    AccessibleItems* m_items;
    int m_index;
};

class PaintedItemsAccessible : public QAccessibleWidget {
public:
    // The container role is asked once, here, and stays fixed for this interface, unlike the roles
    // of the items, which are asked each time.
    PaintedItemsAccessible(QWidget* widget, AccessibleItems* items)
        : QAccessibleWidget(widget, items->containerRole())
        , m_items(items)
    {
    }

    // As with the segments, the item interfaces were registered by hand and go with their
    // container.
    ~PaintedItemsAccessible() override
    {
        for (const QAccessible::Id id : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }

    // The painted items first, then the widget's own children.
    int childCount() const override { return m_items->accessibleItemCount() + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override
    {
        const int items = m_items->accessibleItemCount();
        if (index < 0)
            return nullptr;
        // Indexes after the painted items belong to real child widgets: with three items, index 4
        // is own child 1. `indexOfChild` does the same sum backwards.
        if (index >= items)
            return QAccessibleWidget::child(index - items);
        // Fills the gap up to `index`, so that the place in the vector equals the item index.
        // Interfaces are kept by position, so after a change the same interface speaks for
        // whatever item is now there.
        while (int(m_children.size()) <= index) {
            auto* item = new PaintedItemAccessible(widget(), m_items, int(m_children.size()));
            m_children.push_back(QAccessible::registerAccessibleInterface(item));
        }
        return QAccessible::accessibleInterface(m_children[size_t(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (size_t i = 0; i < m_children.size(); ++i)
            if (QAccessible::accessibleInterface(m_children[i]) == child)
                return int(i);
        const int own = QAccessibleWidget::indexOfChild(child);
        // An own child is shifted behind the painted items, so 1 becomes 4 with three items. The
        // -1 for "not found" must stay unshifted or it would look like a real index.
        return own < 0 ? -1 : own + m_items->accessibleItemCount();
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return controlaccessibility::nameOf(widget());
        return QAccessibleWidget::text(t);
    }

private:
    AccessibleItems* m_items;
    mutable std::vector<QAccessible::Id> m_children;
};

// ---- Painted widgets with a role ----

class PaintedAccessible : public QAccessibleWidget {
public:
    // The role is handed over once by the factory; a role property changed later doesn't reach an
    // interface that already exists.
    PaintedAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return controlaccessibility::nameOf(widget());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The presence of the property makes the widget checkable, and its value says whether it
        // is checked. A stored false therefore reads as "not checked", while a widget without the
        // property has no such state. Selection works the same way.
        if (const QVariant checked = widget()->property(kCheckedProperty); checked.isValid()) {
            state.checkable = true;
            state.checked = checked.toBool();
        }
        if (const QVariant selected = widget()->property(kSelectedProperty); selected.isValid()) {
            state.selectable = true;
            state.selected = selected.toBool();
        }
        return state;
    }

    // Only a control is pressed; a pane or a title bar is not.
    bool pressable() const
    {
        // Decides both whether a press is offered and whether it is carried out, so the two can't
        // disagree. A new role that can be pressed has to be added here.
        switch (role()) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ListItem:
        case QAccessible::Cell:
        case QAccessible::PageTab:
        case QAccessible::Link:
        case QAccessible::MenuItem:
            return widget()->isEnabled();
        default:
            return false;
        }
    }

    QStringList actionNames() const override
    {
        if (!pressable())
            return QAccessibleWidget::actionNames();
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != pressAction() || !pressable()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // The method is looked up by name in the meta-object, so the widget has to declare
        // `accessiblePress()` as a slot or `Q_INVOKABLE`, without arguments. A plain method isn't
        // found, and the widget gets a click instead.
        if (widget()->metaObject()->indexOfMethod("accessiblePress()") >= 0)
            QMetaObject::invokeMethod(widget(), "accessiblePress");
        else
            clickMiddle(widget());
    }
};

class SelfAccessible : public QAccessibleWidget {
public:
    // Speaks for a widget that implements `AccessibleControl`. Both pointers refer to one object,
    // which the factory found by a cast.
    SelfAccessible(QWidget* widget, AccessibleControl* control)
        : QAccessibleWidget(widget, control->accessibleRole())
        , m_control(control)
    {
    }

    // Overrides the role stored by the constructor, so a control may change its role while it
    // lives.
    QAccessible::Role role() const override { return m_control->accessibleRole(); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            // A name set on the widget from outside wins over the text the control gives itself.
            const QString own = widget()->accessibleName().trimmed();
            return own.isEmpty() ? m_control->accessibleText().trimmed() : own;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const QAccessible::State own = m_control->accessibleState();
        // The control decides these bits alone, so they replace the base values. Disabled and
        // invisible are combined instead: the control can add them but can't undo those of the
        // widget. Other bits that the control sets are not passed on.
        state.checkable = own.checkable;
        state.checked = own.checked;
        state.selectable = own.selectable;
        state.selected = own.selected;
        state.expandable = own.expandable;
        state.expanded = own.expanded;
        state.collapsed = own.collapsed;
        state.disabled = state.disabled || own.disabled;
        state.invisible = state.invisible || own.invisible;
        return state;
    }

    QStringList actionNames() const override
    {
        if (!widget()->isEnabled())
            return QAccessibleWidget::actionNames();
        QStringList own { pressAction() };
        // Toggle is offered next to press only while the control says it is checkable; `doAction`
        // applies the same test.
        if (m_control->accessibleState().checkable)
            own.append(toggleAction());
        return own + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (widget()->isEnabled() && action == toggleAction() && m_control->accessibleState().checkable) {
            m_control->accessibleToggle();
            return;
        }
        if (action != pressAction() || !widget()->isEnabled()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // False means the control has no action of its own, and the press becomes a simulated
        // click.
        if (!m_control->accessiblePress())
            clickMiddle(widget());
    }

private:
    AccessibleControl* m_control;
};

// Returning null lets Qt go on to its other factories. The order of the tests matters: a role
// property set on a widget wins over both mixins, and painted items win over `AccessibleControl`.
QAccessibleInterface* controlFactory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // Only the class itself answers, not each of its bases on the way up.
    if (className != QString::fromLatin1(object->metaObject()->className()))
        return nullptr;
    if (const QVariant role = widget->property(kRoleProperty); role.isValid())
        return new PaintedAccessible(widget, QAccessible::Role(role.toInt()));
    // The mixins are no `QObject` classes, so `qobject_cast` can't find them and a `dynamic_cast`
    // across the base classes is needed.
    if (auto* items = dynamic_cast<AccessibleItems*>(widget))
        return new PaintedItemsAccessible(widget, items);
    if (auto* control = dynamic_cast<AccessibleControl*>(widget))
        return new SelfAccessible(widget, control);
    if (auto* segmented = qobject_cast<TolvaSegmented*>(object))
        return new SegmentedAccessible(segmented);
    if (auto* slider = qobject_cast<TolvaMinutesSlider*>(object))
        return new MinutesSliderAccessible(slider);
    // The project's own buttons (Qt's keep theirs; the switch has one of its own).
    if (auto* button = qobject_cast<QAbstractButton*>(object);
        button && !className.startsWith(u'Q') && !object->inherits("TolvaSwitch"))
        return new ButtonAccessible(button);
    return nullptr;
}

} // namespace

namespace controlaccessibility {

void ensureInstalled()
{
    // The initialiser of the static runs once, so repeated calls don't install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(controlFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

// Only stores the text for `nameOf`; it doesn't set Qt's own tool tip.
void setTip(QWidget* widget, const QString& tip)
{
    if (widget)
        widget->setProperty(kTipProperty, tip);
}

void setRole(QWidget* widget, int role)
{
    // Installs the factory too, since the role has no effect without it. The role should be set
    // before the widget's interface is first asked for, as it is read at that moment.
    ensureInstalled();
    if (widget)
        widget->setProperty(kRoleProperty, role);
}

// The test sink hears the event even when no reader is active. The event stays with the caller,
// which here passes one from its stack, so a sink must not keep the pointer.
void tell(QAccessibleEvent* event)
{
    if (eventSink())
        eventSink()(event);
    if (QAccessible::isActive())
        QAccessible::updateAccessibility(event);
}

// An empty function switches the sink off again.
void setEventSinkForTesting(std::function<void(QAccessibleEvent*)> sink)
{
    eventSink() = std::move(sink);
}

void setChecked(QWidget* widget, bool checked)
{
    // Repeating a value sends no event. A first call with false still goes through, because an
    // unset property differs from a stored false, and that makes the widget checkable.
    if (!widget || widget->property(kCheckedProperty) == QVariant(checked))
        return;
    // Stored before the event goes out, so a reader that asks for the state in response gets the
    // new value.
    widget->setProperty(kCheckedProperty, checked);
    if (QAccessible::isActive() || eventSink()) {
        QAccessible::State changed;
        // The bits mark which states changed, not their new values, so this is true for ticking
        // and clearing alike.
        changed.checked = true;
        QAccessibleStateChangeEvent event(widget, changed);
        tell(&event);
    }
}

void setSelected(QWidget* widget, bool selected)
{
    // Works as `setChecked` does, but for selection: an unchanged value is silent, and the first
    // call of either value makes the widget selectable.
    if (!widget || widget->property(kSelectedProperty) == QVariant(selected))
        return;
    widget->setProperty(kSelectedProperty, selected);
    if (QAccessible::isActive() || eventSink()) {
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(widget, changed);
        tell(&event);
    }
}

// Passes the label of a form row on to the field and to the inputs inside it at any depth, so that
// a reader landing on an inner line edit hears what it is for. Other inner widgets are named only
// if they have a role from `setRole`.
void labelWithin(QWidget* field, const QString& label)
{
    if (!field || label.trimmed().isEmpty())
        return;
    const auto name = [&](QWidget* widget) {
        // Names that are already there stay, so calling this again with another label changes
        // nothing on widgets named before.
        if (widget->accessibleName().isEmpty())
            widget->setAccessibleName(label);
    };
    name(field);
    for (QWidget* inside : field->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(inside) || qobject_cast<QAbstractButton*>(inside)
            || qobject_cast<QPlainTextEdit*>(inside) || qobject_cast<QTextEdit*>(inside)
            || qobject_cast<QAbstractSpinBox*>(inside) || qobject_cast<QAbstractSlider*>(inside)
            || inside->property(kRoleProperty).isValid())
            name(inside);
}

// Tries the sources from the most to the least deliberate: the name set on the widget, a button's
// text, the tool tip, the tip from `setTip` and last the texts of inner labels. A source that is
// blank after trimming is passed over.
QString nameOf(const QWidget* widget)
{
    if (!widget)
        return {};
    if (const QString name = widget->accessibleName().trimmed(); !name.isEmpty())
        return name;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        if (const QString text = strippedText(button->text()); !text.isEmpty())
            return text;
    if (const QString tip = widget->toolTip().trimmed(); !tip.isEmpty())
        return tip;
    if (const QString tip = widget->property(kTipProperty).toString().trimmed(); !tip.isEmpty())
        return tip;
    // A button that shows its text in a label of its own.
    QStringList texts;
    for (const QWidget* child : widget->findChildren<QWidget*>()) {
        // Tests visibility relative to `widget`, so labels hidden on purpose are skipped while
        // those of a widget that isn't shown yet still count.
        if (!child->isVisibleTo(widget))
            continue;
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(child))
            text = label->text();
        else if (const auto* own = qobject_cast<const TolvaLabel*>(child))
            text = own->text();
        if (!text.trimmed().isEmpty())
            texts << text.trimmed();
    }
    // Several labels are read as one name, "Save" and "Draft" as "Save Draft". Without any text
    // the name is empty.
    return texts.join(u' ');
}

} // namespace controlaccessibility
