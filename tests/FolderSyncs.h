// The folders synced to disk while a suite runs: this header defines the
// program's `fsync`, which notes each folder it is called for and then syncs
// as the C library does. Included by one suite of a program at most (a
// second one is a link error, never a silent one).
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foldersyncs {

struct Record {
    QMutex mutex;
    QStringList folders;
};

inline Record& record()
{
    static Record* shared = new Record;
    return *shared;
}

/// The folders synced since the last call, in their canonical form.
inline QStringList take()
{
    QMutexLocker lock(&record().mutex);
    return std::exchange(record().folders, {});
}

/// `path` as the record names it.
inline QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace foldersyncs

extern "C" int fsync(int descriptor)
{
    using Sync = int (*)(int);
    static const Sync next = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat info { };
    if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
        const QString folder = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/") + QString::number(descriptor));
        QMutexLocker lock(&foldersyncs::record().mutex);
        foldersyncs::record().folders.append(folder);
    }
    return next(descriptor);
}
