#include "TestMain.h"
#include "shared/LiveStream.h"

#include "StreamPeer.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Answer = StreamPeer::Answer;
using Request = StreamPeer::Request;

namespace {

const QByteArray kHello = "event: hello\n\n"_ba;

} // namespace

class TestLiveStream : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ManualClock> m_clock;
    QList<bool> m_reports;
    QList<LiveNotice> m_notices;
    int m_sourceCalls = 0;

    std::unique_ptr<LiveStream> makeStream(const StreamPeer& peer, bool giveRequest = true)
    {
        const quint16 port = peer.port();
        return std::make_unique<LiveStream>(
            [this, port, giveRequest]() -> std::optional<QNetworkRequest> {
                ++m_sourceCalls;
                if (!giveRequest)
                    return std::nullopt;
                QNetworkRequest request(QUrl(u"http://127.0.0.1:%1/api/v1/admin/live"_s.arg(port)));
                request.setRawHeader("Accept", "text/plain");
                return request;
            },
            [this](const LiveNotice& notice) { m_notices.append(notice); },
            [this](bool connected) { m_reports.append(connected); }, *m_clock);
    }

    // The delays of the clock's pending timers, in milliseconds.
    QList<qint64> delays() const
    {
        QList<qint64> result;
        for (const auto delay : m_clock->pendingDelays())
            result.append(delay.count());
        return result;
    }

