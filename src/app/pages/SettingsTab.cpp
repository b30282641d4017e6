/*
 * Gives the settings tabs their raw names, titles and groups, and keeps the current tab in one
 * shared object. Parsing and the tab set both walk allSettingsTabs(), so a tab absent from that
 * list can be neither read from text nor listed.
 */
#include "app/pages/SettingsTab.h"

using namespace Qt::StringLiterals;

QString rawValue(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::application:
        return u"application"_s;
    case SettingsTab::notifications:
        return u"notifications"_s;
    case SettingsTab::calendars:
        return u"calendars"_s;
    case SettingsTab::avoidOverlap:
        return u"avoidOverlap"_s;
    case SettingsTab::calendarSharing:
        return u"calendarSharing"_s;
    case SettingsTab::archive:
        return u"archive"_s;
    case SettingsTab::account:
        return u"account"_s;
    case SettingsTab::updates:
        return u"updates"_s;
    case SettingsTab::experimental:
        return u"experimental"_s;
    }
    return {};
}

std::optional<SettingsTab> settingsTabFromRawValue(QStringView text)
{
    // Matches exactly, case included: "avoidOverlap" is found, "avoidoverlap" is not.
    for (SettingsTab tab : allSettingsTabs())
        if (rawValue(tab) == text)
            return tab;
    return std::nullopt;
}

QString title(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::avoidOverlap:
        return u"Avoid Clashes"_s;
    case SettingsTab::calendarSharing:
        return u"Calendar Sharing"_s;
    case SettingsTab::account:
        return u"My Account"_s;
    case SettingsTab::experimental:
        return u"Experimental features"_s;
    default:
        break;
    }
    // One word each: capitalised, the rest of it lower case.
    const QString raw = rawValue(tab);
    // Turns "archive" into "Archive". A raw name of two words would lose its inner capital,
    // "calendarSharing" becoming "Calendarsharing", so those have their own cases above.
    return raw.left(1).toUpper() + raw.mid(1).toLower();
}

// Tabs of one group must stay neighbours in allSettingsTabs(). In the present order groupStarts()
// gives 2, 5, 6 and 7.
int group(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::application:
    case SettingsTab::notifications:
        return 0;
    case SettingsTab::calendars:
    case SettingsTab::avoidOverlap:
    case SettingsTab::calendarSharing:
        return 1;
    case SettingsTab::archive:
        return 2;
    case SettingsTab::account:
        return 3;
    case SettingsTab::updates:
    case SettingsTab::experimental:
        return 4;
    }
    return 0;
}

QList<SettingsTab> allSettingsTabs()
{
    return { SettingsTab::application, SettingsTab::notifications, SettingsTab::calendars, SettingsTab::avoidOverlap,
        SettingsTab::calendarSharing, SettingsTab::archive, SettingsTab::account, SettingsTab::updates,
        SettingsTab::experimental };
}

PageTabSet settingsTabs()
{
    PageTabSet set;
    for (SettingsTab tab : allSettingsTabs())
        set.tabs.append({ title(tab), group(tab) });
    return set;
}

SettingsPage& SettingsPage::shared()
{
    // Made on first use and never deleted, so the reference stays valid until the process ends.
    static SettingsPage* page = new SettingsPage;
    return *page;
}

void SettingsPage::setTab(SettingsTab tab)
{
    // Choosing the current tab again emits nothing, so a slot that sets the same tab back cannot
    // loop.
    if (m_tab == tab)
        return;
    m_tab = tab;
    // Emitted after the change, so slots already read the new tab.
    Q_EMIT tabChanged();
}
