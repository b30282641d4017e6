#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class CalendarModel;
class ErrorLine;
class SwitchRow;

/// The switch of the notifier helper that posts notifications while Tolva is
/// closed. Switching hands the notifications over between the two programs:
/// off, the application marks what the helper has shown; either way the
/// application's own reminders follow the helper's state as read back.
class NotifierSetting : public QWidget {
    Q_OBJECT

public:
    explicit NotifierSetting(CalendarModel& model, QWidget* parent = nullptr);
    /// The change the switch asks for.
    void change(bool value);
    bool isOn() const { return m_on; }
    std::optional<QString> error() const { return m_error; }
    SwitchRow* row() const { return m_row; }
    ErrorLine* errorLine() const { return m_errorLine; }

private:
    QPointer<CalendarModel> m_model;
    bool m_on;
    std::optional<QString> m_error;
    SwitchRow* m_row;
    ErrorLine* m_errorLine;
};
