#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class CalendarModel;
class ErrorLine;
class QLineEdit;
class TolvaButton;
class TolvaTextField;

/// Asks for an Apple ID and an app-specific password and connects the
/// server's iCloud calendars with them. The password lives only in its field
/// and in the request; it is cleared when the modal goes. A success hides
/// the modal only while this modal is the one up.
class ConnectICloudModal : public QWidget {
    Q_OBJECT

public:
    /// Where the user makes an app-specific password.
    static const char* const vendorAccountPage;

    ConnectICloudModal(CalendarModel& model, const QString& username, QWidget* parent = nullptr);
    ~ConnectICloudModal() override;
    bool ready() const;
    void connectAccount();
    bool busy() const { return m_busy; }
    std::optional<QString> failure() const { return m_failure; }
    TolvaTextField* usernameField() const { return m_username; }
    QLineEdit* passwordField() const { return m_password; }
    TolvaButton* connectButton() const { return m_connect; }

private:
    void refresh();

    QPointer<CalendarModel> m_model;
    bool m_busy = false;
    std::optional<QString> m_failure;
    TolvaTextField* m_username;
    QLineEdit* m_password;
    ErrorLine* m_errorLine;
    TolvaButton* m_connect;
    QWidget* m_fields;
};
