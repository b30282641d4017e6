/*
 * Shows a resource's settings and turns edits into changes on the model. follow() runs at the
 * start and after each observed model change: it takes the stored resource, lays the unsaved draft
 * over it and hands the result to showResource(), which fills the controls. Text, colour, visitor
 * and public page edits go into the settings draft and wait for "Save", while the calendar
 * switches and the sharing code act on the model directly. The controls are therefore built empty
 * first and get their values only through follow().
 */
#include "app/workspaces/ResourcePane.h"

#include "app/pages/SavedEditorScroll.h"
#include "app/workspaces/BookingsList.h"
#include "app/workspaces/CopyButton.h"
#include "app/workspaces/FormText.h"
#include "app/workspaces/MembersList.h"
#include "app/workspaces/PaneParts.h"
#include "app/workspaces/RoleMenu.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/EditorCard.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/TolvaArea.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaSwatches.h"
#include "ui/controls/TolvaValueField.h"
#include "ui/fields/SwitchRow.h"
#include "ui/style/TolvaPalette.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// Empties a layout, deleting its widgets.
void resourcePaneClear(QLayout* layout)
{
    // takeAt() hands over the layout item but deletes neither it nor its widget, so both are
    // deleted here. An item without a widget gives null, which delete accepts. Nested layouts are
    // not descended into; the rows cleared with this hold widgets directly.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

/// A text on one line that gives up its middle, not its end, when it is too
/// long: a page's address keeps its host and its last part.
class ResourcePaneMiddleCut : public QWidget {
public:
    explicit ResourcePaneMiddleCut(const QString& text)
        : m_text(text)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    QString text() const { return m_text; }
    // Worked out from the current width at each call, so a resize needs no stored state to be
    // renewed.
    QString shownText() const { return fontMetrics().elidedText(m_text, Qt::ElideMiddle, width()); }
    QSize sizeHint() const override { return { fontMetrics().horizontalAdvance(m_text), fontMetrics().height() }; }
    // A minimum width of 0 lets the layout make the widget narrower than its text. With the full
    // text as minimum, a long address would push the whole page wider and never be cut.
    QSize minimumSizeHint() const override { return { 0, fontMetrics().height() }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(TolvaPalette::of(this).fieldText());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
    }

private:
    QString m_text;
};

} // namespace

// ---- The draft's entries ----

std::optional<ResourcePane::Edit> ResourcePane::edit(Row row, const QString& text)
{
    switch (row) {
    case Row::Name:
        return workspaces::requiredTextEdit(u"name"_s, text, &Resource::name);
    case Row::EventName:
        return workspaces::requiredTextEdit(u"eventName"_s, text, &Resource::eventName);
    case Row::Description:
        return workspaces::optionalTextEdit(u"description"_s, text, &Resource::description);
    }
    return std::nullopt;
}

ResourcePane::Edit ResourcePane::colourEdit(const std::optional<QString>& hex)
{
    return workspaces::colourEdit<Resource>(hex);
}

ResourcePane::Edit ResourcePane::visitorsSeeBookingsEdit(bool on)
{
    return workspaces::valueEdit(u"visitorsSeeBookings"_s, on, &Resource::visitorsSeeBookings);
}

ResourcePane::Edit ResourcePane::publicEdit(bool on)
{
    // An edit carries the same change twice: `changes` as the JSON fields to send and `apply` as
    // the function that makes it on a local Resource. Switching on gives {"public": {"on": true}}
    // together with a function that sets publicPage->on to true. The two must agree, or the page
    // would show something other than what is saved.
    Edit out;
    out.changes.insert(u"public"_s, QJsonObject { { u"on"_s, on } });
    out.apply = [on](Resource& resource) {
        // A resource without a public page stays without one; the switch is hidden for it as well.
        if (resource.publicPage)
            resource.publicPage->on = on;
    };
    return out;
}

// ---- The page ----

