// WorkspaceHeading: a workspace's sidebar heading, its menu, its rename and its delete question.
#include "app/sidebar/WorkspaceHeading.h"

#include "app/sidebar/RenameField.h"
#include "app/sidebar/SidebarIconButton.h"
#include "model/core/CalendarModel.h"
#include "model/preferences/PreferencesSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/list/ListHeadings.h"
#include "ui/list/ListKit.h"
#include "ui/style/ColorScheme.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// Kept on the left of the role tag: roleTag() sets the tag this far from the label, and place()
// takes the same amount from the label's room.
constexpr double headingTagGap = 6;
constexpr double headingLabelBottom = 9;
constexpr double headingGearTrailing = 4;

} // namespace

// With all four flags false the menu holds the single entry "Hide". The other entries depend on
// the rights and on whether the view is editable, and the separators are added along with the
// groups they open, so none stands at the top or the end.
QList<WorkspaceHeading::Entry> WorkspaceHeading::menuEntries(bool editable, bool canEdit, bool isOwner, bool allHidden)
{
    QList<Entry> entries;
    if (editable)
        entries.append({ Item::setup, u"Setup"_s });
    if (canEdit) {
        entries.append({ Item::rename, u"Rename"_s });
        entries.append({ Item::copyInviteLink, u"Copy Invite Link"_s });
    }
    if (editable)
        entries.append({ Item::members, u"Members\u2026"_s });
    entries.append({ Item::toggleShown, allHidden ? u"Show"_s : u"Hide"_s });
    if (editable) {
        entries.append({ Item::separator, {} });
        if (canEdit)
            entries.append({ Item::newResource, u"New Resource\u2026"_s });
        entries.append({ Item::newWorkspace, u"New Workspace\u2026"_s });
    }
    if (isOwner) {
        entries.append({ Item::separator, {} });
        entries.append({ Item::deleteWorkspace, u"Delete\u2026"_s });
    }
    return entries;
}

QString WorkspaceHeading::copiedToast()
{
    return u"Invite Link Copied"_s;
}

