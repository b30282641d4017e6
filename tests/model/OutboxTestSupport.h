#pragma once

// What the suites use to make the outbox unwritable.

#include "shared/AppProfile.h"

#include <QDir>
#include <QFile>
#include <QString>

using namespace Qt::StringLiterals;

/// A file standing where the outbox's folder should be, the folder kept
/// aside until `clear()` puts it back.
struct FolderInTheWay {
    const QString folder = AppProfile::supportFolder();
    const QString moved = folder + u".moved"_s;

    [[nodiscard]] bool block() const
    {
        QDir(moved).removeRecursively();
        if (!QDir().rename(folder, moved))
            return false;
        QFile file(folder);
        return file.open(QIODevice::WriteOnly) && file.write("in the way") > 0;
    }
    [[nodiscard]] bool clear() const { return QFile::remove(folder) && QDir().rename(moved, folder); }
};
