#pragma once

// The fixture of the model suites that talk to test servers.

#include "ModelTestSupport.h"

#include "fakeserver/FakeServer.h"
#include "net/NetTestSupport.h"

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

    void setUpSuite() override
    {
        QVERIFY(m_server.start());
        QVERIFY(m_other.start());
    }
    void setUpTest() override
    {
        // Requests of the last test function's loads that were still on their
        // way arrive now, not during this test.
        qsizetype seen = -1;
        while (seen != m_server.requests().size() + m_other.requests().size()) {
            seen = m_server.requests().size() + m_other.requests().size();
            QTest::qWait(25);
        }
        for (FakeServer* server : { &m_server, &m_other }) {
            server->stopHolding();
            server->clearRequests();
            server->failAll(std::nullopt);
            server->serveCatalogue();
            // The year read ahead after a load is the offline suite's subject:
            // elsewhere it has just been done.
            AppProfile::defaults().set(u"yearReadAt."_s + server->origin().toString(), m_env.clock->now());
        }
    }

    FakeServer m_server;
    /// A second server, for what must stay with one of two.
    FakeServer m_other;
};
