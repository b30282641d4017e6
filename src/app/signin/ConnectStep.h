#pragma once

#include "net/Connection.h"

#include <QString>

#include <variant>

/// The steps of the sign-in screen. Two steps are equal when their kinds and
/// payloads are.
namespace connectstep {

/// User name or e-mail with a password, or Google.
struct SignIn {
    bool operator==(const SignIn&) const = default;
};
/// An admin key typed by hand (self-hosted servers).
struct Key {
    bool operator==(const Key&) const = default;
};
/// A new account with an invitation code, or Google.
struct SignUp {
    bool operator==(const SignUp&) const = default;
};
/// The code from the verification e-mail sent to `address`.
struct Verify {
    QString address;
    bool operator==(const Verify&) const = default;
};
/// The user name of a new Google account.
struct Username {
    QString token;
    QString email;
    bool operator==(const Username&) const = default;
};
/// Connecting Google Calendar, with the new account's connection (not yet
/// proven or saved).
struct Calendar {
    Connection connection;
    bool operator==(const Calendar&) const = default;
};

} // namespace connectstep

using ConnectStep = std::variant<connectstep::SignIn, connectstep::Key, connectstep::SignUp, connectstep::Verify,
    connectstep::Username, connectstep::Calendar>;
