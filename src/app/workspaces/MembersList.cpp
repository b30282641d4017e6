/*
 * Shows one subject's members and invitations as rows built from a copy of the store's membership,
 * and turns presses in those rows into model commands. Data comes in through storeChanged, which
 * compares the store's membership with the copy and rebuilds the rows only when they differ.
 * Requests go out with copied ids and guarded pointers, so each still names the subject it was
 * made for if the block has moved on meanwhile. Grants of wider access and removals pass through
 * membersListAsking first, whose callback sends the request.
 */
#include "app/workspaces/MembersList.h"

#include "app/modal/WindowModal.h"
#include "app/workspaces/CopyButton.h"
#include "app/workspaces/FormText.h"
#include "app/workspaces/PermissionsList.h"
#include "app/workspaces/RoleMenu.h"
#include "model/core/CalendarModel.h"
#include "model/core/ModelHosts.h"
#include "model/core/Tried.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/EditorHeader.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaListItemCard.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// A question before a change that hands out or takes away access.
struct MembersQuestion {
    QString title;
    QString message;
    QString action;
    bool destructive = false;
};

/// Asks `question` and, when its action button is pressed and `guard` still
/// stands, runs `then`. Cancel, a dismissal, no window to ask in or a change
/// of server while the question is up run nothing: `then` hears no.
QCoro::Task<void> membersListAsking(
    QPointer<QObject> guard, Questions* questions, MembersQuestion question, std::function<void(bool)> then)
{
    // Stays false when nothing could be asked, so the callback still runs and can reset what its
    // caller set before asking.
    bool yes = false;
    if (questions) {
        QList<ModalButton> buttons { ModalButton(u"Cancel"_s),
            ModalButton(question.action, question.destructive ? ModalButtonKind::destructive : ModalButtonKind::primary,
                true) };
        QCoro::Task<std::optional<std::optional<int>>> asking
            = unlessEnded(questions->ask(question.title, std::nullopt, question.message, false, buttons));
        const std::optional<std::optional<int>> answer = co_await std::move(asking);
        // The action is button 1, after Cancel at 0. An empty inner optional compares unequal to
        // 1, so an answer without a button counts as no.
        yes = answer && *answer == 1;
    }
    if (guard)
        then(yes);
}

/// Sends an invite request; a link's address goes on the clipboard.
QCoro::Task<void> membersListInviting(QPointer<CalendarModel> model, QString workspaceId,
    std::optional<QString> resourceId, QString text, MemberRole role, std::function<void()> done)
{
    if (model) {
        if (!text.isEmpty() && !text.contains(u'@')) {
            QCoro::Task<void> adding = model->workspaces().addMember(workspaceId, resourceId, text, role);
            co_await std::move(adding);
        } else {
            // Reached with an empty text or one holding an @. The empty text becomes an absent
            // email, which is what asks for a link.
            const std::optional<QString> email = text.isEmpty() ? std::nullopt : std::optional(text);
            QCoro::Task<std::optional<Invite>> inviting
                = model->workspaces().invite(workspaceId, resourceId, email, role);
            const std::optional<Invite> made = co_await std::move(inviting);
            // Only a link is copied. When the request brings back no invite, the clipboard keeps
            // what it had.
            if (text.isEmpty() && made)
                Pasteboard::copy(made->url);
        }
    }
    // Runs also when the model is gone or the request made nothing, so it reports that the attempt
    // is over, not that it succeeded.
    done();
}

// The arguments are taken by value because the coroutine can outlive the call that starts it;
// references to the list's fields could dangle once it is suspended.
QCoro::Task<void> membersListLoading(
    QPointer<CalendarModel> model, QString workspaceId, std::optional<QString> resourceId)
{
    if (model) {
        QCoro::Task<void> loading = model->workspaces().loadMembers(workspaceId, resourceId);
        co_await std::move(loading);
    }
}

