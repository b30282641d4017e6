#pragma once

// Shared pieces of the endpoint suites: a test server answering the whole
// catalogue, and JSON written with single quotes for readable tables.

#include "NetTestSupport.h"

#include "base/Clock.h"
#include "fakeserver/FakeServer.h"
#include "net/AdminAPI.h"
#include "net/GoogleActivity.h"
#include "net/OfflineCache.h"
#include "net/ServerReach.h"
#include "shared/AppProfile.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <QCoroTask>

/// One call of the admin API, as the endpoint suites' data tables hold it.
using EndpointCall = std::function<QCoro::Task<void>(const AdminAPI&)>;
Q_DECLARE_METATYPE(EndpointCall)

namespace nettest {

/// JSON with ' for " (none of the tables needs a real apostrophe).
inline QByteArray jsonText(QByteArray text)
{
    text.replace('\'', '"');
    return text;
}

inline QByteArray jsonText(const char* text)
{
    return jsonText(QByteArray(text));
}

inline QJsonObject jsonObject(const char* text)
{
    return QJsonDocument::fromJson(jsonText(text)).object();
}

/// Drops the result of a call, for tables of calls of any result type.
template <typename T> QCoro::Task<void> discard(QCoro::Task<T> task)
{
    co_await std::move(task);
}

/// A fresh profile, clock and test server for each suite.
struct EndpointFixture {
    QTemporaryDir home;
    FakeServer server;
    ManualClock clock { QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC) };

    bool setUp()
    {
        if (!home.isValid())
            return false;
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
        AppProfile::resetForTesting({ QStringLiteral("tolva") }, {});
        Clock::install(&clock);
        return server.start();
    }

    void reset()
    {
        ServerReach::resetForTesting();
        GoogleActivity::resetForTesting();
        OfflineCache::resetForTesting();
        QDir(AppProfile::supportFolder()).removeRecursively();
        QDir(AppProfile::cacheFolder()).removeRecursively();
        server.clearRequests();
        server.failAll(std::nullopt);
        server.serveCatalogue();
    }

    AdminAPI api() const { return AdminAPI { server.origin(), QStringLiteral("k1"), false, false, {} }; }

    void keep(const QString& path, const AdminAPI::Query& query, const QByteArray& bytes)
    {
        OfflineCache& cache = OfflineCache::of(server.origin());
        cache.keep(api().account(), path, query, bytes);
        cache.waitForWrites();
    }
};

} // namespace nettest
