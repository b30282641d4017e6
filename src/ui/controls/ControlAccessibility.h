#pragma once

#include <QString>

#include <functional>

class QAccessibleEvent;
class QWidget;

/// What a screen reader learns of the design system's custom-painted controls
/// (through `QAccessible`): their role, name, state and default action.
///
/// - The buttons (`TolvaAbstractButton`): a button, or a check box while
///   checkable; the name is the visible text, else the accessible name, the
///   tool tip or the hover tip (`setTip`); pressed, checked (also a painted
///   toggle's, from `setChecked`) and disabled states; "press" (or "toggle")
///   clicks it.
/// - `TolvaSegmented`: a group of radio buttons, one per segment, named by its
///   label, the selected one checked; "press" chooses it.
/// - `TolvaMinutesSlider`: a slider over its stops, its value the minutes.
/// - Any other painted widget that names its role with `setRole` (window
///   buttons, list rows, cells): that role, the name as for buttons, checked
///   and selected from `setChecked`/`setSelected`, and "press" clicks its
///   middle (or calls its invokable `accessiblePress()` when it has one).
///
/// - A widget that paints items of its own (`AccessibleItems`): its items as
///   children, each with its role, name, frame, state and press.
///
/// The factory is installed the first time a control asks for it.
namespace controlaccessibility {

/// Installs the factory once (the controls call it when made).
void ensureInstalled();

/// The hover tip of a widget, for its name when it shows no text.
void setTip(QWidget* widget, const QString& tip);
/// Gives a painted widget an accessible role (`QAccessible::Role`), before
/// anything asks for its interface.
void setRole(QWidget* widget, int role);
/// A painted widget's checked or selected state as the reader hears it; a
/// change is told to the reader as it happens.
void setChecked(QWidget* widget, bool checked);
void setSelected(QWidget* widget, bool selected);
/// Names a row's field by the row's label: the field and every text field,
/// button or painted control inside it that has no name of its own.
void labelWithin(QWidget* field, const QString& label);
/// The name a reader gives the widget: its accessible name, else text, tool tip or hover tip.
QString nameOf(const QWidget* widget);

/// Tells the reader (when one listens) of a change the controls make.
void tell(QAccessibleEvent* event);
/// Where every event `tell` passes on is also seen, whether or not a reader
/// listens (tests; nullptr: nowhere).
void setEventSinkForTesting(std::function<void(QAccessibleEvent*)> sink);

} // namespace controlaccessibility
