#pragma once

#include <QAction>

#include <functional>

/// The menu that pops up at the mouse pointer.
namespace MenuAtPointer {

/// One entry of the menu: runs its own function when chosen, nothing until
/// one is given.
class Item : public QAction {
    Q_OBJECT

public:
    explicit Item(const QString& title, QObject* parent = nullptr);

    void setRun(std::function<void()> run);
    /// Runs the item's function.
    void fire();

private:
    std::function<void()> m_run = [] {};
};

} // namespace MenuAtPointer
