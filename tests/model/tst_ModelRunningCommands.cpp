#include "GridEditSupport.h"
#include "TestMain.h"

#include "model/core/RunningCommands.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/structures/StructuresSection.h"

#include <algorithm>

/// The model knows which commands are under way, in every account: the quit
/// waits on `commands()`. A command of two writes counts as running from its
/// first request to the end of its last, whatever is shown meanwhile.
class TestModelRunningCommands : public GridEditSuite {
    Q_OBJECT

private:
    /// Makes the availability "s1" whole in another order: the order's write,
    /// then the availability's.
    static void makeWhole(CalendarModel& m)
    {
        QStringList order = m.structures().order();
        std::reverse(order.begin(), order.end());
        if (order.size() < 2)
            order.append(u"s-new"_s);
        m.structureCommands().switchMode(u"s1"_s, true, order);
    }

    /// The writes of `method` to `path` the first server heard with the first account's key.
    int writesTo(const QString& method, const QString& path) const
    {
        int count = 0;
        for (const FakeServer::Request& request : m_server.requestsTo(FakeServer::adminPath(path)))
            if (request.method == method && request.header("authorization") == "Bearer k1")
                ++count;
        return count;
    }

private Q_SLOTS:
    // Held between its two writes, the command is running and the wait for
    // all of them goes on, also once another account or server is shown;
    // the second write answered, it ends and so does the wait.
    void commandRunsUntilItsLastWrite_data()
    {
        QTest::addColumn<QString>("next"); // what is shown while the write is held
        QTest::newRow("the same account") << QString();
        QTest::newRow("another account of the server") << u"account"_s;
        QTest::newRow("another server") << u"server"_s;
    }
    void commandRunsUntilItsLastWrite()
    {
        QFETCH(QString, next);
        CalendarModel model;
        open(model, {});
        QCOMPARE(model.commands().running(), 0);
        const QString second = FakeServer::adminPath(u"structures/s1"_s);
        m_server.holdNext(second);
        makeWhole(model);
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(second) == 1; }));
        QCOMPARE(writesTo(u"PUT"_s, u"structures-order"_s), 1);
        if (next == u"account"_s)
            switchTo(model, otherAccountOf(m_server));
        else if (next == u"server"_s)
            switchToOther(model);

        const auto finished = std::make_shared<bool>(false);
        [](QCoro::Task<void> waiting, std::shared_ptr<bool> flag) -> QCoro::Task<void> {
            co_await std::move(waiting);
            *flag = true;
        }(model.commands().allFinished(), finished);
        m_env.clock->advance(2s);
        settleRequests(30);
        QVERIFY(model.commands().running() > 0);
        QVERIFY(!*finished);

        m_server.release(second);
        QVERIFY(nettest::pumpUntil([&] { return *finished; }));
        QCOMPARE(model.commands().running(), 0);
        QCOMPARE(writesTo(u"PATCH"_s, u"structures/s1"_s), 1);
    }
};

TOLVA_TEST_MAIN(TestModelRunningCommands)
#include "tst_ModelRunningCommands.moc"
