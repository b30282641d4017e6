#include "ui/style/ColorScheme.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPalette>
#include <QPointer>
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
    const QVariant stored = value ? QVariant(*value) : QVariant();
    if (widget->property(name) == stored)
        return;
    widget->setProperty(name, stored);
    // Widgets that resolve their colours once (the canvas's layers, rows with
    // colours in style sheets) hear of the change as a palette change; the
    // rest just repaint. A widget may rebuild its children when told, so the
    // subtree is held weakly.
    QList<QPointer<QWidget>> subtree { widget };
    for (QWidget* child : widget->findChildren<QWidget*>())
        subtree.append(child);
    for (const QPointer<QWidget>& w : subtree) {
        if (!w)
            continue;
        QEvent change(QEvent::PaletteChange);
        QCoreApplication::sendEvent(w, &change);
        if (w)
            w->update();
    }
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
