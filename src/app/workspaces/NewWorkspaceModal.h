#pragma once

#include "ui/controls/TolvaOptionsDropdown.h"

#include "app/workspaces/CreateModal.h"

#include <functional>
#include <optional>

class CalendarModel;
class EditorRow;
class TolvaSwitch;
class TolvaTextField;

/// "Create Workspace": its name, postal address and colour, and whether the
/// server makes its Availability and Bookings calendars; with that switched
/// off, two of the user's writable calendars are chosen instead. "Create"
/// (and Return) asks the model to create it; on success the form is finished
/// with `done` and the new workspace's settings page opens. A failure is
/// shown by the window (the model's error) and the form stays as typed.
///
/// Create is off while a request is on its way, without a name, and, with
/// the switch off, until both calendars are chosen. Chosen calendars are
/// kept while the switch is on, and are back when it goes off again.
class NewWorkspaceModal : public CreateModal {
    Q_OBJECT

public:
    NewWorkspaceModal(CalendarModel& model, std::function<void()> done, QWidget* parent = nullptr);

    void setAddress(const QString& address);
    void setMakeCalendars(bool on);
    void setAvailability(const QString& id);
    void setBookings(const QString& id);
    QString address() const { return m_address; }
    bool makeCalendars() const { return m_makeCalendars; }
    QString availability() const { return m_availability; }
    QString bookings() const { return m_bookings; }
    bool canCreate() const override;
    void create() override;

    TolvaTextField* addressField() const { return m_addressField; }
    TolvaSwitch* calendarsSwitch() const { return m_switch; }
    EditorRow* availabilityRow() const { return m_availabilityRow; }
    EditorRow* bookingsRow() const { return m_bookingsRow; }
    TolvaOptionsDropdown* availabilityMenu() const { return m_availabilityMenu; }
    TolvaOptionsDropdown* bookingsMenu() const { return m_bookingsMenu; }

private:
    void refreshRows() override;

    QString m_address;
    bool m_makeCalendars = true;
    QString m_availability;
    QString m_bookings;
    TolvaTextField* m_addressField;
    TolvaSwitch* m_switch;
    TolvaOptionsDropdown* m_availabilityMenu;
    TolvaOptionsDropdown* m_bookingsMenu;
    EditorRow* m_availabilityRow;
    EditorRow* m_bookingsRow;
};
