#include "base/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace privatefiles {

namespace {

    // The mode bits a file's permissions carry, the owner's and the others'
    // (Qt lists the user's bits too, which follow from those).
    constexpr QFileDevice::Permissions modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

    /// The most names a file is tried under as it is set aside.
    constexpr int kMostAsideNames = 100;

    QString systemWords(int cause)
    {
        return QString::fromLocal8Bit(std::strerror(cause));
    }

    /// Whether anything stands at `path`, a link to nothing too; the system's
    /// words when it can't tell.
    std::optional<QString> taken(const QByteArray& path, bool& isTaken)
    {
        struct stat info { };
        isTaken = ::lstat(path.constData(), &info) == 0;
        if (isTaken || errno == ENOENT)
            return std::nullopt;
        return systemWords(errno);
    }

    /// Renames `source` to `target` where nothing stands (the system's cause
    /// in `cause` otherwise): what stood there since is never replaced, and
    /// a link there never followed (a copy through it would take the bytes
    /// out of the folder).
    bool renameWithoutReplacing(const QByteArray& source, const QByteArray& target, int& cause)
    {
#if defined(Q_OS_LINUX)
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
            return true;
        cause = errno;
        if (cause != EINVAL && cause != ENOSYS)
            return false;
#endif
        // Where the file system can't rename without replacing: a second
        // name, which is never made over anything, then the first one goes.
        if (::link(source.constData(), target.constData()) != 0) {
            cause = errno;
            return false;
        }
        if (::unlink(source.constData()) != 0) {
            cause = errno;
            ::unlink(target.constData());
            return false;
        }
        return true;
    }

} // namespace

bool makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    const QFileInfo info(path);
    if (info.isSymLink())
        return true;
    if ((info.permissions() & modeBits) == ownerFolder)
        return true;
    return QFile::setPermissions(path, ownerFolder);
}

void restrictSaveFile(QSaveFile& file)
{
    file.setPermissions(ownerFile);
}

bool tightenFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isSymLink() || !info.isFile())
        return true;
    if ((info.permissions() & modeBits & ~ownerFile) == 0)
        return true;
    return QFile::setPermissions(path, ownerFile);
}

bool tightenFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink())
        return true;
    if ((info.permissions() & modeBits) == ownerFolder)
        return true;
    bool tightened = true;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
        tightened = tightenFile(dir.filePath(name)) && tightened;
    // The folder last: a pass cut short runs again next time.
    return tightened && QFile::setPermissions(folder, ownerFolder);
}

std::optional<QString> refusedPlace(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return u"a link is in its place and was left as it is"_s;
    if (info.exists() && !info.isFile())
        return u"something other than a file is in its place and was left as it is"_s;
    return std::nullopt;
}

void syncFolder(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

bool commit(QSaveFile& file)
{
    if (!file.commit())
        return false;
    syncFolder(QFileInfo(file.fileName()).absolutePath());
    return true;
}

bool writeAll(QSaveFile& out, const QByteArray& bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 now = out.write(bytes.constData() + written, bytes.size() - written);
        if (now <= 0)
            return false;
        written += now;
    }
    return true;
}

std::optional<QString> replace(const QString& path, const QByteArray& bytes)
{
    // A save file writes through a link to where it points: refused first.
    if (std::optional<QString> refused = refusedPlace(path))
        return refused;
    QSaveFile out(path);
    // Unbuffered: a write that fails fails where it is made. Qt writes a
    // buffer's bytes as the file is committed and renames the file in place
    // of the old one though they didn't all reach the disk.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return out.errorString().isEmpty() ? u"the file couldn’t be written"_s : out.errorString();
    // The owner's mode before the first byte, so the file never shows under its name with a wider one.
    restrictSaveFile(out);
    if (!writeAll(out, bytes)) {
        const QString failure = out.errorString();
        out.cancelWriting();
        return failure.isEmpty() ? u"the file couldn’t be written"_s : failure;
    }
    if (!commit(out))
        return out.errorString().isEmpty() ? u"the file couldn’t be written"_s : out.errorString();
    return std::nullopt;
}

std::optional<QString> move(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    bool isTaken = false;
    if (std::optional<QString> failure = taken(target, isTaken))
        return failure;
    if (isTaken)
        return u"something is in the place of “%1” already"_s.arg(QFileInfo(to).fileName());
    if (int cause = 0; !renameWithoutReplacing(source, target, cause))
        return systemWords(cause);
    const QString fromFolder = QFileInfo(from).absolutePath();
    const QString toFolder = QFileInfo(to).absolutePath();
    syncFolder(toFolder);
    if (fromFolder != toFolder)
        syncFolder(fromFolder);
    return std::nullopt;
}

SetAside setAside(const QString& path, const QString& why, const QDateTime& at)
{
    const QString start = path + u'.' + why + u'-' + at.toString(u"yyyyMMdd-HHmmss"_s);
    QString failure;
    for (int n = 1; n <= kMostAsideNames; ++n) {
        const QString aside = n == 1 ? start : start + u'-' + QString::number(n);
        bool isTaken = false;
        if (std::optional<QString> unknown = taken(QFile::encodeName(aside), isTaken))
            return { std::nullopt, *unknown };
        if (isTaken)
            continue;
        const std::optional<QString> moved = move(path, aside);
        if (!moved)
            return { aside, {} };
        // Taken meanwhile: the next name; else the move itself failed.
        if (std::optional<QString> unknown = taken(QFile::encodeName(aside), isTaken); unknown || !isTaken)
            return { std::nullopt, *moved };
        failure = *moved;
    }
    return { std::nullopt, failure.isEmpty() ? u"every name beside it is taken"_s : failure };
}

std::optional<QString> removeFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info { };
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT ? std::nullopt : std::optional(systemWords(errno));
    if (!S_ISREG(info.st_mode))
        return std::nullopt;
    if (::unlink(name.constData()) != 0)
        return errno == ENOENT ? std::nullopt : std::optional(systemWords(errno));
    // Gone for good, also after a power loss.
    syncFolder(QFileInfo(path).absolutePath());
    return std::nullopt;
}

} // namespace privatefiles
