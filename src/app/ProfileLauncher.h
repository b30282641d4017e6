#pragma once

#include "model/core/ServerScope.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Questions;

/// Opens this program again under another launch profile, which has its own
/// settings, sign-ins and folders. A profile that already runs only comes
/// forward: the new process hands over to it and ends.
class ProfileLauncher {
public:
    ProfileLauncher() = delete;

    /// Starts `program` with `arguments` apart from this process; false with
    /// the reason when it cannot.
    using Starter = std::function<bool(const QString& program, const QStringList& arguments, QString* error)>;

    /// Asks for the profile's name in the window's modal ("Open Profile"),
    /// then opens it; Cancel, Escape or a click beside the card open nothing.
    static void ask(const ServerScope& scope);
    /// Starts an instance for the typed name, cleaned; the default profile
    /// when nothing is left or it is "default". A failure is told through
    /// `questions` (logged without them).
    static void open(const QString& typed, Questions* questions);

    /// The typed name kept to ASCII letters, digits, "-" and "_", at most 40;
    /// none when nothing is left.
    static std::optional<QString> clean(const QString& typed);
    /// The launch arguments for a profile: "-profile" and the name, or none
    /// for the default profile.
    static QStringList arguments(const std::optional<QString>& name);

    /// Replaces how the new process is started (tests); none restores it.
    static void setStarter(Starter starter);
};
