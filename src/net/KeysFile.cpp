#include "net/KeysFile.h"
#include "base/Clock.h"

#include "base/FileRead.h"
#include "base/PrivateFiles.h"
#include "shared/AppProfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLockFile>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcKeys, "com.tolva.keys", QtInfoMsg)

constexpr int kLockWaitMs = 10'000;
/// Far more than the keys of every account anyone has.
constexpr qint64 kMaxFileBytes = qint64(4) << 20;
/// A lock holds a process id, a program and a host name.
constexpr qint64 kMaxLockBytes = qint64(64) << 10;

enum class FileState { Missing, Readable, Unreadable };

struct Contents {
    FileState state = FileState::Missing;
    QJsonObject object;
};

Contents readContents(const QString& path)
{
    // A link, a pipe or a file too large there is no keys file: it is moved
    // aside as it is, never followed nor waited on.
    const FileRead file = FileRead::of(path, kMaxFileBytes, FileRead::Links::Refuse);
    if (file.outcome == FileRead::Outcome::Missing)
        return {};
    if (!file.read())
        return { FileState::Unreadable, {} };
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return { FileState::Unreadable, {} };
    return { FileState::Readable, document.object() };
}

} // namespace

KeysFile::KeysFile(std::optional<QString> folder)
    : m_folder(std::move(folder))
{
}

QString KeysFile::folder() const
{
    return m_folder ? *m_folder : AppProfile::keysFolder();
}

QString KeysFile::path() const
{
    return folder() + u"/keys.json"_s;
}

QJsonObject KeysFile::keys() const
{
    return readContents(path()).object;
}

std::optional<QString> KeysFile::read(const QString& account)
{
    const QJsonValue value = keys().value(account);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

bool KeysFile::write(const QString& account, const QString& text)
{
    return update([&](QJsonObject& object) { object.insert(account, text); });
}

bool KeysFile::remove(const QString& account)
{
    if (!keys().contains(account))
        return true;
    return update([&](QJsonObject& object) { object.remove(account); });
}

bool KeysFile::update(const std::function<void(QJsonObject&)>& change)
{
    const QString dir = folder();
    if (!QDir().mkpath(dir))
        return false;
    // Keys live in a folder only their owner may enter, also when the folder
    // was made earlier by something else.
    QFile::setPermissions(dir, privatefiles::ownerFolder);

    // The lock is read to tell a stale one: a pipe there would hold the
    // write for good, a large file would be read whole.
    const QString lockPath = dir + u"/keys.json.lock"_s;
    if (const std::optional<QString> unfit = FileRead::unfitPlace(lockPath, kMaxLockBytes, FileRead::Links::Refuse)) {
        qCWarning(lcKeys).noquote() << "The keys file's lock" << lockPath
                                    << u"can't be taken ("_s + *unfit
                + u"); it was left as it is and the key was not saved."_s;
        return false;
    }
    QLockFile lock(lockPath);
    if (!lock.tryLock(kLockWaitMs)) {
        qCWarning(lcKeys) << "The keys file is locked by another program; the key was not saved.";
        return false;
    }
    Contents contents = readContents(path());
    if (contents.state == FileState::Unreadable && !setAside())
        return false;
    change(contents.object);
    return writeObject(contents.object);
}

bool KeysFile::setAside()
{
    // Under a name of its own, where nothing stands: a link planted there is never written through.
    const privatefiles::SetAside set = privatefiles::setAside(path(), u"unreadable"_s, Clock::system().now());
    if (!set.aside) {
        qCWarning(lcKeys).noquote() << "The keys file" << path()
                                    << u"can't be read and can't be moved aside ("_s + set.failure
                + u"); no key was saved."_s;
        return false;
    }
    m_lastSetAside = set.aside;
    qCWarning(lcKeys).noquote() << "The keys file" << path() << "couldn't be read; it was kept as" << *set.aside
                                << "and a new one started.";
    return true;
}

bool KeysFile::writeObject(const QJsonObject& object)
{
    // Owner-only before the first key byte is written, and on disk with its
    // folder's new entry before the key counts as stored.
    const std::optional<QString> failure
        = privatefiles::replace(path(), QJsonDocument(object).toJson(QJsonDocument::Compact));
    if (failure)
        qCWarning(lcKeys).noquote() << "The keys file" << path() << "couldn't be written:" << *failure;
    return !failure;
}
