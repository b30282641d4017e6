#pragma once

#include "app/signin/ConnectStep.h"

#include <QString>

#include <optional>

/// What the sign-in screen holds while it is shown; each showing starts from
/// these values (the address and self-hosted mode from the starting server).
struct ConnectState {
    ConnectStep step = connectstep::SignIn {};
    /// The server address as typed or shown.
    QString address;
    /// The address is the user's own server, not the built-in default.
    bool selfHosted = false;
    QString key;
    /// User name or e-mail for signing in.
    QString login;
    QString password;
    QString invite;
    /// The user name for signing up, and for the user-name step.
    QString username;
    QString email;
    QString newPassword;
    QString emailCode;
    /// A server call of a flow is outstanding.
    bool checking = false;
    /// The message under the buttons.
    std::optional<QString> error;
    /// Whether the server at the address offers Google sign-in; none until
    /// it has answered for the current address.
    std::optional<bool> google;

    bool operator==(const ConnectState&) const = default;
};
