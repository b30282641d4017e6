#pragma once

// Stand-ins for the views and values the full-screen pages show but other
// parts of the application build: the settings tabs and their sheet, and
// the workspace and resource panes. Each has the name and shape its owner gives it, so
// the real one replaces it without touching the pages.

#include "app/pages/PageTab.h"

#include <QObject>
#include <QWidget>

#include <functional>
#include <optional>

class CalendarModel;

/// The settings tabs, in their fixed order.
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
/// The settings tabs as a tab set, in that order.
PageTabSet settingsTabs();

/// The selected settings tab, one for the whole run, so the chosen tab
/// outlives the page.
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

/// The vertical strip of a tab set: a 34-point row per tab, 13 more before a
/// tab of another group, a highlight behind the current one; a press picks.
class SettingsTabs : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 34;
    static constexpr int groupGap = 13;

    SettingsTabs(PageTabSet set, int current, QWidget* parent = nullptr);
    int current() const { return m_current; }
    void setCurrent(int current);
    /// The row of `index` in the strip's coordinates.
    QRect rowRect(int index) const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    PageTabSet m_set;
    int m_current;
};

/// A plain stand-in pane: a title and a line saying what will be there.
class PagePlaceholder : public QWidget {
    Q_OBJECT

public:
    PagePlaceholder(const QString& title, const QString& note, QWidget* parent = nullptr);
};

/// The settings of one tab.
class SettingsSheet : public PagePlaceholder {
    Q_OBJECT

public:
    explicit SettingsSheet(SettingsTab tab, QWidget* parent = nullptr);
};

/// A workspace as the pages read it.
struct PageWorkspace {
    QString id;
    QString name;
    bool isOwner = false;
};
/// A resource as the pages read it.
struct PageResource {
    QString id;
    QString workspaceId;
    QString name;
    bool canEdit = true;
};

namespace pagestandins {
/// The loaded workspace with `id`.
std::optional<PageWorkspace> workspace(CalendarModel& model, const QString& id);
/// The loaded resource with `id`.
std::optional<PageResource> resource(CalendarModel& model, const QString& id);
/// Asks whether to delete the workspace or the resource (nothing yet).
void askDeleteWorkspace(CalendarModel& model, const PageWorkspace& workspace);
void askDeleteResource(CalendarModel& model, const PageResource& resource);
/// Opens the workspace's page.
void openWorkspace(CalendarModel& model, const QString& id);
} // namespace pagestandins

/// The settings pane of one workspace.
class WorkspacePane : public PagePlaceholder {
    Q_OBJECT

public:
    explicit WorkspacePane(const PageWorkspace& workspace, QWidget* parent = nullptr);
};

/// The settings pane of one resource.
class ResourcePane : public PagePlaceholder {
    Q_OBJECT

public:
    explicit ResourcePane(const PageResource& resource, QWidget* parent = nullptr);
};
