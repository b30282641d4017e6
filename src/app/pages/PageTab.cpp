/*
 * Describes the dashboard's tabs as plain values, and finds where any tab set changes group.
 */
#include "app/pages/PageTab.h"

using namespace Qt::StringLiterals;

QList<int> PageTabSet::groupStarts() const
{
    QList<int> starts;
    // Only neighbours are compared: groups 0, 0, 1, 2 give 2 and 3, and a group that returns later
    // starts anew. Sets of no tab or one give an empty list.
    for (qsizetype i = 1; i < tabs.size(); ++i)
        if (tabs[i].group != tabs[i - 1].group)
            starts.append(int(i));
    return starts;
}

QString toString(DashboardTab tab)
{
    return tab == DashboardTab::links ? u"links"_s : u"bookings"_s;
}

std::optional<DashboardTab> dashboardTabFromString(QStringView text)
{
    if (text == u"bookings")
        return DashboardTab::bookings;
    if (text == u"links")
        return DashboardTab::links;
    return std::nullopt;
}

QString title(DashboardTab tab)
{
    // Each word's first letter upper-case, the rest lower-case.
    QString text = toString(tab);
    bool start = true;
    for (QChar& c : text) {
        // `start` is true at first and after each space, so "links" becomes "Links".
        c = start ? c.toUpper() : c.toLower();
        start = c.isSpace();
    }
    return text;
}

int group(DashboardTab)
{
    return 0;
}

QList<DashboardTab> allDashboardTabs()
{
    return { DashboardTab::bookings, DashboardTab::links };
}

PageTabSet dashboardTabs()
{
    PageTabSet set;
    for (DashboardTab tab : allDashboardTabs())
        set.tabs.append({ title(tab), group(tab) });
    return set;
}