private Q_SLOTS:
    void init()
    {
        // A reply aborted while Qt still has its failure to hand it is failed
        // twice, and Qt says so: no attempt may end that way.
        QTest::failOnWarning(QRegularExpression(u"QNetworkReply.*must only be called once"_s));
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2024, 5, 3), QTime(9, 0), Qt::UTC));
        m_reports.clear();
        m_notices.clear();
        m_sourceCalls = 0;
    }

    // Connected after "hello"; one notice per good "change" event, bad data
    // dropped without ending the stream; the end of the stream reports not
    // connected and waits 2 s.
    void helloThenNotices()
    {
        StreamPeer peer([](int, const Request&) {
            return Answer { 200, kHello + "event: change\ndata: {\"topics\": [\"events\"]}\n\n"_ba, true };
        });
        auto stream = makeStream(peer);
        stream->start();
        QVERIFY(stream->running());
        QTRY_COMPARE(m_notices.size(), 1);
        QCOMPARE(m_reports, QList<bool> { true });
        QCOMPARE(m_notices.at(0), (LiveNotice { { u"events"_s }, std::nullopt }));
        QCOMPARE(peer.requests().at(0).headers.value("accept"), "text/event-stream"_ba);
        QVERIFY(!peer.requests().at(0).headers.contains("last-event-id"));

        peer.write("event: change\ndata: nope\n\nevent: change\ndata: {\"origin\":\"C\"}\n\n"
                   ": keep-alive\nevent: change\ndata: {\"topics\":[\"bookings\"],\n"
                   "data: \"origin\":\"C\"}\n\n"_ba);
        QTRY_COMPARE(m_notices.size(), 2);
        QCOMPARE(m_notices.at(1), (LiveNotice { { u"bookings"_s }, u"C"_s }));
        QCOMPARE(m_reports, QList<bool> { true });

        peer.close();
        QTRY_COMPARE(m_reports, (QList<bool> { true, false }));
        QCOMPARE(delays(), QList<qint64> { 2000 });
    }

    // With no server answering well the waits are 2, 5, 12.5, 31.25, 60, 60 s,
    // and each attempt reports not connected once.
    void backOff()
    {
        StreamPeer peer([](int, const Request&) { return Answer { 500, "boom"_ba }; });
        auto stream = makeStream(peer);
        stream->start();
        const QList<qint64> waits { 2000, 5000, 12500, 31250, 60000, 60000 };
        for (qsizetype i = 0; i < waits.size(); ++i) {
            QTRY_COMPARE(delays(), QList<qint64> { waits[i] });
            QCOMPARE(peer.requests().size(), i + 1);
            QCOMPARE(m_reports, QList<bool>(i + 1, false));
            m_clock->advance(std::chrono::milliseconds(waits[i] - 1));
            QCoreApplication::processEvents();
            QCOMPARE(peer.requests().size(), i + 1);
            m_clock->advance(1ms);
        }
        QTRY_COMPARE(peer.requests().size(), waits.size() + 1);
    }

    // 401, 403 and 404 report not connected twice and wait 300 s; the wait
    // after that is 60 s.
    void refusedWaitsLong_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("403") << 403;
        QTest::newRow("404") << 404;
    }

    void refusedWaitsLong()
    {
        QFETCH(int, status);
        StreamPeer peer([status](int index, const Request&) { return Answer { index == 0 ? status : 502, {} }; });
        auto stream = makeStream(peer);
        stream->start();
        QTRY_COMPARE(delays(), QList<qint64> { 300000 });
        QCOMPARE(m_reports, (QList<bool> { false, false }));
        m_clock->advance(299999ms);
        QCoreApplication::processEvents();
        QCOMPARE(peer.requests().size(), 1);
        m_clock->advance(1ms);
        QTRY_COMPARE(delays(), QList<qint64> { 60000 });
        QCOMPARE(peer.requests().size(), 2);
        QCOMPARE(m_reports, QList<bool>(3, false));
    }

    // The last event id is sent again on the next attempt and after a plain
    // stop; a forgetting stop clears it.
    void lastEventId()
    {
        StreamPeer peer([](int index, const Request&) {
            if (index == 0)
                return Answer { 200, "id: 41\nevent: change\ndata: {\"topics\":[\"a\"]}\n\nid: \n\n"_ba };
            if (index == 1)
                return Answer { 200, "id: 42\n\n"_ba, true };
            return Answer { 200, kHello, true };
        });
        auto stream = makeStream(peer);
        stream->start();
        QTRY_COMPARE(delays(), QList<qint64> { 2000 });
        QCOMPARE(stream->lastEventId(), std::optional<QString>(QString())); // an empty id is still an id
        m_clock->advance(2000ms);
        QTRY_COMPARE(peer.requests().size(), 2);
        QCOMPARE(peer.requests().at(1).headers.value("last-event-id"), QByteArray());
        QVERIFY(peer.requests().at(1).headers.contains("last-event-id"));
        QTRY_COMPARE(stream->lastEventId(), std::optional<QString>(u"42"_s));

        stream->stop();
        stream->start();
        QTRY_COMPARE(peer.requests().size(), 3);
        QCOMPARE(peer.requests().at(2).headers.value("last-event-id"), "42"_ba);

        stream->stop(true);
        QVERIFY(!stream->running());
        stream->start();
        QTRY_COMPARE(peer.requests().size(), 4);
        QVERIFY(!peer.requests().at(3).headers.contains("last-event-id"));
    }

    // A source that gives no request ends the loop for good: one report, no
    // retry, still running; only stop and start try again.
    void noRequestEndsTheLoop()
    {
        StreamPeer peer([](int, const Request&) { return Answer {}; });
        auto stream = makeStream(peer, false);
        stream->start();
        QTRY_COMPARE(m_reports, QList<bool> { false });
        QCOMPARE(m_sourceCalls, 1);
        QVERIFY(stream->running());
        QVERIFY(delays().isEmpty());

        stream->start();
        QCoreApplication::processEvents();
        QCOMPARE(m_sourceCalls, 1);

        stream->stop();
        QCoreApplication::processEvents();
        QCOMPARE(m_reports, QList<bool> { false }); // the ended loop has said its last word
        stream->start();
        QTRY_COMPARE(m_sourceCalls, 2);
        QTRY_COMPARE(m_reports, (QList<bool> { false, false }));
    }

    // Stopping during a wait reports not connected once more and sends nothing.
    void stopDuringWait()
    {
        StreamPeer peer([](int, const Request&) { return Answer { 503, {} }; });
        auto stream = makeStream(peer);
        stream->start();
        QTRY_COMPARE(delays(), QList<qint64> { 2000 });
        stream->stop();
        QVERIFY(!stream->running());
        QTRY_COMPARE(m_reports, (QList<bool> { false, false }));
        QVERIFY(delays().isEmpty());
        m_clock->advance(600000ms);
        QCoreApplication::processEvents();
        QCOMPARE(peer.requests().size(), 1);
        QCOMPARE(m_reports.size(), 2);
    }

    // Stopping from inside a notice delivers nothing more of the stream.
    void stopInsideNotice()
    {
        StreamPeer peer([](int, const Request&) {
            return Answer { 200,
                "event: change\ndata: {\"topics\":[\"a\"]}\n\nevent: change\ndata: {\"topics\":[\"b\"]}\n\n"_ba, true };
        });
        std::unique_ptr<LiveStream> stream;
        stream = std::make_unique<LiveStream>(
            [&peer] { return QNetworkRequest(QUrl(u"http://127.0.0.1:%1/live"_s.arg(peer.port()))); },
            [this, &stream](const LiveNotice& notice) {
                m_notices.append(notice);
                stream->stop();
            },
            [this](bool connected) { m_reports.append(connected); }, *m_clock);
        stream->start();
        QTRY_COMPARE(m_reports, QList<bool> { false });
        QCOMPARE(m_notices.size(), 1);
        QVERIFY(delays().isEmpty());
    }

    // One connection lives at most 7 days; then it is made again.
    void longestConnection()
    {
        StreamPeer peer([](int, const Request&) { return Answer { 200, kHello, true }; });
        auto stream = makeStream(peer);
        stream->start();
        QTRY_COMPARE(m_reports, QList<bool> { true });
        m_clock->advance(LiveStream::kLongestConnection - 1ms);
        QCoreApplication::processEvents();
        QCOMPARE(m_reports, QList<bool> { true });
        m_clock->advance(1ms);
        QTRY_COMPARE(m_reports, (QList<bool> { true, false }));
        QCOMPARE(delays(), QList<qint64> { 2000 });
        m_clock->advance(2000ms);
        QTRY_COMPARE(m_reports, (QList<bool> { true, false, true }));
        QCOMPARE(peer.requests().size(), 2);
    }

    // A line that never ends is cut at 1 MiB: the connection is dropped and
    // made again after the wait.
    void overLongLineReconnects()
    {
        StreamPeer peer([](int index, const Request&) {
            if (index == 0)
                return Answer { 200, kHello + "data: " + QByteArray(EventStreamParser::kDefaultLimit + 16, 'a'), true };
            return Answer { 200, kHello, true };
        });
        auto stream = makeStream(peer);
        stream->start();
        QTRY_COMPARE(m_reports, (QList<bool> { true, false }));
        QTRY_VERIFY(!peer.lastOpen());
        QCOMPARE(delays(), QList<qint64> { 2000 });
        m_clock->advance(2000ms);
        QTRY_COMPARE(m_reports, (QList<bool> { true, false, true }));
        QCOMPARE(peer.requests().size(), 2);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestLiveStream)
#include "tst_LiveStream.moc"
