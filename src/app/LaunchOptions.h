#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

/// What the command line asks of this run.
///
/// Options take a single dash ("-profile work", "-OVState eye"); every other
/// argument is a link or a file to open, and so is every argument after a
/// lone "--" (the command line is read as `LaunchArguments` reads it). Files become absolute file URLs (from
/// the launch's working folder), so a running instance can open them from its
/// own. Unknown options are reported and skipped, never taken as files.
struct LaunchOptions {
    /// The cleaned profile name; none for the default profile.
    std::optional<QString> profile;
    /// The text after "-OVState", when given.
    std::optional<QString> launchState;
    /// The links and files to open, in the order given.
    QList<QUrl> items;
    /// Options this program does not know and links it does not open, as given.
    QStringList unknown;
    /// "--help" (or "-h", "-help"), and "--version" (or "-v"): the program
    /// answers and ends, before it needs a display.
    bool help = false;
    bool version = false;
    /// "--timings": the timing log ("com.tolva.perf") is written to the terminal.
    bool timings = false;

    /// Reads `arguments` (arguments[0] is the program) against `workingFolder`.
    static LaunchOptions parse(const QStringList& arguments, const QString& workingFolder);

    /// The URL of one positional argument: a link of a scheme the program
    /// opens ("tolva", "webcal", "webcals", "file") as given, anything else a
    /// local path made absolute. None for an empty argument or a link of another
    /// scheme.
    static std::optional<QUrl> item(const QString& argument, const QString& workingFolder);

    /// Whether `url` is something another launch may hand over: an absolute,
    /// valid link of a scheme the program opens, or a local file URL.
    static bool acceptable(const QUrl& url);

    /// The line the terminal shows for an argument of `unknown`: an option by
    /// its name, anything else as something not opened; the argument `shown`.
    static QString skippedLine(const QString& argument);
    /// `argument` as plain text on one line: controls, the marks that turn or
    /// hide text, line and paragraph separators and the backslash written as
    /// escapes ("\n", "\x1b", "\u202e", "\\").
    static QString shown(const QString& argument);

    /// The text printed for "--help".
    static QString helpText();
};
