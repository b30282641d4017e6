#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class DefaultsReports;
class QSettings;

/// One settings domain: a per-user key–value store kept as an INI file.
///
/// Keys are used as given: characters that the file format treats as group
/// separators ("/" and "\\") are escaped inside, so "notifiedUpTo.https://x/"
/// is one key. Copies share one store. A write is seen at once by the store
/// and its copies, and reaches the file at the end of the event-loop turn
/// (at once when there is no application object); anything waiting is
/// written before the program ends, when the store is dropped, and before
/// another store of the process opens or syncs the same file.
/// The file is the owner's alone (0600, a named domain's folder 0700, also
/// when an earlier version made them wider), and its new name is on disk
/// before the write counts as done. A write that fails is told
/// (`reports()`); its changes stay in the store and go with the next write.
/// Safe to use from any thread.
class Defaults {
public:
    /// The domain named `domain` in the user's configuration folder
    /// ("<config>/Tolva/<domain>.conf").
    explicit Defaults(const QString& domain);

    /// A domain kept in the given file (tests, tools).
    static Defaults atPath(const QString& filePath);

    /// Where every store tells of its writes that fail.
    static DefaultsReports& reports();

    /// The folder that holds every named domain.
    static QString folder();

    QString fileName() const;
    /// False when the file cannot be written (its folder is not writable, or
    /// the file is unreadable).
    bool isWritable() const;

    bool contains(const QString& key) const;
    QVariant value(const QString& key) const;
    /// The stored value when it is a text; numbers and flags come back as
    /// texts from the file, so they read as texts too.
    std::optional<QString> string(const QString& key) const;
    /// The stored value only when it was stored as a date.
    std::optional<QDateTime> date(const QString& key) const;
    std::optional<bool> boolean(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    QStringList keys() const;

    void set(const QString& key, const QVariant& value);
    void remove(const QString& key);
    /// Writes pending changes and reads changes made by other processes.
    void sync();

    static QString escapedKey(const QString& key);
    static QString unescapedKey(const QString& key);

private:
    struct Store;
    explicit Defaults(std::shared_ptr<Store> store);

    std::shared_ptr<Store> m_store;
};
