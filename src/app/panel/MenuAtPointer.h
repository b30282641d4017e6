#pragma once

// Pops up a menu of titled, checkable actions at the pointer; the calendars
// hidden from the sidebar follow under their own "Hidden" header.

#include <QAction>
#include <QList>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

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

struct Entry {
    QString title;
    bool on = false;
    std::function<void()> action;
};

/// Builds the menu (deleted once closed) without showing it.
QMenu* build(const QList<Entry>& items, const QList<Entry>& hidden = {}, QWidget* parent = nullptr);
/// Builds the menu and pops it up at the pointer; returns at once.
QMenu* show(const QList<Entry>& items, const QList<Entry>& hidden = {}, QWidget* parent = nullptr);

} // namespace MenuAtPointer
