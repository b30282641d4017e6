#pragma once

#include "records/GoogleStatus.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

class CalendarModel;
class Checklist;
class ErrorLine;

/// Which calendars of the Google account the server includes: the unticked
/// ones form its list of disabled calendars, sent at every change through
/// the accounts' command (`AccountsSection::leaveOutCalendars`), which keeps
/// the sets of each account waiting and puts back the set the server last
/// took when one is refused. Ids the list does not show (the availability
/// calendars, Google's informational ones, calendars not listed) stay
/// disabled as the server has them. Without a connection it is disabled.
class CalendarsInUse : public QWidget {
    Q_OBJECT

public:
    CalendarsInUse(CalendarModel& model, const GoogleStatus& google, QWidget* parent = nullptr);
    void setGoogle(const GoogleStatus& google);
    /// The checklist reported the ticked ids `included`.
    void change(const QStringList& included);
    /// The calendars shown as left out.
    QSet<QString> off() const;
    Checklist* checklist() const { return m_checklist; }
    ErrorLine* errorLine() const { return m_errorLine; }

private:
    void refresh();

    QPointer<CalendarModel> m_model;
    GoogleStatus m_google;
    /// What the status left out when the section was made, shown until the
    /// user asks for a set in the account.
    QSet<QString> m_seeded;
    Checklist* m_checklist;
    ErrorLine* m_errorLine;
};
