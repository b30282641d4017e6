#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

/// The shell script that swaps a staged install folder in once the
/// application has quit, then starts the new build.
namespace swapscript {

/// The script's text (constant: every path reaches it as an argument).
const QString& text();

struct Arguments {
    /// The process to wait for.
    qint64 pid = 0;
    /// The new install folder, inside the staging folder.
    QString staged;
    /// The install folder it replaces.
    QString dest;
    /// The staging folder.
    QString staging;
    /// How many 0.2 s waits before giving up.
    int waits = 600;
    /// Arguments for the started build.
    QStringList relaunch;
};

/// The arguments of "/bin/sh" for a run of the script.
QStringList shellArguments(const Arguments& arguments);

/// Starts the script detached (it outlives the application); its pid, or
/// none when it could not be started. `environment` replaces the inherited one.
std::optional<qint64> start(
    const Arguments& arguments, const std::optional<QProcessEnvironment>& environment = std::nullopt);

} // namespace swapscript