WorkspaceHeading::WorkspaceHeading(
    CalendarModel& model, const Workspace& workspace, double size, bool editable, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_workspace(workspace)
    , m_size(size)
    , m_editable(editable)
    , m_label(new SectionHeading(workspace.name, u"person.3.fill"_s, size, 0, this))
{
    setAttribute(Qt::WA_Hover);
    if (m_editable) {
        // The gear exists only in an editable heading, so m_gear may be null and the layout code
        // checks it. It reads m_workspace.id when clicked, and so follows setWorkspace().
        m_gear = new SidebarIconButton(
            Icon::gearFill(), size + 2, u"Setup"_s,
            [this] {
                if (m_model)
                    m_model->workspaces().openWorkspace(m_workspace.id);
            },
            this);
    }
    // The height is fixed from the hint once, after the gear exists, because the gear may be the
    // tallest part.
    setFixedHeight(sizeHint().height());
    refresh();
}

void WorkspaceHeading::setWorkspace(const Workspace& workspace)
{
    // An equal workspace is ignored, which spares a layout and a repaint. Otherwise place() runs
    // before update(), since the tag is painted beside the label's new geometry.
    if (workspace == m_workspace)
        return;
    m_workspace = workspace;
    m_label->setText(workspace.name);
    place();
    update();
}

void WorkspaceHeading::refresh()
{
    if (!m_model)
        return;
    const std::optional<WorkspaceStore::Editing> editing = m_model->workspaces().editing();
    const bool editingThis = editing && *editing == WorkspaceStore::Editing::workspace(m_workspace.id);
    // Only the gear depends on this state, so nothing is laid out unless this workspace's editing
    // began or ended.
    if (editingThis == m_editingThis)
        return;
    m_editingThis = editingThis;
    place();
}

bool WorkspaceHeading::gearShown() const
{
    // The gear stays up while this workspace is being edited, even without the pointer over the
    // heading, but renaming hides it because the field takes its room.
    return m_editable && !m_renaming && (m_hover || m_editingThis);
}

bool WorkspaceHeading::allHidden() const
{
    // Without resources there is nothing hidden, so the answer is false and the menu offers
    // "Hide".
    if (!m_model || m_workspace.resources.isEmpty())
        return false;
    const QSet<QString> hidden = m_model->preferences().hiddenStructures();
    // Hiding is recorded by structure id, so each resource is first turned into its structure. One
    // structure still shown settles it: with two of three hidden the menu says "Hide".
    for (const Resource& resource : m_workspace.resources)
        if (!hidden.contains(m_model->workspaces().structure(resource).id))
            return false;
    return true;
}

// ---- Menu ----

void WorkspaceHeading::fillMenu(QMenu* menu)
{
    QPointer<WorkspaceHeading> self(this);
    for (const Entry& entry : menuEntries(m_editable, m_workspace.canEdit(), m_workspace.isOwner(), allHidden())) {
        if (entry.item == Item::separator) {
            menu->addSeparator();
            continue;
        }
        const Item item = entry.item;
        // The action captures the item by value, as the entry belongs to a temporary list. The
        // guarded pointer covers a heading that is deleted while the menu is still open.
        QAction* action = menu->addAction(entry.title, menu, [self, item] {
            if (self)
                self->choose(item);
        });
        if (item == Item::deleteWorkspace)
            action->setData(u"destructive"_s);
    }
}

void WorkspaceHeading::choose(Item item)
{
    if (!m_model)
        return;
    // Copied up front, so the calls below do not rely on m_workspace staying unchanged while the
    // model reacts.
    const QString id = m_workspace.id;
    switch (item) {
    case Item::setup:
    case Item::members:
        m_model->workspaces().openWorkspace(id);
        break;
    case Item::rename:
        beginRename();
        break;
    case Item::copyInviteLink:
        copyInviteLink(m_model, id);
        break;
    case Item::toggleShown:
        m_model->workspaces().toggleShownWorkspace(id);
        break;
    case Item::newResource:
        m_model->workspaces().setFlow(WorkspaceStore::Flow::newResource(id));
        break;
    case Item::newWorkspace:
        m_model->workspaces().setFlow(WorkspaceStore::Flow::newWorkspace());
        break;
    case Item::deleteWorkspace:
        askDelete();
        break;
    // fillMenu() turns separators into plain menu separators without a callback; the case only
    // completes the switch.
    case Item::separator:
        break;
    }
}

QCoro::Task<void> WorkspaceHeading::copyInviteLink(QPointer<CalendarModel> model, QString workspaceId)
{
    if (!model)
        co_return;
    // A named local lives in the coroutine until it ends, so it is still there during the await
    // below, when a temporary would be gone. The model and the id are parameters by value for the
    // same reason, and the heading itself is not used.
    const std::optional<QString> noResource;
    QCoro::Task<std::optional<QString>> making = model->workspaces().inviteLink(workspaceId, noResource);
    const std::optional<QString> link = co_await std::move(making);
    // Copying says so: a link put on the clipboard without a word looked like nothing happened.
    if (link && model)
        model->copy(*link, copiedToast());
}

void WorkspaceHeading::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu must be on the heap and delete itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillMenu(menu);
    menu->popup(event->globalPos());
}

// ---- Rename ----

