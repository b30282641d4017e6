#pragma once

#include "records/Member.h"

#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class TolvaLabel;

namespace workspaces {

class FlowRow;

/// What one member may do. Editable: a wrapping row of six checkboxes, one
/// per permission in their fixed order, each on exactly when the member
/// holds it; a click calls `set` with the permission and the opposite of the
/// shown state, and the box keeps showing the member's state until it is
/// handed a changed member. Not editable: one line naming the granted
/// permissions in their fixed order, joined by ", " (empty for none). The
/// member's role neither implies nor hides a permission.
class PermissionsList : public QWidget {
    Q_OBJECT

public:
    using Set = std::function<void(MemberPermission, bool)>;

    PermissionsList(const Member& member, bool editable, Set set, QWidget* parent = nullptr);

    /// The titles of `permissions` in the fixed order, joined by ", ".
    static QString grantedText(const std::optional<QList<MemberPermission>>& permissions);

    const Member& member() const { return m_member; }
    /// Shows another member's (or the same member's changed) permissions.
    void setMember(const Member& member);
    bool editable() const { return m_editable; }

    /// The checkboxes in permission order; empty when not editable.
    const QList<QCheckBox*>& boxes() const { return m_boxes; }
    /// The line of text; none when editable.
    TolvaLabel* text() const { return m_text; }
    FlowRow* row() const { return m_row; }

private:
    void refresh();

    Member m_member;
    bool m_editable;
    Set m_set;
    FlowRow* m_row = nullptr;
    QList<QCheckBox*> m_boxes;
    TolvaLabel* m_text = nullptr;
};

} // namespace workspaces
