/*
 * Stores the editor flags as dynamic properties on widgets and reads them by walking up the
 * parents. A change of the inline flag is announced to the whole subtree; a change of the live
 * flag is not, so its readers have to ask each time.
 */
#include "ui/controls/SettingsEditor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char liveProperty[] = "tolvaSeLive";
constexpr char inlineProperty[] = "tolvaSeInline";

bool inheritedFlag(const QWidget* widget, const char* property)
{
    // The first widget with the property set decides, even with false: a child set to false under
    // a parent set to true reads false.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(property);
        if (value.isValid())
            return value.toBool();
    }
    return false;
}

} // namespace

bool SettingsEditor::seLive(const QWidget* widget)
{
    return inheritedFlag(widget, liveProperty);
}

void SettingsEditor::setSeLive(QWidget* widget, bool live)
{
    widget->setProperty(liveProperty, live);
}

bool SettingsEditor::seInline(const QWidget* widget)
{
    return inheritedFlag(widget, inlineProperty);
}

void SettingsEditor::setSeInline(QWidget* widget, bool inlined)
{
    widget->setProperty(inlineProperty, inlined);
    // Sections and cards below lay themselves out again in the new form.
    QEvent change(inlineChanged());
    QCoreApplication::sendEvent(widget, &change);
    for (QWidget* child : widget->findChildren<QWidget*>())
        QCoreApplication::sendEvent(child, &change);
}

QEvent::Type SettingsEditor::inlineChanged()
{
    // Registered once, on first use, so senders and receivers compare the same type.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}