void WorkspaceHeading::beginRename()
{
    // Renaming again goes on with the field that is up.
    if (m_renaming && m_field) {
        m_field->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_renaming = true;
    // The field may report its end after the heading has gone, hence the guarded pointer in its
    // callback.
    QPointer<WorkspaceHeading> self(this);
    m_field = new RenameField(
        m_workspace.name, m_size,
        [self](bool commit) {
            if (!self)
                return;
            if (commit)
                self->finish();
            else
                self->cancelRename();
        },
        u"Name"_s, this);
    // The bold font is set before place(), which derives the field's height from the font's
    // metrics.
    QFont bold = m_field->font();
    bold.setBold(true);
    m_field->setFont(bold);
    place();
    m_field->show();
    update();
}

void WorkspaceHeading::finish()
{
    // Return ends renaming, and the focus loss that follows finds it ended.
    if (!m_renaming)
        return;
    // Cleared before the field is hidden, because hiding a focused field moves the focus and can
    // call back into finish() or cancelRename().
    m_renaming = false;
    const QString name = m_field ? m_field->text() : m_workspace.name;
    if (m_field) {
        m_field->hide();
        // The field's own callback leads here, so it is deleted later and not while its code is
        // still on the stack.
        m_field->deleteLater();
    }
    m_field = nullptr;
    place();
    update();
    // An unchanged name sends nothing to the model. The heading keeps showing the old name until
    // setWorkspace() brings the new one.
    if (name == m_workspace.name || !m_model)
        return;
    m_model->workspaces().renameWorkspace(m_workspace.id, name);
}

void WorkspaceHeading::cancelRename()
{
    if (!m_renaming)
        return;
    m_renaming = false;
    if (m_field) {
        m_field->hide();
        m_field->deleteLater();
    }
    m_field = nullptr;
    place();
    update();
}

// ---- Delete ----

void WorkspaceHeading::askDelete()
{
    askingDelete(m_model, m_workspace.id, m_workspace.name);
}

QCoro::Task<void> WorkspaceHeading::askingDelete(QPointer<CalendarModel> model, QString workspaceId, QString name)
{
    // The sidebar's own question: the settings page asks its own. Like every
    // deletion question it is asked even while edits are off; the server decides.
    if (!model || !model->questions())
        co_return;
    const QString title = u"Delete "_s + name;
    const std::optional<QString> none;
    // The order matters: the answer is compared with a button's index below, so 0 is Cancel, 1
    // keeps the calendars and 2 deletes them too.
    const QList<ModalButton> buttons { ModalButton(u"Cancel"_s, ModalButtonKind::secondary),
        ModalButton(u"Delete Workspace, Keep Calendars"_s, ModalButtonKind::secondary),
        ModalButton(u"Delete Workspace and Its Calendars"_s, ModalButtonKind::destructive) };
    Questions* questions = model->questions();
    QCoro::Task<std::optional<int>> asking = questions->ask(title, none, none, false, buttons);
    const std::optional<int> answer = co_await std::move(asking);
    // The model may have gone while the question was open, so the guarded pointer is checked again
    // after the wait.
    if (!model)
        co_return;
    // No answer matches neither number, so a dismissed question ends like Cancel and deletes
    // nothing.
    if (answer == 1)
        model->workspaces().deleteWorkspace(workspaceId, false);
    else if (answer == 2)
        model->workspaces().deleteWorkspace(workspaceId, true);
}

// ---- Layout and drawing ----

QFont WorkspaceHeading::tagFont() const
{
    QFont font = QApplication::font();
    // Two thirds of the heading's size, so 12 gives 8 pixels. The lower bound of 1 keeps the size
    // valid, as Qt wants a pixel size above zero.
    font.setPixelSize(qRound(std::max(1.0, m_size * 2 / 3)));
    font.setWeight(QFont::Normal);
    return font;
}

double WorkspaceHeading::labelHeight() const
{
    return m_label->sizeHint().height() + headingLabelBottom;
}

QSize WorkspaceHeading::sizeHint() const
{
    const double gear = m_gear ? m_gear->sizeHint().height() : 0;
    // The tallest of three needs wins and is rounded up, so neither the label with its space below
    // nor the gear is cut off.
    return { 200, int(std::ceil(std::max({ m_size + 9, labelHeight(), gear }))) };
}

QRectF WorkspaceHeading::roleTag() const
{
    // An empty rectangle means no tag. paintEvent() relies on this: a tag that is not empty
    // implies a role, which it then reads without a check.
    if (!m_workspace.role || m_renaming)
        return {};
    const QFontMetricsF metrics(tagFont());
    const QString text = memberRole::rawValue(*m_workspace.role);
    // The padding must match the insets in paintEvent(). Text of 30 by 11 makes a tag of 36 by 16,
    // and taking off 3, 2, 3 and 3 leaves 30 by 11 again.
    const QSizeF size(metrics.horizontalAdvance(text) + 6, metrics.height() + 5);
    const QRect label = m_label->geometry();
    // QRect::right() is the last pixel inside, hence the 1: a label at 0 with width 80 has right()
    // 79, so the tag starts at 86. The 0.5 likewise turns the middle pixel of an odd height into
    // the true middle.
    return { label.right() + 1 + headingTagGap, label.center().y() + 0.5 - size.height() / 2, size.width(),
        size.height() };
}

void WorkspaceHeading::place()
{
    const double top = (height() - labelHeight()) / 2;
    // The gear's room is kept free even while it is hidden, so hovering does not change the
    // label's width or move the tag.
    const double gearRoom = m_gear ? m_gear->width() + headingGearTrailing : 0;
    // Only the tag's width is used here. Its position still follows the label's old geometry,
    // which is set a few lines below.
    const QRectF tag = roleTag();
    const double tagRoom = m_workspace.role ? tag.width() + headingTagGap : 0;
    // The label takes its natural width unless the room is smaller. At width 200, with 18 for the
    // gear and 46 for the tag, at most 136 remain; in a very narrow view it stops at 0.
    const int labelWidth
        = int(std::max(0.0, std::min(double(m_label->sizeHint().width()), width() - gearRoom - tagRoom)));
    m_label->setGeometry(0, int(std::round(top)), labelWidth, m_label->sizeHint().height());
    m_label->setVisible(!m_renaming);
    if (m_gear) {
        m_gear->move(
            int(width() - headingGearTrailing - m_gear->width()), int(std::round((height() - m_gear->height()) / 2.0)));
        m_gear->setVisible(gearShown());
    }
    if (m_field) {
        const double line = QFontMetricsF(m_field->font()).height() + 6;
        const double fieldHeight = std::min(double(height()), line);
        // The field runs from 7 to the gear's right margin, over the place of the hidden label,
        // tag and gear: at width 200 it is 189 wide.
        m_field->setGeometry(7, int(std::round((height() - fieldHeight) / 2)),
            std::max(0, width() - 7 - int(headingGearTrailing)), int(std::round(fieldHeight)));
    }
}

void WorkspaceHeading::resizeEvent(QResizeEvent*)
{
    place();
}

void WorkspaceHeading::paintEvent(QPaintEvent*)
{
    const QRectF tag = roleTag();
    if (tag.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    painter.setPen(QPen(listInk(dark, 0.13), 1));
    painter.setBrush(Qt::NoBrush);
    // Moving the edges in by half a pixel centres the line of width 1 on the pixels, so it is
    // drawn sharp and stays inside the tag.
    painter.drawRoundedRect(tag.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.setFont(tagFont());
    painter.setPen(listInk(dark, 0.75));
    // 3 points at the sides, 2 above and 3 below the text.
    painter.drawText(
        tag.adjusted(3, 2, -3, -3), Qt::AlignCenter | Qt::TextSingleLine, memberRole::rawValue(*m_workspace.role));
}

void WorkspaceHeading::enterEvent(QEnterEvent*)
{
    // gearShown() reads this flag, and place() is what applies it to the gear, so the two lines
    // belong together here and in leaveEvent().
    m_hover = true;
    place();
}

void WorkspaceHeading::leaveEvent(QEvent*)
{
    m_hover = false;
    place();
}
