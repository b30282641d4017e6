/*
 * Fills a QMenu from two lists of entries and can pop it up at the pointer. `show` is `build`
 * followed by the popup, and both hand back a menu that deletes itself on closing. `Item` is an
 * action with a replaceable function; `build` works with plain actions instead.
 */
#include "app/panel/MenuAtPointer.h"

#include <QCursor>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace MenuAtPointer {

Item::Item(const QString& title, QObject* parent)
    : QAction(title, parent)
{
    connect(this, &QAction::triggered, this, &Item::fire);
}

void Item::setRun(std::function<void()> run)
{
    // An empty function becomes one that does nothing, so `fire` can call `m_run` unchecked;
    // calling an empty std::function would throw.
    m_run = run ? std::move(run) : [] {};
}

void Item::fire()
{
    m_run();
}

} // namespace MenuAtPointer

QMenu* MenuAtPointer::build(const QList<Entry>& items, const QList<Entry>& hidden, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [menu](const Entry& entry) {
        QAction* action = menu->addAction(entry.title);
        action->setCheckable(entry.on);
        action->setChecked(entry.on);
        // The function is copied into the connection, so the lists may go once `build` returns.
        if (entry.action)
            QObject::connect(action, &QAction::triggered, menu, [run = entry.action] { run(); });
    };
    for (const Entry& entry : items)
        add(entry);
    if (!hidden.isEmpty()) {
        menu->addSeparator();
        menu->addSection(u"Hidden"_s);
        for (const Entry& entry : hidden)
            add(entry);
    }
    return menu;
}

QMenu* MenuAtPointer::show(const QList<Entry>& items, const QList<Entry>& hidden, QWidget* parent)
{
    QMenu* menu = build(items, hidden, parent);
    menu->popup(QCursor::pos());
    return menu;
}
