/*
 * Runs a replaceable callback whenever its menu action is triggered.
 */
#include "app/inspector/MenuAtPointer.h"

namespace MenuAtPointer {

Item::Item(const QString& title, QObject* parent)
    : QAction(title, parent)
{
    connect(this, &QAction::triggered, this, &Item::fire);
}

void Item::setRun(std::function<void()> run)
{
    // Calling an empty `std::function` throws, so an empty `run` becomes a function that does
    // nothing.
    m_run = run ? std::move(run) : [] {};
}

void Item::fire()
{
    m_run();
}

} // namespace MenuAtPointer
