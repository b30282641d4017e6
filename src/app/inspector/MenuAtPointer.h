#pragma once

// Pops up a menu of titled, checkable actions at the pointer; the calendars
// hidden from the sidebar follow under their own "Hidden" header.

#include <QList>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace MenuAtPointer {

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
