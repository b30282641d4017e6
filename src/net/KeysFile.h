#pragma once

#include "net/KeyStore.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

/// The keys file "keys.json": one JSON object from origin text to stored key
/// text, in a folder only its owner may enter (0700), readable only by its
/// owner (0600), replaced as a whole on every write so a reader never sees a
/// part of it. Used where no system keyring is available.
///
/// Writers hold a lock file, so two processes cannot lose each other's keys.
/// A file that can't be read or isn't a JSON object is never overwritten: it
/// is moved aside, bytes kept, and a warning names where it went.
class KeysFile : public KeyStore {
public:
    /// The keys file in `folder`; without one, in the profile's keys folder
    /// as it is at each use.
    explicit KeysFile(std::optional<QString> folder = std::nullopt);

    QString folder() const;
    QString path() const;

    std::optional<QString> read(const QString& account) override;
    bool write(const QString& account, const QString& text) override;
    bool remove(const QString& account) override;

    /// Every stored member; a missing, unreadable or malformed file reads as
    /// empty.
    QJsonObject keys() const;
    /// Where the last unreadable file was moved, if this store moved one.
    std::optional<QString> lastSetAside() const { return m_lastSetAside; }

private:
    bool update(const std::function<void(QJsonObject&)>& change);
    bool setAside();
    bool writeObject(const QJsonObject& object);

    std::optional<QString> m_folder;
    std::optional<QString> m_lastSetAside;
};
