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

    QLockFile lock(dir + u"/keys.json.lock"_s);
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
    const QString stamp = Clock::system().now().toString(u"yyyyMMdd-HHmmss"_s);
    QString aside = path() + u".unreadable-"_s + stamp;
    for (int n = 2; QFile::exists(aside); ++n)
        aside = path() + u".unreadable-"_s + stamp + u'-' + QString::number(n);
    if (!QFile::rename(path(), aside)) {
        qCWarning(lcKeys).noquote() << "The keys file" << path()
                                    << "can't be read and can't be moved aside; no key was saved.";
        return false;
    }
    m_lastSetAside = aside;
    qCWarning(lcKeys).noquote() << "The keys file" << path() << "couldn't be read; it was kept as" << aside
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
