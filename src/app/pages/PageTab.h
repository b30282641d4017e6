#pragma once

#include <QList>
#include <QString>

#include <optional>

/// A set of page tabs as plain values: every tab in its fixed order, each with
/// the title shown for it and its group (neighbouring tabs of different
/// groups are set apart). The dashboard's and the settings' tabs both
/// describe themselves this way, so one strip and one menu serve both.
struct PageTabSet {
    struct Tab {
        QString title;
        int group = 0;
        friend bool operator==(const Tab&, const Tab&) = default;
    };
    QList<Tab> tabs;

    /// The index of the first tab of each new group, after the first tab.
    QList<int> groupStarts() const;
    friend bool operator==(const PageTabSet&, const PageTabSet&) = default;
};

/// The dashboard's tabs: its bookings and its links.
enum class DashboardTab { bookings, links };

QString toString(DashboardTab tab);
/// Exactly "bookings" or "links"; nothing for any other text.
std::optional<DashboardTab> dashboardTabFromString(QStringView text);
/// The raw value capitalised: "Bookings", "Links".
QString title(DashboardTab tab);
/// One group for both.
int group(DashboardTab tab);
/// Both, bookings first.
QList<DashboardTab> allDashboardTabs();
/// The dashboard's tabs as a tab set, in that order.
PageTabSet dashboardTabs();
