#pragma once

#include "records/Member.h"
#include "records/Workspace.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class CalendarModel;
class Questions;
class QVBoxLayout;
class TolvaButton;
class TolvaTextField;

namespace workspaces {

class RoleMenu;

/// The "Members" block of the workspace and resource settings panes: the
/// people of a workspace (no resource) or of one resource, each with role
/// and permissions, then the open invitations, all as the workspace store
/// holds them under the subject's membership key. The membership is loaded
/// when the block is shown and when it is given another subject; every
/// change goes through the model's member commands, which reload it, so the
/// rows change only with the store.
///
/// Editable, the block has the invite row (a field, the role of the next
/// invitation, "Invite"), and each own member row a role menu, a remove
/// button and permission checkboxes; each invitation a cancel button. In a
/// resource's list a member of the whole workspace is shown read-only.
///
/// Whatever hands out access asks first in the window's questions: a link
/// invitation (anyone holding the link joins), an invitation or a direct add
/// as owner or editor, making someone an owner, and removing a member. The
/// field empties only when the request goes ahead; a declined question
/// leaves it as typed and sends nothing.
class MembersList : public QWidget {
    Q_OBJECT

public:
    MembersList(CalendarModel& model, const Workspace& workspace, std::optional<Resource> resource, bool editable,
        QWidget* parent = nullptr);

    /// Shows another workspace or resource (or the same with new fields);
    /// the membership is loaded again when the key changes, and the invite
    /// row starts afresh (an empty field, the visitor role).
    void setSubject(const Workspace& workspace, std::optional<Resource> resource);
    void setEditable(bool editable);

    const QString& workspaceId() const { return m_workspace.id; }
    std::optional<QString> resourceId() const;
    bool editable() const { return m_editable; }
    /// `Membership::key` of the subject.
    QString key() const;
    /// Whether `member` belongs to the whole workspace while the list shows
    /// one resource: such a row is never editable here.
    bool inherited(const Member& member) const;

    /// The invite row's action (the button, Return in the field): an empty
    /// (or blank) field makes a link invitation and copies its link; a text
    /// with "@" invites that address; any other text adds that login as a
    /// member; each with the chosen role, after the question it needs.
    void invite();
    /// What the invite row's role menu picks.
    MemberRole role() const { return m_role; }
    void setRole(MemberRole role);
    QString email() const;
    void setEmail(const QString& email);

    /// The questions asked before a change (the model's, else the window modal).
    Questions* questions() const;

    // The parts, for the panes' tests.
    TolvaTextField* field() const { return m_field; }
    RoleMenu* roleMenu() const { return m_roleMenu; }
    TolvaButton* inviteButton() const { return m_inviteButton; }
    /// The member rows, then the invitation rows, in order.
    const QList<QWidget*>& memberRows() const { return m_memberRows; }
    const QList<QWidget*>& inviteRows() const { return m_inviteRows; }
    /// The membership the rows show (empty while none is held).
    const Membership& shown() const { return m_shown; }

Q_SIGNALS:
    /// An invite request has finished (sent or not), with the field's text
    /// it was made from (tests and the panes).
    void invited(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void storeChanged();
    void rebuild();
    QWidget* memberRow(const Member& member);
    QWidget* inviteRow(const Invite& invite);
    /// The role menu of a member row picked `role`.
    void changeRole(const Member& member, MemberRole role);
    void remove(const Member& member);
    /// "workspace" or "resource" and its name, for the questions.
    QString subjectName() const;

    QPointer<CalendarModel> m_model;
    Workspace m_workspace;
    std::optional<Resource> m_resource;
    bool m_editable;
    MemberRole m_role = MemberRole::Visitor;
    /// A question of the invite row is up: another press waits for it.
    bool m_asking = false;
    Membership m_shown;
    QVBoxLayout* m_column;
    QWidget* m_inviteRow = nullptr;
    TolvaTextField* m_field = nullptr;
    RoleMenu* m_roleMenu = nullptr;
    TolvaButton* m_inviteButton = nullptr;
    QList<QWidget*> m_memberRows;
    QList<QWidget*> m_inviteRows;
};

} // namespace workspaces
