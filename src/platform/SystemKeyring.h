#pragma once

#include "net/KeyStore.h"
#include "net/KeysFile.h"

#include <QString>

#include <memory>

/// Keys in the desktop's keyring (Secret Service, KWallet), one item per
/// server under the profile's service name. A key found only in the keys
/// file (saved while no keyring answered) moves into the keyring when read.
///
/// The keyring answers over D-Bus; its jobs run on a thread of their own, in
/// the order asked, each given a few seconds. No form runs an event loop in
/// the caller's thread: `read`, `write` and `remove` block it, the `…Later`
/// forms end its turn until the answer comes.
class SystemKeyring : public KeyStore {
public:
    /// `service` names the items; `fallback` is the keys file that keys move
    /// out of.
    explicit SystemKeyring(const QString& service, std::shared_ptr<KeysFile> fallback);

    /// The service name of this profile's items.
    static QString defaultService();
    /// Whether a keyring answers on this desktop; asks it, blocking a few
    /// seconds at most.
    static bool available();
    /// Makes the keyring the key store in use when one answers; else keys
    /// stay in the keys file. Returns whether the keyring was installed.
    static bool installIfAvailable();
    /// Ends the keyring's thread: later calls answer as if no keyring
    /// answered. Runs as the application object goes; before that only where
    /// the keyring itself is about to go away (its D-Bus connection closing
    /// ends the process).
    static void shutDown();

    std::optional<QString> read(const QString& account) override;
    bool write(const QString& account, const QString& text) override;
    bool remove(const QString& account) override;

    QCoro::Task<std::optional<QString>> readLater(QString account) override;
    QCoro::Task<bool> writeLater(QString account, QString text) override;
    QCoro::Task<bool> removeLater(QString account) override;

private:
    QString m_service;
    std::shared_ptr<KeysFile> m_fallback;
};
