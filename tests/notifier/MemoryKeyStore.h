/*
 * Holds keys in a public hash that a test can fill or inspect directly; an account without an
 * entry reads as nullopt, and a second write for an account replaces the first.
 */
#pragma once

#include "net/KeyStore.h"

#include <QHash>

/// Keys kept in memory, by account.
class MemoryKeyStore : public KeyStore {
public:
    QHash<QString, QString> keys;

    std::optional<QString> read(const QString& account) override
    {
        const auto found = keys.constFind(account);
        return found == keys.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }
    bool write(const QString& account, const QString& text) override
    {
        keys.insert(account, text);
        return true;
    }
    bool remove(const QString& account) override
    {
        keys.remove(account);
        return true;
    }
};
