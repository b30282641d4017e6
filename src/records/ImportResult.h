#pragma once

#include "base/Json.h"

#include <QList>
#include <QString>

/// The outcome of importing a calendar file into one calendar: counts of
/// events, and the events the server could not import.
struct ImportResult {
    /// One event that failed, with the server's reason.
    struct Failure {
        QString uid;
        QString title;
        QString message;

        static Failure decode(const json::Value& value);
    };

    qint64 added = 0;
    qint64 changed = 0;
    qint64 unchanged = 0;
    qint64 removed = 0;
    QList<Failure> failed; ///< in the server's order

    static ImportResult decode(const json::Value& value);
};
