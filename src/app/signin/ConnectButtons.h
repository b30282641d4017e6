#pragma once

#include "app/signin/ConnectState.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

/// The row of action buttons under the fields of each step, as values: which
/// buttons, their titles, when each is disabled and what each starts.
class ConnectButtons {
public:
    ConnectButtons() = delete;

    enum class Kind { google, primary };
    /// The flow a button starts.
    enum class Action {
        googleSignIn,
        googleSignUp,
        logIn,
        connect,
        signUp,
        verify,
        finishGoogleSignup,
        connectCalendar
    };

    struct Button {
        Kind kind = Kind::primary;
        /// The title; empty for the Google letter button.
        QString title;
        /// The Google button's tooltip and accessible name.
        QString help;
        bool enabled = true;
        Action action = Action::logIn;
        /// Return presses it (when enabled).
        bool returnKey = false;

        bool operator==(const Button&) const = default;
    };

    /// The buttons of the current step, Google's letter button first. `origin`
    /// is the origin of the address, none when it gives none.
    static QList<Button> row(const ConnectState& state, const std::optional<QUrl>& origin);

    /// The text has no characters at all (spaces are characters).
    static bool isEmpty(const QString& text) { return text.isEmpty(); }
    /// Nothing is left once the Unicode space separators and tabs are trimmed
    /// from both ends (line breaks count as content).
    static bool isBlank(const QString& text);
};
