#include "net/KeysFile.h"
#include "base/Clock.h"

#include "shared/AppProfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcKeys, "com.tolva.keys", QtInfoMsg)

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;
constexpr int kLockWaitMs = 10'000;

enum class FileState { Missing, Readable, Unreadable };

struct Contents {
    FileState state = FileState::Missing;
    QJsonObject object;
};

Contents readContents(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return { FileState::Unreadable, {} };
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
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
    QFile::setPermissions(dir, kOwnerFolder);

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
    QSaveFile out(path());
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Owner-only before the first key byte is written.
    out.setPermissions(kOwnerFile);
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return false;
    QFile::setPermissions(path(), kOwnerFile);
    return true;
}
