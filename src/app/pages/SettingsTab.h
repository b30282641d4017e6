#pragma once

#include "app/pages/PageTab.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

/// The settings tabs, in their fixed order (the order of the tab column).
enum class SettingsTab {
    application,
    notifications,
    calendars,
    avoidOverlap,
    calendarSharing,
    archive,
    account,
    updates,
    experimental,
};

/// The tab's raw value: its case name ("avoidOverlap").
QString rawValue(SettingsTab tab);
/// Exactly one of the nine raw values (case-sensitive); nothing for any other text.
std::optional<SettingsTab> settingsTabFromRawValue(QStringView text);
/// The label of the tab: a few have their own, the rest are the raw value
/// with its first letter in capitals.
QString title(SettingsTab tab);
/// Tabs of one group stand together; a hairline parts two groups.
int group(SettingsTab tab);
/// All nine, in order.
QList<SettingsTab> allSettingsTabs();
/// The settings tabs as a tab set, in that order.
PageTabSet settingsTabs();

/// The selected settings tab, one for the whole run, so any screen can choose
/// the tab the settings open on. Not kept between runs.
class SettingsPage : public QObject {
    Q_OBJECT

public:
    static SettingsPage& shared();
    SettingsTab tab() const { return m_tab; }
    void setTab(SettingsTab tab);

Q_SIGNALS:
    void tabChanged();

private:
    SettingsPage() = default;
    SettingsTab m_tab = SettingsTab::application;
};
