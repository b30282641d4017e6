#include "ui/style/ColorScheme.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char darkProperty[] = "tolvaDark";
constexpr char appDarkProperty[] = "tolvaAppDark";

QHash<const QWidget*, QPointer<QWidget>>& openers()
{
    static QHash<const QWidget*, QPointer<QWidget>> all;
    return all;
}

// The widget `widget` takes its scheme from: its parent, or for a window
// made without one, the window it was opened over.
const QWidget* above(const QWidget* widget)
{
    if (const QWidget* parent = widget->parentWidget())
        return parent;
    return ColorScheme::opener(widget);
}

std::optional<bool> inherited(const QWidget* widget, const char* name)
{
    // Openers could in principle point back down the chain; a bound ends the walk.
    int steps = 0;
    for (const QWidget* w = widget; w && steps < 256; w = above(w), ++steps) {
        const QVariant value = w->property(name);
        if (value.isValid())
            return value.toBool();
    }
    return std::nullopt;
}

void tellChange(QWidget* widget);

void store(QWidget* widget, const char* name, std::optional<bool> value)
{
    const QVariant stored = value ? QVariant(*value) : QVariant();
    if (widget->property(name) == stored)
        return;
    widget->setProperty(name, stored);
    tellChange(widget);
}

void tellChange(QWidget* widget)
{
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
    // Windows opened over this part of the tree follow it too.
    QList<QPointer<QWidget>> following;
    for (auto it = openers().cbegin(); it != openers().cend(); ++it)
        if (it.value() && (it.value() == widget || widget->isAncestorOf(it.value())))
            following.append(const_cast<QWidget*>(it.key()));
    for (const QPointer<QWidget>& window : following)
        if (window)
            tellChange(window);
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

void ColorScheme::setOpener(QWidget* window, QWidget* opener)
{
    if (!window || window == opener)
        return;
    if (!openers().contains(window))
        QObject::connect(window, &QObject::destroyed, [window] { openers().remove(window); });
    openers().insert(window, opener);
}

QWidget* ColorScheme::opener(const QWidget* window)
{
    return openers().value(window);
}

void ColorScheme::setAppDark(QWidget* widget, std::optional<bool> dark)
{
    store(widget, appDarkProperty, dark);
}
