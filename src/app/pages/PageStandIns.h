#pragma once

// Stand-ins for the views and values the full-screen pages show but other
// parts of the application build: the workspace and resource panes. Each has
// the name and shape its owner gives it, so the real one replaces it without
// touching the pages.

#include "app/pages/PageTab.h"
#include "app/pages/SettingsTab.h"
#include "app/pages/SettingsTabs.h"

#include <QObject>
#include <QWidget>

#include <functional>
#include <optional>

class CalendarModel;

/// A plain stand-in pane: a title and a line saying what will be there.
class PagePlaceholder : public QWidget {
    Q_OBJECT

public:
    PagePlaceholder(const QString& title, const QString& note, QWidget* parent = nullptr);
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
