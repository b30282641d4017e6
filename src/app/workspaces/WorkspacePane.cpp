/*
 * Builds a workspace's settings page and keeps it in step with the model. Edits take a round trip:
 * a widget's signal becomes an Edit, patch() puts it into the settings draft, and the model's
 * notification brings follow() back to redraw from the stored workspace with the draft applied.
 * m_workspace holds that drafted copy, and the show methods and canEdit() read from it, so it is
 * replaced before anything is redrawn.
 */
#include "app/workspaces/WorkspacePane.h"

#include "app/pages/SavedEditorScroll.h"
#include "app/workspaces/FormText.h"
#include "app/workspaces/MembersList.h"
#include "app/workspaces/PaneParts.h"
#include "app/workspaces/ResourceItem.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/EditorCard.h"
#include "ui/controls/EditorHeader.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/TolvaArea.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaSwatches.h"
#include "ui/controls/TolvaValueField.h"

#include <QJsonValue>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// ---- The draft's entries ----

std::optional<WorkspacePane::Edit> WorkspacePane::edit(Row row, const QString& text)
{
    switch (row) {
    case Row::Name:
        return workspaces::requiredTextEdit(u"name"_s, text, &Workspace::name);
    case Row::Address:
        return workspaces::optionalTextEdit(u"address"_s, text, &Workspace::address);
    case Row::Description:
        return workspaces::optionalTextEdit(u"description"_s, text, &Workspace::description);
    // The sent value and the local copy differ on purpose. Typing "ab" puts "ab" into the changes,
    // while the copy gets "AB" and referencePrefixSet true. Clearing the field sets the flag to
    // false but leaves the copy's old prefix alone, so showWorkspace() then shows that prefix as
    // the placeholder of an empty field.
    case Row::ReferencePrefix: {
        // Sent as typed; the server keeps it in upper case, and so does the copy.
        Edit out;
        out.changes.insert(u"referencePrefix"_s, workspaces::formValueOrNull(text));
        out.apply = [text](Workspace& workspace) {
            workspace.referencePrefixSet = !text.isEmpty();
            if (!text.isEmpty())
                workspace.referencePrefix = text.toUpper();
        };
        return out;
    }
    case Row::AvailabilityCalendar:
        return workspaces::valueEdit(u"availabilityCalendarId"_s, text, &Workspace::availabilityCalendarId);
    case Row::BookingsCalendar:
        return workspaces::valueEdit(u"bookingsCalendarId"_s, text, &Workspace::bookingsCalendarId);
    }
    // Each Row value returns inside the switch; this is reached only by a value outside the enum.
    return std::nullopt;
}

WorkspacePane::Edit WorkspacePane::colourEdit(const std::optional<QString>& hex)
{
    return workspaces::colourEdit<Workspace>(hex);
}

// ---- The page ----

