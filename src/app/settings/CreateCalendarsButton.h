#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class CalendarModel;
class ErrorLine;
class TolvaButton;

/// Asks the server to make its calendars in the Google account, then reads
/// Google and the calendars again; a failure shows under the button.
class CreateCalendarsButton : public QWidget {
    Q_OBJECT

public:
    explicit CreateCalendarsButton(CalendarModel& model, QWidget* parent = nullptr);
    void create();
    bool busy() const { return m_busy; }
    TolvaButton* button() const { return m_button; }
    ErrorLine* errorLine() const { return m_errorLine; }

private:
    void refresh();

    QPointer<CalendarModel> m_model;
    bool m_busy = false;
    std::optional<QString> m_error;
    TolvaButton* m_button;
    ErrorLine* m_errorLine;
};