TolvaLabel* membersListText(const QString& text, const QString& name, TolvaLabel::Ink ink, TolvaLabel::Lines lines)
{
    auto* label = new TolvaLabel(text, TolvaFont::listItem(), std::move(ink), lines);
    label->setObjectName(name);
    return label;
}

QColor membersListSecondary(const TolvaPalette& palette)
{
    return palette.listSecondary();
}

QColor membersListFaint(const TolvaPalette& palette)
{
    QColor ink = palette.listSecondary();
    // Scales the alpha the colour already has instead of replacing it: an alpha of 0.8 with an
    // opacity of 0.5 gives 0.4.
    ink.setAlphaF(ink.alphaF() * palette.listSecondaryOpacity());
    return ink;
}

/// The list-item card around a row, the row across its whole width (the
/// role part and the buttons sit at the right edge).
TolvaListItemCard* membersListCard(QWidget* content)
{
    TolvaListItemCard* card = tolvaListItem(content, false);
    // Only the vertical flag is set. A horizontal one beside it would shrink the row to its hinted
    // width instead of letting it fill the card.
    card->layout()->setAlignment(content, Qt::AlignVCenter);
    return card;
}

/// What an owner or an editor may do, for the questions that grant a role.
QString membersListRoleMessage(MemberRole role, const QString& subject)
{
    // Every role other than owner falls through to the editor's sentence, so a visitor must not be
    // passed here. invite asks this only for roles above visitor, and changeRole passes the owner
    // role.
    if (role == MemberRole::Owner)
        return u"An owner can change and delete %1, and its members and their roles."_s.arg(subject);
    return u"An editor can change %1."_s.arg(subject);
}

} // namespace

