#pragma once

// The fixture of the model suites that talk to test servers.

#include "ModelTestSupport.h"

#include "fakeserver/FakeServer.h"
#include "net/AdminAPI.h"
#include "net/NetTestSupport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>

namespace nettest {

/// The client's requests to `servers` still on their way or waiting for their
/// answer.
inline QList<const QNetworkReply*> requestsOpenTo(const QList<const FakeServer*>& servers)
{
    QList<const QNetworkReply*> open;
    for (const QNetworkReply* reply : AdminAPI::network().findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) {
        const bool toThem = std::any_of(servers.begin(), servers.end(), [reply](const FakeServer* server) {
            const QUrl origin = server->origin();
            return reply->url().host() == origin.host() && reply->url().port() == origin.port();
        });
        if (!reply->isFinished() && toThem)
            open.append(reply);
    }
    return open;
}

/// Runs the event loop until every request the client has sent to `servers`
/// is answered (but for those they hold or hang on purpose) and none of them
/// has heard a new one for `stillMs`: what a step set off has arrived, and so
/// has what its answers set off in turn. On a busy machine a request can take
/// longer than any fixed wait to arrive; the open replies tell that one is
/// still on its way.
inline void settleRequests(const QList<const FakeServer*>& servers, int stillMs = 60)
{
    const auto heard = [&servers] {
        qsizetype count = 0;
        for (const FakeServer* server : servers)
            count += server->requests().size();
        return count;
    };
    const auto answered = [&servers] {
        int kept = 0;
        for (const FakeServer* server : servers)
            kept += server->held() + server->hanging();
        return requestsOpenTo(servers).size() <= kept;
    };
    qsizetype seen = -1;
    while (true) {
        if (!pumpUntil(answered, 10'000)) {
            for (const QNetworkReply* reply : requestsOpenTo(servers))
                qWarning() << "Still unanswered:" << reply->operation() << reply->url();
        }
        const qsizetype now = heard();
        if (now == seen)
            return;
        seen = now;
        QTest::qWait(stillMs);
    }
}

} // namespace nettest

/// A model suite with two test servers, started once; before each test
/// function their logs are cleared, failures on demand end and every endpoint
/// is answered from the catalogue.
class ServerModelSuite : public ModelSuite {
    Q_OBJECT

protected:
    /// A connection to `server` with an admin key.
    static Connection connectionTo(const FakeServer& server) { return Connection { server.origin(), u"k1"_s }; }
    /// Connects `model` to the test server with nothing loaded yet. Until the
    /// event loop lets an answer in, every load the model starts then begins
    /// a fetch run at once, which takes the next `generation`: a suite counts
    /// the loads started by it.
    void connectUnloaded(CalendarModel& model)
    {
        model.setConnection(connectionTo(m_server));
        QCOMPARE(model.generation(), 0);
    }

    /// `nettest::settleRequests` over both servers.
    void settleRequests(int stillMs = 60) { nettest::settleRequests({ &m_server, &m_other }, stillMs); }

    void setUpSuite() override
    {
        QVERIFY(m_server.start());
        QVERIFY(m_other.start());
    }
    void setUpTest() override
    {
        // Requests of the last test function's loads that were still on their
        // way arrive now, not during this test.
        settleRequests(25);
        for (FakeServer* server : { &m_server, &m_other }) {
            server->stopHolding();
            server->clearRequests();
            server->failAll(std::nullopt);
            server->serveCatalogue();
            // The year read ahead after a load is the offline suite's subject:
            // elsewhere it has just been done.
            AppProfile::defaults().set(
                SavedState::key(SavedState::Setting::YearReadAt, Account::of(server->origin(), u"k1"_s)),
                m_env.clock->now());
        }
    }

    FakeServer m_server;
    /// A second server, for what must stay with one of two.
    FakeServer m_other;
};
