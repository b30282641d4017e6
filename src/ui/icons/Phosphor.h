#pragma once

#include "ui/icons/Icon.h"

#include <QString>
#include <QStringList>

#include <optional>

/// The named icon set: outlines of the Phosphor family by name, read once
/// from the embedded "PhosphorIcons.json" (an object of names to path data on
/// a 256-unit grid). Each icon is parsed on first use and kept. A missing or
/// malformed file gives an empty set and a warning in the log. Main thread
/// only, but for `readAhead()`.
class Phosphor {
public:
    Phosphor() = delete;

    /// The icon of `name`; nothing for no name or a name the set lacks.
    static std::optional<Icon> icon(const std::optional<QString>& name);
    /// Every name, sorted ascending.
    static const QStringList& names();
    /// The names that pickers show first, in order.
    static const QStringList& pinned();
    /// The names, in names() order, that hold every term of `query` (split at
    /// spaces and hyphens, lower-cased); all names when no term remains.
    static QStringList search(const QString& query);

    /// Starts reading the set on the thread pool, so that the first icon a
    /// window shows needs no wait for it (a first use meanwhile waits for the
    /// read). Does nothing once the set is read.
    static void readAhead();

    /// Where the set is read from.
    static QString defaultFile();
    /// Reads the set from `file` on next use and forgets every parsed icon (tests).
    static void resetForTesting(const QString& file);
    /// The names of the icons parsed and kept so far, sorted.
    static QStringList parsedNames();
};
