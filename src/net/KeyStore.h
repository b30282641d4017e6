#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

/// Where the keys of saved connections are kept, by account (a server's
/// origin text). The stored text is the key itself, or "session:" followed
/// by a browser-session key.
///
/// Both programs read keys through `current()`: the system keyring when the
/// program installed one at start-up, else the keys file.
///
/// Every form runs nothing else of the program while it waits: `read`,
/// `write` and `remove` block the caller until the store answers; the
/// `…Later` forms end the caller's turn instead and resume it with the
/// answer, so a change of connection that awaits them can find that another
/// was asked for meanwhile. A store that answers at once (the keys file)
/// finishes the `…Later` forms before they return.
class KeyStore {
public:
    virtual ~KeyStore() = default;

    virtual std::optional<QString> read(const QString& account) = 0;
    /// False when the key could not be stored.
    virtual bool write(const QString& account, const QString& text) = 0;
    /// False when a stored key could not be removed; an absent one is removed.
    virtual bool remove(const QString& account) = 0;

    virtual QCoro::Task<std::optional<QString>> readLater(QString account);
    virtual QCoro::Task<bool> writeLater(QString account, QString text);
    virtual QCoro::Task<bool> removeLater(QString account);

    /// The store in use.
    static KeyStore& current();
    /// The store in use, kept alive for a call that awaits it while another
    /// store is installed.
    static std::shared_ptr<KeyStore> held();
    /// Makes `store` the one in use; nullptr goes back to the keys file.
    static void install(std::shared_ptr<KeyStore> store);
};
