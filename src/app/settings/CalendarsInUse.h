#pragma once

#include "model/ServerScope.h"
#include "records/GoogleStatus.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class CalendarModel;
class Checklist;
class ErrorLine;

/// Which calendars of the Google account the server includes: the unticked
/// ones form its list of disabled calendars, sent at every change. Changes
/// go out one at a time and the newest wins; a refused one puts back the set
/// the server last took. Ids the list does not show (the availability
/// calendars, Google's informational ones, calendars not listed) stay
/// disabled as the server has them. Without a connection it is disabled.
class CalendarsInUse : public QWidget {
    Q_OBJECT

public:
    CalendarsInUse(CalendarModel& model, const GoogleStatus& google, QWidget* parent = nullptr);
    void setGoogle(const GoogleStatus& google);
    /// The checklist reported the ticked ids `included`.
    void change(const QStringList& included);
    const QSet<QString>& off() const { return m_off; }
    Checklist* checklist() const { return m_checklist; }
    ErrorLine* errorLine() const { return m_errorLine; }

private:
    /// A set of calendars to leave out, for the server of the scope it was ticked under.
    struct Wish {
        QSet<QString> off;
        ServerScope begun;
    };

    void refresh();
    void sendNext();

    QPointer<CalendarModel> m_model;
    GoogleStatus m_google;
    QSet<QString> m_off;
    /// The set the server last took.
    QSet<QString> m_accepted;
    /// The newest set not yet sent.
    std::optional<Wish> m_waiting;
    bool m_sending = false;
    std::optional<QString> m_error;
    Checklist* m_checklist;
    ErrorLine* m_errorLine;
};
