#pragma once

#include "app/settings/SettingsChoices.h"
#include "model/core/ServerScope.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>

class CalendarModel;
class TolvaButton;
class TolvaValueField;

/// The brand saves of one model, one at a time. A save takes the fields it
/// does not change from the values sent before it that the overview has not
/// read back yet, else from the brand as read; so a quick second save never
/// writes the first one's field back. What is sent and waiting belongs to
/// one server: after a change of server nothing of it is sent to the next.
class BrandSaves : public QObject {
    Q_OBJECT

public:
    /// The model's saves (made on first use, owned by the model).
    static BrandSaves& of(CalendarModel& model);
    void save(
        const std::optional<QString>& name, const std::optional<QString>& email, const std::optional<QString>& phone);
    /// The values sent and not yet read back.
    std::optional<settingschoices::BrandValues> pending() const { return m_pending; }

private:
    explicit BrandSaves(CalendarModel& model);
    void sendNext();
    /// Lets go of the last server's saves once the model is on another.
    void followScope();

    QPointer<CalendarModel> m_model;
    /// The newest values asked for, sent or waiting.
    std::optional<settingschoices::BrandValues> m_pending;
    std::optional<settingschoices::BrandValues> m_waiting;
    bool m_sending = false;
    /// The scope the values above belong to.
    ServerScope m_scope;
};

/// The server's brand: its name, contact e-mail and phone, each saved on
/// Return or when its field loses the focus.
class PersonalInformation : public QWidget {
    Q_OBJECT

public:
    explicit PersonalInformation(CalendarModel& model, QWidget* parent = nullptr);
    void save(
        const std::optional<QString>& name, const std::optional<QString>& email, const std::optional<QString>& phone);
    TolvaValueField* nameField() const { return m_name; }
    TolvaValueField* emailField() const { return m_email; }
    TolvaValueField* phoneField() const { return m_phone; }

private:
    void refresh();

    QPointer<CalendarModel> m_model;
    TolvaValueField* m_name;
    TolvaValueField* m_email;
    TolvaValueField* m_phone;
};

/// "Sign out everyone": after a question, ends every session of the account
/// on the server; this application keeps its own.
class MyAccount : public QWidget {
    Q_OBJECT

public:
    explicit MyAccount(CalendarModel& model, QWidget* parent = nullptr);
    void askSignOutEveryone();
    TolvaButton* button() const { return m_button; }

private:
    QPointer<CalendarModel> m_model;
    TolvaButton* m_button;
};
