#pragma once

#include "net/KeyStore.h"
#include "net/KeysFile.h"

#include <QString>

#include <memory>

/// Keys in the desktop's keyring (Secret Service, KWallet), one item per
/// server under the profile's service name. A key found only in the keys
/// file (saved while no keyring answered) moves into the keyring when read.
class SystemKeyring : public KeyStore {
public:
    /// `service` names the items; `fallback` is the keys file that keys move
    /// out of.
    explicit SystemKeyring(const QString& service, std::shared_ptr<KeysFile> fallback);

    /// The service name of this profile's items.
    static QString defaultService();
    /// Whether a keyring answers on this desktop; asks it, waiting a few
    /// seconds at most.
    static bool available();
    /// Makes the keyring the key store in use when one answers; else keys
    /// stay in the keys file. Returns whether the keyring was installed.
    static bool installIfAvailable();

    std::optional<QString> read(const QString& account) override;
    bool write(const QString& account, const QString& text) override;
    void remove(const QString& account) override;

private:
    QString m_service;
    std::shared_ptr<KeysFile> m_fallback;
};
