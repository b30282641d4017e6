#pragma once

#include <QString>

#include <memory>
#include <optional>

/// Where the keys of saved connections are kept, by account (a server's
/// origin text). The stored text is the key itself, or "session:" followed
/// by a browser-session key.
///
/// Both programs read keys through `current()`: the system keyring when the
/// program installed one at start-up, else the keys file.
class KeyStore {
public:
    virtual ~KeyStore() = default;

    virtual std::optional<QString> read(const QString& account) = 0;
    /// False when the key could not be stored.
    virtual bool write(const QString& account, const QString& text) = 0;
    virtual void remove(const QString& account) = 0;

    /// The store in use.
    static KeyStore& current();
    /// Makes `store` the one in use; nullptr goes back to the keys file.
    static void install(std::shared_ptr<KeyStore> store);
};
