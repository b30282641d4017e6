#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The launch's command line, read by the one rule both programs and every
/// part of them follow (the profile, the launch's options and items, the
/// model's launch state): arguments[0] is the program; an argument of more
/// than a dash that begins with one is an option until a lone "--", after
/// which every argument is something to open; "-profile" and "-OVState" take
/// the argument after them as their value, whatever it is, and the first of
/// each counts. A value is never an option or something to open.
struct LaunchArguments {
    /// One argument that is neither "--" nor an option's value, as given.
    struct Argument {
        QString text;
        /// Read as an option (before "--", begins with a dash); else a link or file.
        bool option = false;

        bool operator==(const Argument&) const = default;
    };

    /// The value after the first "-profile", as given (not cleaned).
    std::optional<QString> profile;
    /// The value after the first "-OVState".
    std::optional<QString> launchState;
    /// Every other argument, in the order given.
    QList<Argument> rest;

    static LaunchArguments read(const QStringList& arguments);

    /// Whether `option` takes the argument after it as its value.
    static bool takesValue(const QString& option);
};
