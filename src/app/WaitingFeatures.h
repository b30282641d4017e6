#pragma once

#include <QStringList>

/// What the application already offers but whose feature is still to come,
/// listed once: the menu items whose target stays unset (they show disabled),
/// the key monitor's targets that stay unset (their keys do nothing), and the
/// hosts of "tolva" links that are dropped unread. An entry leaves its list in
/// the change that builds its feature and sets its target; everything else the
/// menus and keys offer has its target set when the application is made.
namespace waiting {

/// Menu items, by action name.
const QStringList& menuItems();
/// `KeyMonitor::Targets` members, by name.
const QStringList& keyTargets();
/// Hosts of "tolva" links.
const QStringList& linkHosts();

} // namespace waiting
