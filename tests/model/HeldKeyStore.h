#pragma once

// A key store double for the suites of changes of server: keys in memory,
// whose awaited reads can be held back.

#include "net/KeyStore.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QPromise>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include <QCoroFuture>

#include <memory>
#include <utility>

/// Keys in memory whose awaited reads wait, while `holding`, until the test
/// releases them; removals fail while `failRemoval` is set.
class HeldKeyStore : public KeyStore {
public:
    QHash<QString, QString> keys;
    bool holding = false;
    bool failRemoval = false;
    /// The accounts written, in order.
    QStringList writes;
    /// Awaited reads that have answered.
    int answered = 0;

    std::optional<QString> read(const QString& account) override { return lookup(account); }
    bool write(const QString& account, const QString& text) override
    {
        writes.append(account);
        keys.insert(account, text);
        return true;
    }
    bool remove(const QString& account) override
    {
        if (failRemoval)
            return false;
        keys.remove(account);
        return true;
    }

    QCoro::Task<std::optional<QString>> readLater(QString account) override
    {
        if (holding) {
            auto gate = std::make_shared<QPromise<void>>();
            gate->start();
            const QFuture<void> released = gate->future();
            m_held.append({ account, gate });
            co_await released;
        }
        ++answered;
        co_return lookup(account);
    }

    /// The accounts whose reads wait, in the order asked.
    QStringList held() const
    {
        QStringList accounts;
        for (const auto& [account, gate] : m_held)
            accounts.append(account);
        return accounts;
    }
    /// Lets the first waiting read of `origin` answer.
    void release(const QUrl& origin)
    {
        for (qsizetype i = 0; i < m_held.size(); ++i) {
            if (m_held.at(i).first == origin.toString()) {
                const std::shared_ptr<QPromise<void>> gate = m_held.takeAt(i).second;
                gate->finish();
                return;
            }
        }
        QFAIL("no read of that server waits");
    }

private:
    std::optional<QString> lookup(const QString& account) const
    {
        const auto found = keys.constFind(account);
        return found == keys.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }

    QList<std::pair<QString, std::shared_ptr<QPromise<void>>>> m_held;
};
