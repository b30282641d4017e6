#pragma once

// The context-menu entries of a sidebar row that stands for a workspace
// resource: rename, copy its sharing code, copy an invite link, open its
// members, show or hide its availability. The first four are offered only
// to those who may edit the resource.

#include "records/Workspace.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class CalendarModel;
class QMenu;

class ResourceMenuItems {
public:
    /// `shown`: whether the resource's availability is shown now; `rename`
    /// starts renaming the row in place.
    ResourceMenuItems(CalendarModel& model, Resource resource, bool shown, std::function<void()> rename);

    /// Adds the entries to `menu`, in order, without separators.
    void fill(QMenu* menu) const;
    /// The entries' titles for a resource, in order.
    static QStringList titles(const Resource& resource, bool shown);

    /// The toast shown once an invite link is on the clipboard.
    static QString inviteToast() { return QStringLiteral("Invite Link Copied"); }

private:
    QPointer<CalendarModel> m_model;
    Resource m_resource;
    bool m_shown;
    std::function<void()> m_rename;
};
