#include "base/Defaults.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

struct Defaults::Store {
    explicit Store(const QString& path)
        : settings(path, QSettings::IniFormat)
    {
    }

    mutable QMutex mutex;
    QSettings settings;
};

Defaults::Defaults(const QString& domain)
    : Defaults(std::make_shared<Store>(folder() + u'/' + domain + u".conf"_s))
{
}

Defaults::Defaults(std::shared_ptr<Store> store)
    : m_store(std::move(store))
{
}

Defaults Defaults::atPath(const QString& filePath)
{
    return Defaults(std::make_shared<Store>(filePath));
}

QString Defaults::folder()
{
    QString root = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (root.isEmpty())
        root = QDir::homePath() + u"/.config"_s;
    return root + u"/Tolva"_s;
}

QString Defaults::fileName() const
{
    QMutexLocker lock(&m_store->mutex);
    return m_store->settings.fileName();
}

bool Defaults::isWritable() const
{
    QMutexLocker lock(&m_store->mutex);
    return m_store->settings.isWritable() && m_store->settings.status() == QSettings::NoError;
}

bool Defaults::contains(const QString& key) const
{
    QMutexLocker lock(&m_store->mutex);
    return m_store->settings.contains(escapedKey(key));
}

QVariant Defaults::value(const QString& key) const
{
    QMutexLocker lock(&m_store->mutex);
    return m_store->settings.value(escapedKey(key));
}

std::optional<QString> Defaults::string(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

std::optional<QDateTime> Defaults::date(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    const QDateTime date = stored.toDateTime();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<bool> Defaults::boolean(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = stored.toString();
    if (text == u"true"_s)
        return true;
    if (text == u"false"_s)
        return false;
    return std::nullopt;
}

std::optional<qint64> Defaults::integer(const QString& key) const
{
    const QVariant stored = value(key);
    bool ok = false;
    qint64 number = 0;
    if (stored.typeId() == QMetaType::QString)
        number = stored.toString().toLongLong(&ok);
    else if (stored.typeId() == QMetaType::Int || stored.typeId() == QMetaType::LongLong)
        number = stored.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

QStringList Defaults::keys() const
{
    QMutexLocker lock(&m_store->mutex);
    QStringList result;
    const QStringList stored = m_store->settings.allKeys();
    result.reserve(stored.size());
    for (const QString& key : stored)
        result.append(unescapedKey(key));
    return result;
}

void Defaults::set(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&m_store->mutex);
    m_store->settings.setValue(escapedKey(key), value);
    m_store->settings.sync();
}

void Defaults::remove(const QString& key)
{
    QMutexLocker lock(&m_store->mutex);
    m_store->settings.remove(escapedKey(key));
    m_store->settings.sync();
}

void Defaults::sync()
{
    QMutexLocker lock(&m_store->mutex);
    m_store->settings.sync();
}

// "%" is escaped too, so that escaping can be undone exactly.
QString Defaults::escapedKey(const QString& key)
{
    QString escaped;
    escaped.reserve(key.size());
    for (const QChar c : key) {
        if (c == u'%')
            escaped += u"%25"_s;
        else if (c == u'/')
            escaped += u"%2F"_s;
        else if (c == u'\\')
            escaped += u"%5C"_s;
        else
            escaped += c;
    }
    return escaped;
}

QString Defaults::unescapedKey(const QString& key)
{
    QString plain = key;
    plain.replace(u"%2F"_s, u"/"_s).replace(u"%5C"_s, u"\\"_s).replace(u"%25"_s, u"%"_s);
    return plain;
}
