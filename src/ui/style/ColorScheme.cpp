#include "ui/style/ColorScheme.h"

#include <QApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char darkProperty[] = "tolvaDark";
constexpr char appDarkProperty[] = "tolvaAppDark";

std::optional<bool> inherited(const QWidget* widget, const char* name)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(name);
        if (value.isValid())
            return value.toBool();
    }
    return std::nullopt;
}

void store(QWidget* widget, const char* name, std::optional<bool> value)
{
    widget->setProperty(name, value ? QVariant(*value) : QVariant());
    // Children paint inside their parent's area, so this repaints the subtree.
    widget->update();
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->update();
}

} // namespace

bool ColorScheme::isDark(const QWidget* widget)
{
    if (const std::optional<bool> dark = inherited(widget, darkProperty))
        return *dark;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void ColorScheme::setDark(QWidget* widget, std::optional<bool> dark)
{
    store(widget, darkProperty, dark);
}

std::optional<bool> ColorScheme::appDark(const QWidget* widget)
{
    return inherited(widget, appDarkProperty);
}

void ColorScheme::setAppDark(QWidget* widget, std::optional<bool> dark)
{
    store(widget, appDarkProperty, dark);
}
