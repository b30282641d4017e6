#pragma once

#include "app/settings/SettingsChoices.h"
#include "records/GoogleStatus.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class CalendarModel;
class Checklist;
class EditorRow;
class ErrorLine;
class SwitchRow;
class TolvaButton;
class TolvaOptionsDropdown;

/// Which calendars of the Google account the server uses: the Divided and
/// Whole availability calendars, the bookings calendars with their default,
/// whether upcoming bookings move along, and client invites. The choices
/// stay here until "Save" sends them all.
class CalendarsCard : public QWidget {
    Q_OBJECT

public:
    CalendarsCard(CalendarModel& model, const GoogleStatus& google, QWidget* parent = nullptr);
    /// A newer status of the same three calendars: the choices stay.
    void setGoogle(const GoogleStatus& google);
    void save();
    const settingschoices::CardChoices& choices() const { return m_choices; }
    bool busy() const { return m_busy; }
    TolvaOptionsDropdown* divided() const { return m_divided; }
    TolvaOptionsDropdown* whole() const { return m_whole; }
    Checklist* bookings() const { return m_bookings; }
    TolvaOptionsDropdown* defaultBookings() const { return m_default; }
    SwitchRow* moveRow() const { return m_move; }
    SwitchRow* inviteRow() const { return m_invite; }
    TolvaButton* saveButton() const { return m_save; }
    ErrorLine* errorLine() const { return m_errorLine; }

private:
    void refresh();

    QPointer<CalendarModel> m_model;
    GoogleStatus m_google;
    settingschoices::CardChoices m_choices;
    bool m_busy = false;
    std::optional<QString> m_error;
    TolvaOptionsDropdown* m_divided;
    TolvaOptionsDropdown* m_whole;
    Checklist* m_bookings;
    EditorRow* m_defaultRow;
    TolvaOptionsDropdown* m_default;
    SwitchRow* m_move;
    SwitchRow* m_invite;
    ErrorLine* m_errorLine;
    TolvaButton* m_save;
};
