#include "shared/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

} // namespace privatefiles
