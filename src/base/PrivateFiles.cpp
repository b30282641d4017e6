#include "base/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace privatefiles {

namespace {

    // The mode bits a file's permissions carry, the owner's and the others'
    // (Qt lists the user's bits too, which follow from those).
    constexpr QFileDevice::Permissions modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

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

std::optional<QString> replace(const QString& path, const QByteArray& bytes)
{
    // A save file writes through a link to where it points: refused first.
    if (std::optional<QString> refused = refusedPlace(path))
        return refused;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString().isEmpty() ? u"the file couldn’t be written"_s : out.errorString();
    // The owner's mode before the first byte, so the file never shows under its name with a wider one.
    restrictSaveFile(out);
    if (out.write(bytes) != bytes.size()) {
        const QString failure = out.errorString();
        out.cancelWriting();
        return failure.isEmpty() ? u"the file couldn’t be written"_s : failure;
    }
    if (!commit(out))
        return out.errorString().isEmpty() ? u"the file couldn’t be written"_s : out.errorString();
    return std::nullopt;
}

} // namespace privatefiles
