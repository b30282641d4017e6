#include "ui/controls/SettingsEditor.h"

#include <QVariant>
#include <QWidget>

namespace {

constexpr char liveProperty[] = "tolvaSeLive";

} // namespace

bool SettingsEditor::seLive(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(liveProperty);
        if (value.isValid())
            return value.toBool();
    }
    return false;
}

void SettingsEditor::setSeLive(QWidget* widget, bool live)
{
    widget->setProperty(liveProperty, live);
}