WorkspacePane::WorkspacePane(CalendarModel& model, const Workspace& workspace, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_workspace(workspace)
{
    setObjectName(u"workspacePane"_s);
    // The two arguments may be evaluated in either order, so makeCard() and makeBelow() must not
    // rely on widgets the other one creates. Both have run by the time follow() needs their
    // members.
    m_scroll = workspaces::draftScroll(model, makeCard(), makeBelow());
    auto* layout = workspaces::paneColumn(this, 0);
    layout->addWidget(m_scroll);
    using F = CalendarModel::Field;
    // Each field feeds a part of the page: the stored workspace, the draft laid over it, and the
    // calendars offered in the two dropdowns. Observing reports later changes, so the direct
    // follow() call below does the first fill.
    model.observe(this, { F::Workspaces, F::SettingsDraft, F::CalendarInfos }, [this] { follow(); });
    follow();
}

QWidget* WorkspacePane::makeCard()
{
    auto* card = new EditorCard(true);
    m_textRows = new QWidget;
    auto* rows = workspaces::paneColumn(m_textRows, 15);
    m_name = new TolvaValueField(QString(), QString());
    m_address = new TolvaValueField(QString(), QString());
    // The area may hand its text over while the page is being taken down:
    // it holds the model and the id, not the page.
    m_description = new TolvaArea(QString(), [model = m_model, id = m_workspace.id](const QString& text) {
        // edit() is static, which lets this run without the page. It does the same as patch(), but
        // through the captured model and id.
        const std::optional<Edit> description = edit(Row::Description, text);
        if (model && description)
            model->settingsDrafts().draftWorkspace(id, description->changes, description->apply);
    });
    m_prefix = new TolvaValueField(QString(), QString());
    rows->addWidget(new EditorRow(u"Name"_s, m_name));
    rows->addWidget(new EditorRow(u"Address"_s, m_address));
    rows->addWidget(new EditorRow(u"Description"_s, m_description));
    rows->addWidget(new EditorRow(u"Reference prefix"_s, m_prefix));
    // The description is not wired here, as its area takes a callback instead of sending this
    // signal.
    const auto saves = [this](TolvaValueField* field, Row row) {
        connect(field, &TolvaValueField::saved, this, [this, row](const QString& text) { patch(edit(row, text)); });
    };
    saves(m_name, Row::Name);
    saves(m_address, Row::Address);
    saves(m_prefix, Row::ReferencePrefix);
    card->addWidget(m_textRows);

    m_swatches = new TolvaSwatches;
    connect(m_swatches, &TolvaSwatches::picked, this,
        [this](const std::optional<QString>& hex) { patch(colourEdit(hex)); });
    card->addWidget(workspaces::colourSection(m_swatches));

    auto* calendars = new EditorSection(u"Calendars"_s);
    // Both start without options or selection; showWorkspace() fills them from the model's
    // calendars.
    m_availability = new TolvaOptionsDropdown({}, std::nullopt);
    m_bookings = new TolvaOptionsDropdown({}, std::nullopt);
    connect(m_availability, &TolvaOptionsDropdown::chosen, this,
        [this](const QString& id) { patch(edit(Row::AvailabilityCalendar, id)); });
    connect(m_bookings, &TolvaOptionsDropdown::chosen, this,
        [this](const QString& id) { patch(edit(Row::BookingsCalendar, id)); });
    calendars->addWidget(new EditorRow(u"Availability"_s, m_availability));
    calendars->addWidget(new EditorRow(u"Bookings"_s, m_bookings));
    card->addWidget(calendars);
    return card;
}

QWidget* WorkspacePane::makeBelow()
{
    auto* below = new QWidget;
    auto* column = workspaces::paneColumn(below, 0);
    auto* resources = new QWidget;
    m_resourceColumn = workspaces::paneColumn(resources, 8);
    m_resourceColumn->setContentsMargins(0, 40, 0, 0);
    m_newResource = new TolvaIconButton(u"plus"_s, u"New resource"_s);
    m_newResource->setObjectName(u"newResource"_s);
    // Only sets the flow in the store; WorkspaceFlows sees the change and opens the form. The id
    // is read at the time of the click.
    connect(m_newResource, &TolvaIconButton::clicked, this, [this] {
        if (m_model)
            m_model->workspaces().setFlow(WorkspaceStore::Flow::newResource(m_workspace.id));
    });
    m_resourcesHeader = new EditorHeader(u"Resources"_s, m_newResource);
    m_resourceColumn->addWidget(m_resourcesHeader);
    column->addWidget(resources);
    // An empty holder at first: showMembers() puts the list into its layout later.
    m_membersSlot = workspaces::membersSlot();
    column->addWidget(m_membersSlot);
    return below;
}

void WorkspacePane::follow()
{
    if (!m_model)
        return;
    // Looked up afresh by id, so the draft is applied to the current stored workspace and not on
    // top of an already drafted copy.
    const std::optional<Workspace> stored = m_model->workspaces().workspace(m_workspace.id);
    // With the workspace gone from the store, the page keeps showing its last state and touches no
    // widget.
    if (!stored)
        return;
    showWorkspace(m_model->settingsDrafts().drafted(*stored));
    m_scroll->setDirty(m_model->settingsDrafts().settingsDirty());
}

void WorkspacePane::showWorkspace(const Workspace& workspace)
{
    // Must come first: canEdit(), showResources() and showMembers() read m_workspace, not the
    // parameter, and would otherwise use the previous rights and lists.
    m_workspace = workspace;
    const bool editable = canEdit();
    m_textRows->setEnabled(editable);
    m_name->setValue(workspace.name);
    m_address->setValue(workspace.address.value_or(QString()));
    m_description->setValue(workspace.description.value_or(QString()));
    // A prefix the server made up is only the placeholder; a set one is the value.
    const QString prefix = workspace.referencePrefix.value_or(QString());
    // With prefix "AB" and the flag true, the field holds "AB"; with the flag false or absent, the
    // field is empty and "AB" appears only as its placeholder.
    m_prefix->setValue(workspace.referencePrefixSet.value_or(false) ? prefix : QString());
    m_prefix->editor()->setPlaceholderText(prefix);
    m_swatches->setSelected(workspace.color);
    m_swatches->setEnabled(editable);
    // Rebuilt on each pass, so a changed calendar list reaches both dropdowns; the selections are
    // then set again from the workspace.
    const QList<TolvaOptionsDropdown::Option> choices = m_model
        ? workspaces::calendarChoices(m_model->calendars().calendarInfos())
        : QList<TolvaOptionsDropdown::Option>();
    for (TolvaOptionsDropdown* dropdown : { m_availability, m_bookings })
        dropdown->setOptions(choices);
    m_availability->setSelected(workspace.availabilityCalendarId);
    m_bookings->setSelected(workspace.bookingsCalendarId);
    m_availability->setDisabled(!editable);
    m_bookings->setDisabled(!editable);
    m_newResource->setVisible(editable);
    showResources();
    showMembers();
}

// Changes no widget itself; the page shows the edit when the changed draft leads back to follow().
// An edit that edit() turned down, such as an empty name, stops here, and so does one made after
// the model is gone.
void WorkspacePane::patch(const std::optional<Edit>& edit)
{
    if (!edit || !m_model)
        return;
    m_model->settingsDrafts().draftWorkspace(m_workspace.id, edit->changes, edit->apply);
}

// Keeps the existing items as long as the ids match in number and order, since follow() runs on
// every change of the draft and rebuilding each time would replace widgets in use. Items for a, b
// stay when the resources are still a, b; with b, a or a, b, c the whole list is made anew.
void WorkspacePane::showResources()
{
    if (!m_model)
        return;
    const QList<Resource>& resources = m_workspace.resources;
    bool same = resources.size() == m_items.size();
    // The size comparison before the loop guards the index: with unequal sizes `same` is already
    // false and m_items is never read.
    for (qsizetype i = 0; same && i < resources.size(); ++i)
        same = m_items[i]->resource().id == resources[i].id;
    if (same) {
        // Only items whose resource differs are updated; the others are left untouched.
        for (qsizetype i = 0; i < resources.size(); ++i)
            if (!(m_items[i]->resource() == resources[i]))
                m_items[i]->setResource(resources[i]);
        return;
    }
    // Deleting a widget also takes it out of its layout, so the column keeps just its header and
    // the new items follow in resource order.
    for (ResourceItem* item : std::as_const(m_items))
        delete item;
    m_items.clear();
    for (const Resource& resource : resources) {
        auto* item = new ResourceItem(*m_model, resource);
        m_resourceColumn->addWidget(item);
        m_items.append(item);
    }
}

void WorkspacePane::showMembers()
{
    if (!m_model)
        return;
    // Made on the first pass, once m_workspace holds the drafted workspace and its rights. Later
    // passes reuse the same list and hand it both the workspace and the right to edit, as either
    // may have changed.
    if (!m_members) {
        m_members = new workspaces::MembersList(*m_model, m_workspace, std::nullopt, canEdit());
        m_membersSlot->layout()->addWidget(m_members);
        return;
    }
    m_members->setSubject(m_workspace, std::nullopt);
    m_members->setEditable(canEdit());
}
