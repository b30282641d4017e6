#pragma once

#include <QLoggingCategory>
#include <QString>

/// The timing log: short notes about what the program is doing and how long
/// it takes, in the logging category "com.tolva.perf".
class Perf {
public:
    /// Writes `text` as one line at the default level. Never pass users'
    /// titles, places or keys here: those go to `category()` at debug level.
    static void note(const QString& text);

    /// The timing log's category, for notes that may only appear at debug level.
    static const QLoggingCategory& category();
};