namespace workspaces {

MembersList::MembersList(
    CalendarModel& model, const Workspace& workspace, std::optional<Resource> resource, bool editable, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_workspace(workspace)
    , m_resource(std::move(resource))
    , m_editable(editable)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(u"members"_s);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_column->addWidget(new EditorHeader(u"Members"_s));

    m_inviteRow = new QWidget;
    m_inviteRow->setObjectName(u"inviteRow"_s);
    auto* row = new QHBoxLayout(m_inviteRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    m_field = new TolvaTextField(u"Email, or none for a link"_s);
    m_field->setObjectName(u"inviteField"_s);
    connect(m_field->editor(), &QLineEdit::returnPressed, this, &MembersList::invite);
    row->addWidget(m_field, 1);
    // A pick comes back through setRole, which updates m_role and the menu together, so the next
    // invitation carries the role on show.
    m_roleMenu = new RoleMenu(m_role, [this](MemberRole role) { setRole(role); });
    m_roleMenu->setObjectName(u"inviteRole"_s);
    row->addWidget(m_roleMenu);
    m_inviteButton = new TolvaButton(u"Invite"_s, TolvaButtonKind::secondary, true);
    m_inviteButton->setObjectName(u"inviteButton"_s);
    connect(m_inviteButton, &QAbstractButton::clicked, this, &MembersList::invite);
    row->addWidget(m_inviteButton);
    // In the block first: shown while it has no parent, the row would be a
    // window of its own for a moment and take the activation from the main one.
    m_column->addWidget(m_inviteRow);
    m_inviteRow->setVisible(m_editable);
    // The rows keep their own heights in a taller block.
    m_column->addStretch(1);

    model.observe(this, CalendarModel::Field::Workspaces, [this] { storeChanged(); });
    // Called once by hand, so that a membership the store already holds is shown without waiting
    // for its next change.
    storeChanged();
}

std::optional<QString> MembersList::resourceId() const
{
    return m_resource ? std::optional(m_resource->id) : std::nullopt;
}

QString MembersList::key() const
{
    return Membership::key(m_workspace.id, resourceId());
}

bool MembersList::inherited(const Member& member) const
{
    return m_resource && !member.resourceId;
}

void MembersList::setSubject(const Workspace& workspace, std::optional<Resource> resource)
{
    // Taken before the fields are overwritten, since key() is computed from them.
    const QString was = key();
    m_workspace = workspace;
    m_resource = std::move(resource);
    // The same subject with newer fields, such as a changed name, keeps its rows and the typed
    // text; the next question already uses the new name.
    if (key() == was)
        return;
    // What was typed and chosen for the last subject's next invitation is
    // not this one's.
    m_field->setText(QString());
    setRole(MemberRole::Visitor);
    // Which rows count as the workspace's depends on the subject too.
    m_shown = Membership();
    // Drops the last subject's rows at once. storeChanged alone would leave them standing when
    // nothing is held for the new key: the empty membership it finds equals the m_shown just
    // cleared, and it returns early.
    rebuild();
    storeChanged();
    // A hidden block leaves the loading to showEvent.
    if (isVisible())
        load();
}

void MembersList::setEditable(bool editable)
{
    if (editable == m_editable)
        return;
    m_editable = editable;
    m_inviteRow->setVisible(editable);
    // Role menus and the remove and cancel buttons exist only in rows built as editable, so the
    // rows are made anew although the membership is the same.
    rebuild();
}

void MembersList::setRole(MemberRole role)
{
    m_role = role;
    m_roleMenu->setRole(role);
}

QString MembersList::email() const
{
    return m_field->text();
}

void MembersList::setEmail(const QString& email)
{
    m_field->setText(email);
}

Questions* MembersList::questions() const
{
    // Asked under the server's scope shown now: a change of server takes the
    // question down and sends nothing after it.
    if (m_model && m_model->questions())
        return m_model->questions();
    return ServerScope::of(m_model).questionsOn(&WindowModal::shared());
}

QString MembersList::subjectName() const
{
    if (m_resource)
        return u"the resource \u201c%1\u201d"_s.arg(m_resource->name);
    return u"the workspace \u201c%1\u201d"_s.arg(m_workspace.name);
}

void MembersList::invite()
{
    // A press while the question is up is dropped, not queued.
    if (m_asking)
        return;
    // The text, role and subject are all read here, before anything is asked. They can change
    // while the question is up, and the request has to match what the question said. A field of
    // blanks only trims to empty and so asks for a link.
    const QString text = trimmedBlanks(email(), Blanks::Unicode);
    const MemberRole role = m_role;
    const QString workspaceId = m_workspace.id;
    const std::optional<QString> resourceId = this->resourceId();
    const QString subject = key();
    QPointer<MembersList> self(this);
    const auto send = [self, model = m_model, workspaceId, resourceId, subject, text, role] {
        // The field emptied is the one typed in, not another subject's.
        if (self && self->key() == subject)
            self->setEmail(QString());
        // The request can finish after the list is gone, hence the test before the signal. The
        // signal carries the trimmed text, not the field's raw content.
        membersListInviting(model, workspaceId, resourceId, text, role, [self, text] {
            if (self)
                Q_EMIT self->invited(text);
        });
    };

    // Anything that lets someone in without a name, or with more than a
    // visitor's reach, is confirmed first.
    std::optional<MembersQuestion> question;
    const QString roleTitle = memberRole::title(role);
    // The empty text is tested before the role, so a link is confirmed even for a visitor. A
    // visitor named by login or address leaves the question unset and is sent at once.
    if (text.isEmpty()) {
        question = MembersQuestion { u"Make an invite link?"_s,
            u"Anyone with the link joins as %1."_s.arg(memberRole::rawValue(role)), u"Make Link"_s };
    } else if (role != MemberRole::Visitor) {
        // The same test for an @ as in membersListInviting. The two must agree, or the question
        // would speak of an invitation while the request adds a member.
        const bool byEmail = text.contains(u'@');
        question = MembersQuestion {
            (byEmail ? u"Invite %1 as %2?"_s : u"Add %1 as %2?"_s).arg(text, roleTitle),
            membersListRoleMessage(role, subjectName()),
            byEmail ? u"Invite"_s : u"Add"_s,
        };
    }
    if (!question) {
        send();
        return;
    }
    // Set before asking, because a QCoro task starts running within the call. With no questions to
    // ask in, the callback has already cleared the flag by the time the call returns, and setting
    // it afterwards would block every later press.
    m_asking = true;
    membersListAsking(this, questions(), *question, [self, send, text](bool yes) {
        // self needs no test here: membersListAsking calls back only while its guard, this same
        // list, still stands.
        self->m_asking = false;
        if (yes)
            send();
        else
            Q_EMIT self->invited(text);
    });
}

void MembersList::changeRole(const Member& member, MemberRole role)
{
    const QString workspaceId = m_workspace.id;
    const std::optional<QString> resourceId = this->resourceId();
    QPointer<CalendarModel> model = m_model;
    // Every other role, a step down from owner included, is sent without a question.
    if (role != MemberRole::Owner) {
        if (model)
            model->workspaces().setRole(role, member, workspaceId, resourceId);
        return;
    }
    const MembersQuestion question { u"Make %1 an owner?"_s.arg(member.name),
        membersListRoleMessage(MemberRole::Owner, subjectName()), u"Make Owner"_s };
    // The member is captured by copy. The reference comes from the closure of the row's menu, and
    // a rebuild while the question is up deletes that row.
    membersListAsking(this, questions(), question, [model, role, member, workspaceId, resourceId](bool yes) {
        if (yes && model)
            model->workspaces().setRole(role, member, workspaceId, resourceId);
    });
}

void MembersList::remove(const Member& member)
{
    // The ids are fixed before asking, so a removal confirmed after setSubject still applies to
    // the subject named in the question. If the list itself is destroyed first, the callback does
    // not run and nobody is removed.
    const QString workspaceId = m_workspace.id;
    const std::optional<QString> resourceId = this->resourceId();
    QPointer<CalendarModel> model = m_model;
    const MembersQuestion question { u"Remove %1?"_s.arg(member.name), u"They lose access to %1."_s.arg(subjectName()),
        u"Remove"_s, true };
    membersListAsking(this, questions(), question, [model, member, workspaceId, resourceId](bool yes) {
        if (yes && model)
            model->workspaces().removeMember(member, workspaceId, resourceId);
    });
}

void MembersList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window coming back from the dock is not a new showing.
    if (!event->spontaneous())
        load();
}

void MembersList::load()
{
    // Starts the request and returns without waiting for it. The rows get the result through the
    // store and storeChanged, which reads only the present key, so a late answer for a former
    // subject does not show up here.
    membersListLoading(m_model, m_workspace.id, resourceId());
}

void MembersList::storeChanged()
{
    // Stays empty when the model is gone or holds nothing under the key, which clears any rows
    // still shown.
    Membership held;
    if (m_model) {
        const auto found = m_model->workspaces().members().constFind(key());
        if (found != m_model->workspaces().members().cend())
            held = *found;
    }
    // Other workspace news leaves the rows (and an open role menu) alone.
    if (held == m_shown)
        return;
    m_shown = std::move(held);
    rebuild();
}

void MembersList::rebuild()
{
    // Deleted at once rather than later: a destroyed widget leaves its layout immediately, and the
    // insertion index below is computed from the layout's count.
    for (QWidget* row : std::as_const(m_memberRows))
        delete row;
    for (QWidget* row : std::as_const(m_inviteRows))
        delete row;
    m_memberRows.clear();
    m_inviteRows.clear();
    // Before the closing stretch.
    int at = m_column->count() - 1;
    for (const Member& member : std::as_const(m_shown.members)) {
        QWidget* row = memberRow(member);
        // With the heading at 0, the invite row at 1 and the stretch at 2, the first row goes in
        // at 2 and pushes the stretch down. The invitations carry on from the same index, so they
        // follow the members in the store's order.
        m_column->insertWidget(at++, row);
        m_memberRows.append(row);
    }
    for (const Invite& invite : std::as_const(m_shown.invites)) {
        QWidget* row = inviteRow(invite);
        m_column->insertWidget(at++, row);
        m_inviteRows.append(row);
    }
}

QWidget* MembersList::memberRow(const Member& member)
{
    const bool fromWorkspace = inherited(member);
    // The commands of this row carry the shown resource's id, while an inherited role was given on
    // the workspace, so such a row gets no controls for them.
    const bool editable = m_editable && !fromWorkspace;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* name = membersListText(
        member.name, u"name"_s, [](const TolvaPalette& palette) { return palette.listItem(); },
        TolvaLabel::Lines::OneCut);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    line->addWidget(name);
    if (member.email) {
        auto* email = membersListText(*member.email, u"email"_s, membersListFaint, TolvaLabel::Lines::OneCut);
        // A long address gives way to the name and the role.
        email->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(email, 1);
    } else {
        // Without an email the stretch takes the free width in its place, so the role sits at the
        // right edge either way.
        line->addStretch(1);
    }
    if (fromWorkspace) {
        line->addWidget(membersListText(u"Workspace \u00b7 "_s + memberRole::title(member.role), u"roleText"_s,
            membersListSecondary, TolvaLabel::Lines::OneWhole));
    } else if (editable) {
        // The closure keeps its own copy of the member, because the reference points into m_shown,
        // which storeChanged replaces.
        auto* menu = new RoleMenu(member.role, [this, member](MemberRole role) { changeRole(member, role); });
        menu->setObjectName(u"role"_s);
        line->addWidget(menu);
        auto* remove = new TolvaIconButton(u"xmark"_s, u"Remove"_s);
        remove->setObjectName(u"remove"_s);
        // The method is called through this because the local button of the same name hides it.
        connect(remove, &QAbstractButton::clicked, this, [this, member] { this->remove(member); });
        line->addWidget(remove);
    } else {
        line->addWidget(membersListText(
            memberRole::title(member.role), u"roleText"_s, membersListSecondary, TolvaLabel::Lines::OneWhole));
    }
    column->addLayout(line);

    const QString workspaceId = m_workspace.id;
    const std::optional<QString> resourceId = this->resourceId();
    QPointer<CalendarModel> model = m_model;
    // Permission changes go straight to the model without a question. The ids are those of the
    // time the row was built, and they stay right because setSubject rebuilds the rows whenever
    // the key changes.
    column->addWidget(new PermissionsList(
        member, editable, [model, member, workspaceId, resourceId](MemberPermission permission, bool on) {
            if (model)
                model->workspaces().setPermission(permission, on, member, workspaceId, resourceId);
        }));

    TolvaListItemCard* card = membersListCard(content);
    card->setObjectName(u"member:"_s + member.id);
    return card;
}

QWidget* MembersList::inviteRow(const Invite& invite)
{
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    // The email wins over the name; an invitation with neither is labelled as a link.
    const QString label = invite.email ? *invite.email : invite.name ? *invite.name : u"Link"_s;
    auto* who = membersListText(label, u"label"_s, membersListSecondary, TolvaLabel::Lines::OneCut);
    who->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(who, 1);
    line->addWidget(membersListText(
        memberRole::title(invite.role), u"roleText"_s, membersListSecondary, TolvaLabel::Lines::OneWhole));
    // Copying is offered in a read-only list too; only cancelling depends on m_editable.
    line->addWidget(new CopyButton(invite.url));
    if (m_editable) {
        auto* cancel = new TolvaIconButton(u"xmark"_s, u"Cancel invite"_s);
        cancel->setObjectName(u"cancelInvite"_s);
        const QString workspaceId = m_workspace.id;
        const std::optional<QString> resourceId = this->resourceId();
        QPointer<CalendarModel> model = m_model;
        // Cancelling is sent without a question, unlike removing a member. The invitation is
        // copied, since the reference points into m_shown.
        connect(cancel, &QAbstractButton::clicked, this, [model, invite, workspaceId, resourceId] {
            if (model)
                model->workspaces().cancelInvite(invite, workspaceId, resourceId);
        });
        line->addWidget(cancel);
    }
    TolvaListItemCard* card = membersListCard(content);
    card->setObjectName(u"invite:"_s + invite.id);
    return card;
}

} // namespace workspaces
