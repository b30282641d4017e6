#pragma once

class CalendarModel;
class QWidget;

/// The model as an environment value of the widget tree: the window sets it
/// on its root, and the views below that read the model without being handed
/// it (grounds, hover tips) find it through the nearest ancestor.
class ViewEnvironment {
public:
    ViewEnvironment() = delete;

    /// The model set on `widget` or its nearest ancestor that has one; null when none.
    static CalendarModel* model(const QWidget* widget);
    /// Sets (or with null clears) the model for `widget` and everything below it.
    static void setModel(QWidget* widget, CalendarModel* model);
};
