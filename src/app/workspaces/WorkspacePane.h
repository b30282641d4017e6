#pragma once

#include "app/workspaces/DraftEdit.h"
#include "records/CalendarInfo.h"
#include "records/Workspace.h"
#include "ui/controls/TolvaOptionsDropdown.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class CalendarModel;
class QVBoxLayout;
class SavedEditorScroll;
class TolvaArea;
class TolvaIconButton;
class TolvaSwatches;
class TolvaValueField;

class ResourceItem;
namespace workspaces {
class MembersList;
}

/// The settings page of one workspace: its name, address, description,
/// reference prefix, colour and two calendars on a card, then its resources
/// (a click opens a resource's page; "New resource" asks for the creation
/// form) and its members. It shows the workspace as the model's settings
/// draft has it, following the model; every edit goes into that draft and
/// nothing is sent before the page's "Save". Without the right to edit, the
/// fields and calendars are off, there is no "New resource" and the members
/// list cannot be changed; the resources still open.
class WorkspacePane : public QWidget {
    Q_OBJECT

public:
    /// The text rows and calendar choices of the card.
    enum class Row { Name, Address, Description, ReferencePrefix, AvailabilityCalendar, BookingsCalendar };

    /// One edit as the draft takes it: the changed key with its value as
    /// sent, and the same change of a local copy.
    using Edit = workspaces::DraftEdit<Workspace>;

    /// The edit for a row's new (already trimmed) text or chosen calendar id;
    /// none for an empty name. An empty address, description or prefix is
    /// sent as null; the prefix goes as typed and shows in upper case.
    static std::optional<Edit> edit(Row row, const QString& text);
    /// The edit of a colour pick; none clears the colour (null).
    static Edit colourEdit(const std::optional<QString>& hex);

    /// The page of `workspace`, which follows the model from then on.
    WorkspacePane(CalendarModel& model, const Workspace& workspace, QWidget* parent = nullptr);

    /// The workspace as shown (the draft applied).
    const Workspace& workspace() const { return m_workspace; }
    bool canEdit() const { return m_workspace.canEdit(); }

    // The parts, for the host and tests.
    SavedEditorScroll* scroll() const { return m_scroll; }
    QWidget* textRows() const { return m_textRows; }
    TolvaValueField* nameField() const { return m_name; }
    TolvaValueField* addressField() const { return m_address; }
    TolvaArea* descriptionArea() const { return m_description; }
    TolvaValueField* prefixField() const { return m_prefix; }
    TolvaSwatches* swatches() const { return m_swatches; }
    TolvaOptionsDropdown* availabilityChoice() const { return m_availability; }
    TolvaOptionsDropdown* bookingsChoice() const { return m_bookings; }
    /// "New resource" in the resources' header; none without the right to edit.
    TolvaIconButton* newResourceButton() const { return m_newResource; }
    QList<ResourceItem*> resourceItems() const { return m_items; }
    workspaces::MembersList* membersList() const { return m_members; }

private:
    /// Shows the stored workspace with the draft applied; the page closes on
    /// its own when the workspace goes.
    void follow();
    void showWorkspace(const Workspace& workspace);
    void patch(const std::optional<Edit>& edit);
    QWidget* makeCard();
    QWidget* makeBelow();
    void showResources();
    void showMembers();

    QPointer<CalendarModel> m_model;
    Workspace m_workspace;
    SavedEditorScroll* m_scroll = nullptr;
    QWidget* m_textRows = nullptr;
    TolvaValueField* m_name = nullptr;
    TolvaValueField* m_address = nullptr;
    TolvaArea* m_description = nullptr;
    TolvaValueField* m_prefix = nullptr;
    TolvaSwatches* m_swatches = nullptr;
    TolvaOptionsDropdown* m_availability = nullptr;
    TolvaOptionsDropdown* m_bookings = nullptr;
    QWidget* m_resourcesHeader = nullptr;
    QVBoxLayout* m_resourceColumn = nullptr;
    TolvaIconButton* m_newResource = nullptr;
    QList<ResourceItem*> m_items;
    QWidget* m_membersSlot = nullptr;
    workspaces::MembersList* m_members = nullptr;
};
