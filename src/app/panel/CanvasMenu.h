#pragma once

#include "canvas/CanvasHit.h"

#include <QDateTime>
#include <QList>
#include <QMenu>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class CalendarModel;

/// One entry of the canvas's context menu, as data: the model never makes a
/// menu, so the entries are worked out here and one builder makes the QMenu.
struct MenuEntry {
    enum class Kind { Action, Separator, Section };
    Kind kind = Kind::Action;
    QString title;
    /// One letter shown with Ctrl; empty for none.
    QString key;
    /// Set for an item with a check mark state.
    std::optional<bool> checked;
    std::function<void()> run;

    static MenuEntry action(
        QString title, std::function<void()> run, QString key = {}, std::optional<bool> checked = std::nullopt);
    static MenuEntry separator();
    static MenuEntry section(QString title);
};

/// The calendar canvas's context menu: for each kind of hit, the items in
/// order, each calling a model operation when chosen. Built anew for every
/// click from the model's state of that moment; every action holds the model
/// weakly and does nothing once it is gone.
namespace CanvasMenu {

/// The entries for `hit`; empty when there is nothing to offer. Changes
/// nothing except, for a poll time, which poll times are selected.
QList<MenuEntry> entries(CalendarModel& model, const CanvasHit& hit);
/// The menu of `entries`, or none when they hold no item.
std::unique_ptr<QMenu> build(const QList<MenuEntry>& entries);
/// `build(entries(model, hit))`.
std::unique_ptr<QMenu> menu(CalendarModel& model, const CanvasHit& hit);

/// The start offered for a right click at `minute` of the shown day `day`:
/// half an hour earlier, to the nearest quarter hour, from 00:00 to 23:00.
QDateTime emptyStart(const CalendarModel& model, int day, double minute);
/// The address of a poll's administration page when it is safe to hand to
/// the desktop: https, or http to a loopback host.
std::optional<QUrl> adminPage(const std::optional<QString>& hostUrl);
/// The plain text copied for one event: its title, then its day and times.
QString eventText(const CalendarEvent& event);

} // namespace CanvasMenu
