/*
 * Runs a stored function whenever the action is triggered, and does nothing when that function is
 * empty.
 */
#include "app/panel/ClosureMenuItem.h"

ClosureMenuItem::ClosureMenuItem(const QString& title, std::function<void()> run, QObject* parent)
    : QAction(title, parent)
    , m_run(std::move(run))
{
    connect(this, &QAction::triggered, this, &ClosureMenuItem::fire);
}

void ClosureMenuItem::fire()
{
    if (m_run)
        m_run();
}