ResourcePane::ResourcePane(CalendarModel& model, const Resource& resource, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_resource(resource)
{
    setObjectName(u"resourcePane"_s);
    // C++ leaves open which of the two builders runs first, so neither may use widgets made by the
    // other. Both need m_model and m_resource, which are already set here.
    m_scroll = workspaces::draftScroll(model, makeCard(), makeBelow());
    workspaces::paneColumn(this, 0)->addWidget(m_scroll);
    using F = CalendarModel::Field;
    // More than the workspaces is observed because the page also shows draft values, the calendar
    // switches and the button for the resource's structure, which change on their own.
    model.observe(this, { F::Workspaces, F::SettingsDraft, F::HiddenStructures, F::RawStructures, F::Order },
        [this] { follow(); });
    follow();
}

QWidget* ResourcePane::makeCard()
{
    auto* card = new EditorCard(true);
    m_textRows = new QWidget;
    auto* rows = workspaces::paneColumn(m_textRows, 15);
    m_name = new TolvaValueField(QString(), QString());
    m_eventName = new TolvaValueField(QString(), QString());
    // The area may hand its text over while the page is being taken down:
    // it holds the model and the id, not the page.
    m_description = new TolvaArea(QString(), [model = m_model, id = m_resource.id](const QString& text) {
        // edit() is static, so it can be called here without the page.
        const std::optional<Edit> description = edit(Row::Description, text);
        if (model && description)
            model->settingsDrafts().draftResource(id, description->changes, description->apply);
    });
    rows->addWidget(new EditorRow(u"Name"_s, m_name));
    rows->addWidget(new EditorRow(u"Event name"_s, m_eventName));
    rows->addWidget(new EditorRow(u"Description"_s, m_description));
    connect(m_name, &TolvaValueField::saved, this, [this](const QString& text) { patch(edit(Row::Name, text)); });
    connect(
        m_eventName, &TolvaValueField::saved, this, [this](const QString& text) { patch(edit(Row::EventName, text)); });
    card->addWidget(m_textRows);

    // The user's own display of the resource: at once, for any role.
    auto* calendar = new EditorSection(u"Calendar"_s);
    m_shown = new SwitchRow(u"Show on my calendar"_s, false, false, std::nullopt);
    m_bookingsShown = new SwitchRow(u"Show bookings on my calendar"_s, false, false, std::nullopt);
    // The signal's value is not used: the model flips its own state, and showResource() sets the
    // switch from it afterwards.
    connect(m_shown, &SwitchRow::changed, this, [this] {
        if (m_model)
            m_model->workspaces().toggleShownResource(m_resource.id);
    });
    connect(m_bookingsShown, &SwitchRow::changed, this, [this] {
        if (m_model)
            m_model->workspaces().toggleBookings(m_resource.id);
    });
    m_slots = new TolvaButton(u"Bookable slots and polls"_s, TolvaButtonKind::secondary, true, false);
    connect(m_slots, &TolvaButton::clicked, this, [this] {
        // Looked up at the click, not when the button is made, as the structure may have appeared,
        // gone or been replaced since.
        const std::optional<QString> structure = ownStructure();
        if (!m_model || !structure)
            return;
        // The page goes only once an unsaved draft is answered for.
        QPointer<CalendarModel> model = m_model;
        // The callback may run later, after the page and its members are gone, so it takes a
        // guarded model pointer and a copy of the id and does not capture the page.
        m_model->editState().leaveEditor(std::nullopt, [model, id = *structure] {
            if (!model)
                return;
            // Editing is ended before the structure is opened, so that the settings page is no
            // longer the current one when navigation moves on.
            model->workspaces().setEditing(std::nullopt);
            model->navigation().openStructure(id);
        });
    });
    calendar->addWidget(m_shown);
    calendar->addWidget(m_bookingsShown);
    auto* slotsLine = new QWidget;
    auto* slotsRow = new QHBoxLayout(slotsLine);
    slotsRow->setContentsMargins(0, 0, 0, 0);
    slotsRow->addWidget(m_slots);
    slotsRow->addStretch(1);
    calendar->addWidget(slotsLine);
    card->addWidget(calendar);

    m_swatches = new TolvaSwatches;
    connect(m_swatches, &TolvaSwatches::picked, this,
        [this](const std::optional<QString>& hex) { patch(colourEdit(hex)); });
    card->addWidget(workspaces::colourSection(m_swatches));

    card->addWidget(makeSharing());
    return card;
}

QWidget* ResourcePane::makeSharing()
{
    m_sharing = new EditorSection(u"Sharing"_s);
    m_visitors = new SwitchRow(u"Visitors see bookings"_s, true, false, std::nullopt);
    connect(m_visitors, &SwitchRow::changed, this, [this](bool on) { patch(visitorsSeeBookingsEdit(on)); });
    // The sharing code is no field of the draft: it changes on the server at once.
    m_code = new SwitchRow(u"Sharing code"_s, false, false, std::nullopt);
    // A code switched on here starts with the Visitor role. The last argument is true only for the
    // "New code" button, which asks for a fresh code.
    connect(m_code, &SwitchRow::changed, this, [this](bool on) {
        if (m_model)
            m_model->workspaces().setShareCode(m_resource.id, on, MemberRole::Visitor, false);
    });
    // This line and the one for the address stay empty here; showCodeLine() and showUrlLine() fill
    // them once there is something to show.
    m_codeLine = new QWidget;
    m_codeLine->setObjectName(u"codeLine"_s);
    m_codeLineRow = new QHBoxLayout(m_codeLine);
    m_codeLineRow->setContentsMargins(0, 0, 0, 0);
    m_codeLineRow->setSpacing(7);
    m_public = new SwitchRow(u"Public booking page"_s, false, false, std::nullopt);
    connect(m_public, &SwitchRow::changed, this, [this](bool on) { patch(publicEdit(on)); });
    m_urlLine = new QWidget;
    m_urlLine->setObjectName(u"urlLine"_s);
    m_urlLineRow = new QHBoxLayout(m_urlLine);
    m_urlLineRow->setContentsMargins(0, 0, 0, 0);
    m_urlLineRow->setSpacing(7);
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (QWidget* part : { static_cast<QWidget*>(m_visitors), static_cast<QWidget*>(m_code), m_codeLine,
             static_cast<QWidget*>(m_public), m_urlLine })
        m_sharing->addWidget(part);
    return m_sharing;
}

QWidget* ResourcePane::makeBelow()
{
    auto* below = new QWidget;
    auto* column = workspaces::paneColumn(below, 0);
    auto* bookings = new QWidget;
    workspaces::paneColumn(bookings, 0)->setContentsMargins(0, 40, 0, 0);
    m_bookingsList = new workspaces::BookingsList(*m_model, m_resource);
    bookings->layout()->addWidget(m_bookingsList);
    column->addWidget(bookings);
    m_membersSlot = workspaces::membersSlot();
    column->addWidget(m_membersSlot);
    return below;
}

std::optional<QString> ResourcePane::ownStructure() const
{
    if (!m_model)
        return std::nullopt;
    // The first structure in the model's order that belongs to this resource wins; with none the
    // result is empty, and the button's line is hidden.
    for (const Structure& structure : m_model->structures().list())
        if (structure.resourceId == m_resource.id)
            return structure.id;
    return std::nullopt;
}

void ResourcePane::follow()
{
    if (!m_model)
        return;
    const std::optional<Resource> stored = m_model->workspaces().resource(m_resource.id);
    // A resource no longer in the store leaves the page as it last was, instead of blanking it.
    if (!stored)
        return;
    // The draft is laid over the stored values at each refresh. Showing the stored resource alone
    // would put a typed but unsaved name back to the old one as soon as anything else in the model
    // changed.
    showResource(m_model->settingsDrafts().drafted(*stored));
    m_scroll->setDirty(m_model->settingsDrafts().settingsDirty());
}

void ResourcePane::showResource(const Resource& resource)
{
    // Stored first, because ownStructure(), showSharing() and showMembers() below read m_resource
    // and not the parameter.
    m_resource = resource;
    const bool editable = canEdit();
    // Without the right to edit, the text rows and swatches are disabled and the sharing section
    // is hidden, but the calendar section stays usable, since it changes only the user's own
    // display.
    m_textRows->setEnabled(editable);
    m_name->setValue(resource.name);
    m_eventName->setValue(resource.eventName);
    m_description->setValue(resource.description.value_or(QString()));
    m_swatches->setSelected(resource.color);
    m_swatches->setEnabled(editable);
    if (m_model) {
        m_shown->setOn(m_model->workspaces().isShown(resource));
        m_bookingsShown->setOn(m_model->workspaces().shownBookings().contains(resource.id));
    }
    // The parent is the line that holds the button and its stretch. Hiding only the button would
    // leave an empty line in the section.
    m_slots->parentWidget()->setVisible(ownStructure().has_value());
    m_sharing->setVisible(editable);
    showSharing();
    showMembers();
}

void ResourcePane::patch(const std::optional<Edit>& edit)
{
    // No edit means there is nothing to put into the draft. Otherwise the controls are not touched
    // here: the changed draft comes back through follow().
    if (!edit || !m_model)
        return;
    m_model->settingsDrafts().draftResource(m_resource.id, edit->changes, edit->apply);
}

void ResourcePane::showSharing()
{
    // Without the field, visitors see the bookings.
    m_visitors->setOn(m_resource.visitorsSeeBookings.value_or(true));
    m_code->setOn(m_resource.shareCode.has_value());
    showCodeLine();
    m_public->setVisible(m_resource.publicPage.has_value());
    // The switch keeps its last state while there is no page, which is not seen because it is
    // hidden then.
    if (m_resource.publicPage)
        m_public->setOn(m_resource.publicPage->on);
    showUrlLine();
}

void ResourcePane::showCodeLine()
{
    m_codeLine->setVisible(m_resource.shareCode.has_value());
    // follow() runs for many changes that have nothing to do with the code. Rebuilding each time
    // would drop a text selection or delete the role menu while it is in use, so the row is
    // rebuilt only when the code differs from the one shown.
    if (m_resource.shareCode == m_codeShown)
        return;
    m_codeShown = m_resource.shareCode;
    resourcePaneClear(m_codeLineRow);
    // Clearing the row has just deleted this button, so the pointer is reset before the early
    // return below can leave it dangling.
    m_newCode = nullptr;
    if (!m_resource.shareCode)
        return;
    const Resource::ShareCode code = *m_resource.shareCode;
    // The code can be selected and copied by hand too.
    auto* text = new QLabel(code.code);
    // QLabel would otherwise guess the format and could treat a text that looks like markup as
    // rich text.
    text->setTextFormat(Qt::PlainText);
    text->setObjectName(u"code"_s);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    text->setFont(mono);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_codeLineRow->addWidget(tolvaField(text, 10, 10, false), 1);
    // Picking a role sends the code as still on with the new role and without asking for a new
    // code.
    auto* role = new workspaces::RoleMenu(code.role, [this](MemberRole picked) {
        if (m_model)
            m_model->workspaces().setShareCode(m_resource.id, true, picked, false);
    });
    role->setObjectName(u"codeRole"_s);
    m_codeLineRow->addWidget(role);
    auto* copy = new workspaces::CopyButton(code.code);
    copy->setObjectName(u"copyCode"_s);
    m_codeLineRow->addWidget(copy);
    m_newCode = new TolvaIconButton(u"arrow.clockwise"_s, u"New code"_s);
    m_newCode->setObjectName(u"newCode"_s);
    // The role goes along with the request, so that a new code keeps the role shown in this line.
    connect(m_newCode, &TolvaIconButton::clicked, this, [this, role = code.role] {
        if (m_model)
            m_model->workspaces().setShareCode(m_resource.id, true, role, true);
    });
    m_codeLineRow->addWidget(m_newCode);
}

void ResourcePane::showUrlLine()
{
    const bool on = m_resource.publicPage && m_resource.publicPage->on;
    m_urlLine->setVisible(on);
    // A page that is switched off counts as having no address. Going from on to off thus differs
    // from the address shown and clears the row, and switching on again differs from none and
    // rebuilds it, even when the address is the same.
    const std::optional<QString> url = on ? std::optional<QString>(m_resource.publicPage->url) : std::nullopt;
    // As with the code, an unchanged address keeps its widgets, and with them the state of the
    // copy button.
    if (url == m_urlShown)
        return;
    m_urlShown = url;
    resourcePaneClear(m_urlLineRow);
    if (!url)
        return;
    auto* address = new ResourcePaneMiddleCut(*url);
    address->setObjectName(u"url"_s);
    m_urlLineRow->addWidget(tolvaField(address, 10, 10, false), 1);
    auto* copy = new workspaces::CopyButton(*url);
    copy->setObjectName(u"copyUrl"_s);
    m_urlLineRow->addWidget(copy);
}

void ResourcePane::showMembers()
{
    if (!m_model)
        return;
    const std::optional<Workspace> workspace = m_model->workspaces().workspace(m_resource.workspaceId);
    // A resource's members need its workspace; the page goes with it anyway.
    if (!workspace)
        return;
    // The list is made the first time the workspace is found, which may be later than the page
    // itself. After that the same list is handed the new subject instead of being replaced, so it
    // stays in its place and keeps its own state.
    if (!m_members) {
        m_members = new workspaces::MembersList(*m_model, *workspace, m_resource, canEdit());
        m_membersSlot->layout()->addWidget(m_members);
        return;
    }
    m_members->setSubject(*workspace, m_resource);
    // The right to edit can change while the page is open, so it is passed on at each refresh and
    // not only at construction.
    m_members->setEditable(canEdit());
}
