#include "app/window/ViewEnvironment.h"

#include "model/core/CalendarModel.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char modelProperty[] = "tolvaModel";

} // namespace

CalendarModel* ViewEnvironment::model(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(modelProperty);
        if (value.isValid())
            return qobject_cast<CalendarModel*>(value.value<QPointer<QObject>>().data());
    }
    return nullptr;
}

void ViewEnvironment::setModel(QWidget* widget, CalendarModel* model)
{
    // A guarded pointer: a model that goes away before the views reads as none.
    widget->setProperty(modelProperty, model ? QVariant::fromValue(QPointer<QObject>(model)) : QVariant());
}
