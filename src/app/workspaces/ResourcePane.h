#pragma once

#include "app/workspaces/DraftEdit.h"
#include "records/Workspace.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <optional>

class CalendarModel;
class EditorSection;
class SavedEditorScroll;
class SwitchRow;
class TolvaArea;
class TolvaButton;
class TolvaIconButton;
class TolvaSwatches;
class TolvaValueField;
class QHBoxLayout;

namespace workspaces {
class BookingsList;
class MembersList;
}

/// The settings page of one bookable resource: its name, event name,
/// description and colour, the user's own display switches ("Show on my
/// calendar", "Show bookings on my calendar"), the way to its availability's
/// bookable slots, and, for those who may edit it, its sharing: whether
/// visitors see bookings, the sharing code with its role, and the public
/// booking page. Beneath the card: its coming bookings and its members.
///
/// It shows the resource as the model's settings draft has it and follows
/// the model. The fields, the colour and the two sharing switches that are
/// the resource's own ("Visitors see bookings", "Public booking page") go
/// into the draft and are sent by the page's "Save"; the display switches
/// and the sharing code act at once.
class ResourcePane : public QWidget {
    Q_OBJECT

public:
    enum class Row { Name, EventName, Description };

    /// One edit as the draft takes it: the changed key with its value as
    /// sent, and the same change of a local copy.
    using Edit = workspaces::DraftEdit<Resource>;

    /// The edit for a row's new (already trimmed) text; none for an empty
    /// name or event name. An empty description is sent as null.
    static std::optional<Edit> edit(Row row, const QString& text);
    /// The edit of a colour pick; none clears the colour (null).
    static Edit colourEdit(const std::optional<QString>& hex);
    static Edit visitorsSeeBookingsEdit(bool on);
    /// {"public": {"on": on}}; a copy without a public page stays without one.
    static Edit publicEdit(bool on);

    ResourcePane(CalendarModel& model, const Resource& resource, QWidget* parent = nullptr);

    /// The resource as shown (the draft applied).
    const Resource& resource() const { return m_resource; }
    bool canEdit() const { return m_resource.canEdit(); }

    // The parts, for the host and tests.
    SavedEditorScroll* scroll() const { return m_scroll; }
    QWidget* textRows() const { return m_textRows; }
    TolvaValueField* nameField() const { return m_name; }
    TolvaValueField* eventNameField() const { return m_eventName; }
    TolvaArea* descriptionArea() const { return m_description; }
    TolvaSwatches* swatches() const { return m_swatches; }
    SwitchRow* shownRow() const { return m_shown; }
    SwitchRow* bookingsShownRow() const { return m_bookingsShown; }
    /// "Bookable slots and polls"; hidden while no structure stands for the resource.
    TolvaButton* slotsButton() const { return m_slots; }
    /// The "Sharing" section; hidden without the right to edit.
    EditorSection* sharingSection() const { return m_sharing; }
    SwitchRow* visitorsRow() const { return m_visitors; }
    SwitchRow* codeRow() const { return m_code; }
    /// The code, its role, copy and "New code"; hidden without a code.
    QWidget* codeLine() const { return m_codeLine; }
    TolvaIconButton* newCodeButton() const { return m_newCode; }
    SwitchRow* publicRow() const { return m_public; }
    /// The public page's address and its copy button; hidden unless the page is on.
    QWidget* urlLine() const { return m_urlLine; }
    workspaces::BookingsList* bookingsList() const { return m_bookingsList; }
    workspaces::MembersList* membersList() const { return m_members; }

private:
    void follow();
    void showResource(const Resource& resource);
    void patch(const std::optional<Edit>& edit);
    QWidget* makeCard();
    QWidget* makeSharing();
    QWidget* makeBelow();
    void showSharing();
    void showCodeLine();
    void showUrlLine();
    void showMembers();
    /// The structure that stands for the resource in the model's list, if any.
    std::optional<QString> ownStructure() const;

    QPointer<CalendarModel> m_model;
    Resource m_resource;
    SavedEditorScroll* m_scroll = nullptr;
    QWidget* m_textRows = nullptr;
    TolvaValueField* m_name = nullptr;
    TolvaValueField* m_eventName = nullptr;
    TolvaArea* m_description = nullptr;
    SwitchRow* m_shown = nullptr;
    SwitchRow* m_bookingsShown = nullptr;
    TolvaButton* m_slots = nullptr;
    TolvaSwatches* m_swatches = nullptr;
    EditorSection* m_sharing = nullptr;
    SwitchRow* m_visitors = nullptr;
    SwitchRow* m_code = nullptr;
    QWidget* m_codeLine = nullptr;
    QHBoxLayout* m_codeLineRow = nullptr;
    TolvaIconButton* m_newCode = nullptr;
    /// The code and role the code line was made for.
    std::optional<Resource::ShareCode> m_codeShown;
    SwitchRow* m_public = nullptr;
    QWidget* m_urlLine = nullptr;
    QHBoxLayout* m_urlLineRow = nullptr;
    std::optional<QString> m_urlShown;
    workspaces::BookingsList* m_bookingsList = nullptr;
    QWidget* m_membersSlot = nullptr;
    workspaces::MembersList* m_members = nullptr;
};
