/*
 * Checks two steps of the live stream: EventStreamParser turning bytes into events, and
 * LiveStream::notice() turning an event's data into a notice. Network reads can end anywhere, so
 * the parser tests feed the same bytes cut at many places and expect the same events. The limits
 * are tried with small constructor values, the first for a line and the second for an event's
 * data. Once a limit is passed, the parser gives nothing more until reset() is called.
 */
#include "TestMain.h"
#include "shared/EventStreamParser.h"
#include "shared/LiveStream.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Lets QTest columns carry these types through QVariant. The macro has to stand outside any
// namespace and before the first use of the type.
Q_DECLARE_METATYPE(ServerEvent)
Q_DECLARE_METATYPE(std::optional<LiveNotice>)

namespace {

using Events = QList<ServerEvent>;

// Leaving out the id means the event had no id line of its own.
ServerEvent sse(const QString& type, const QString& data, std::optional<QString> id = std::nullopt)
{
    return ServerEvent { type, data, std::move(id) };
}

// The cuts are offsets from the start of the stream, in rising order and within its size. Cuts 3
// and 5 of nine bytes feed bytes 0-2, 3-4 and 5-8 to one parser.
QList<ServerEvent> feedInPieces(const QByteArray& stream, const QList<qsizetype>& cuts)
{
    EventStreamParser parser;
    QList<ServerEvent> events;
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        // Two equal cuts make this piece empty, which the parser must accept without effect.
        events += parser.feed(QByteArrayView(stream).sliced(from, cut - from));
        from = cut;
    }
    // The rest after the last cut; with no cuts this is the whole stream in one piece.
    events += parser.feed(QByteArrayView(stream).sliced(from));
    return events;
}

// Makes the events readable in failure messages, for example "[change|z|7]", with "-" for a
// missing id.
QString describe(const Events& events)
{
    QStringList parts;
    for (const ServerEvent& e : events)
        parts << u"[%1|%2|%3]"_s.arg(e.type, e.data, e.id.value_or(u"-"_s));
    return parts.join(u' ');
}

} // namespace

class TestEventStreamParser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every split of a stream gives the events of the whole stream.
    void anySplit_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<Events>("events");

        const QString topics = u"{\"topics\":[\"events\"]}"_s;
        // The hello event has no data line and is still reported, with empty data.
        QTest::newRow("hello then change") << "event: hello\n\nevent: change\ndata: {\"topics\":[\"events\"]}\n\n"_ba
                                           << Events { sse(u"hello"_s, {}), sse(u"change"_s, topics) };
        QTest::newRow("crlf") << "event: hello\r\n\r\nevent: change\r\ndata: {\"topics\":[\"events\"]}\r\n\r\n"_ba
                              << Events { sse(u"hello"_s, {}), sse(u"change"_s, topics) };
        // Data lines of one event are joined with a line feed between them.
        QTest::newRow("data over two lines") << "event: change\ndata: {\"topics\":\ndata: [\"a\"]}\n\n"_ba
                                             << Events { sse(u"change"_s, u"{\"topics\":\n[\"a\"]}"_s) };
        // Only one space after the colon belongs to the format; a second is part of the value.
        // Without an event line the type is "message".
        QTest::newRow("one space removed")
            << "data:x\n\ndata: x\n\ndata:  x\n\n"_ba
            << Events { sse(u"message"_s, u"x"_s), sse(u"message"_s, u"x"_s), sse(u"message"_s, u" x"_s) };
        // A line starting with a colon is a comment and neither ends nor changes the event around
        // it.
        QTest::newRow("comments") << ": ping\n:\nevent: change\n: between\ndata: y\n\n"_ba
                                  << Events { sse(u"change"_s, u"y"_s) };
        // The id is not carried over: the second event has none, although the first had 7.
        QTest::newRow("id belongs to one event")
            << "id: 7\nevent: change\ndata: z\n\nevent: change\ndata: w\n\n"_ba
            << Events { sse(u"change"_s, u"z"_s, u"7"_s), sse(u"change"_s, u"w"_s) };
        QTest::newRow("lone carriage return ends nothing")
            << "data: a\rb\n\n"_ba << Events { sse(u"message"_s, u"ab"_s) };
        // Only a blank line completes an event, so "c" is never reported even though its own line
        // is finished.
        QTest::newRow("unfinished line and event dropped")
            << "data: a\n\ndata: b\n\ndata: c\ndata: d"_ba
            << Events { sse(u"message"_s, u"a"_s), sse(u"message"_s, u"b"_s) };
        // Field names are case-sensitive: "Event: x" is an unknown field, so the type stays
        // "message".
        QTest::newRow("other fields and bare lines ignored")
            << "retry: 10\nbogus\nEvent: x\ndata: q\n\n"_ba << Events { sse(u"message"_s, u"q"_s) };
        QTest::newRow("invalid utf-8 replaced") << "data: \xff!\n\n"_ba << Events { sse(u"message"_s, u"\uFFFD!"_s) };
        // These characters take two, three and four bytes, so some cuts fall inside one. Decoding
        // each piece by itself would break them.
        QTest::newRow("multi-byte characters") << "data: é€😀\n\n"_ba << Events { sse(u"message"_s, u"é€😀"_s) };
        // The result is "x" and not a line feed followed by "x": an empty first line adds no
        // separator.
        QTest::newRow("empty value then value") << "data:\ndata: x\n\n"_ba << Events { sse(u"message"_s, u"x"_s) };
        QTest::newRow("type resets after dispatch")
            << "event: change\n\ndata: m\n\n"_ba << Events { sse(u"change"_s, {}), sse(u"message"_s, u"m"_s) };
        QTest::newRow("colon in value") << "data: a:b\n\n"_ba << Events { sse(u"message"_s, u"a:b"_s) };
    }

    void anySplit()
    {
        QFETCH(QByteArray, stream);
        QFETCH(Events, events);

        QCOMPARE(describe(feedInPieces(stream, {})), describe(events));
        // Tries every pair of cuts, including equal ones, which amount to a single cut. A stream
        // of 11 bytes gives 10 + 9 + ... + 1 = 55 pairs.
        for (qsizetype cut = 1; cut < stream.size(); ++cut) {
            for (qsizetype second = cut; second < stream.size(); ++second) {
                const Events got = feedInPieces(stream, { cut, second });
                // Compares the events themselves and builds the text only on failure, as this runs
                // for a great many pairs.
                if (got != events)
                    QFAIL(qPrintable(u"cuts %1, %2: %3"_s.arg(cut).arg(second).arg(describe(got))));
            }
        }
        // One byte per call, the finest split there is.
        QList<qsizetype> everyByte;
        for (qsizetype cut = 1; cut < stream.size(); ++cut)
            everyByte << cut;
        QCOMPARE(describe(feedInPieces(stream, everyByte)), describe(events));
    }

    // A line longer than the limit stops the parser, however it arrives;
    // events before it are kept, nothing after it is read.
    void overLongLine()
    {
        // With a limit of 16, "data: ok" has 8 bytes and passes, while the second data line has 6
        // + 16 = 22. The last line would fit, but comes too late to be read.
        const QByteArray stream = "data: ok\n\ndata: 0123456789abcdef\n\ndata: later\n\n"_ba;
        // Both ends are included, so one of the two pieces may be empty. A late cut also shows
        // that a second feed() after the overflow adds nothing.
        for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
            EventStreamParser parser(16, 64);
            Events got = parser.feed(QByteArrayView(stream).first(cut));
            got += parser.feed(QByteArrayView(stream).sliced(cut));
            QVERIFY2(parser.overflowed(), qPrintable(QString::number(cut)));
            QCOMPARE(got, Events { sse(u"message"_s, u"ok"_s) });
        }
        // Carriage returns do not count toward the limit.
        EventStreamParser parser(8, 64);
        // Without the carriage returns the line is exactly 8 bytes, so a line as long as the limit
        // is still accepted.
        QCOMPARE(parser.feed("data: ab\r\r\r\n\n"_ba), Events { sse(u"message"_s, u"ab"_s) });
        QVERIFY(!parser.overflowed());
    }

    // An event's data grown past the limit over many short lines stops it too.
    void overLongEvent()
    {
        EventStreamParser parser(64, 10);
        QVERIFY(parser.feed("data: 12345\ndata: 6789\n\n"_ba).size() == 1); // 5 + 1 + 4 = 10
        QVERIFY(!parser.overflowed());
        // Now 5 + 1 + 5 = 11, one over the limit, counting the line feed that joins the two lines.
        QVERIFY(parser.feed("data: 12345\ndata: 67890\n\n"_ba).isEmpty());
        QVERIFY(parser.overflowed());
        // Even a small event is refused while the parser is stopped; only reset() makes it read
        // again.
        QVERIFY(parser.feed("data: a\n\n"_ba).isEmpty());
        parser.reset();
        QCOMPARE(parser.feed("data: a\n\n"_ba).size(), 1);
    }

    // A "change" event's data becomes a notice only when it is the expected object.
    void notice_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<std::optional<LiveNotice>>("notice");

        using N = std::optional<LiveNotice>;
        QTest::newRow("topics") << u"{\"topics\":[\"events\",\"bookings\"]}"_s
                                << N(LiveNotice { { u"events"_s, u"bookings"_s }, std::nullopt });
        QTest::newRow("duplicates collapse") << u"{\"topics\":[\"a\",\"a\"]}"_s << N(LiveNotice { { u"a"_s }, {} });
        // An empty topic list still makes a notice, and the unknown key "x" is ignored.
        QTest::newRow("origin") << u"{\"topics\":[],\"origin\":\"C1\",\"x\":1}"_s << N(LiveNotice { {}, u"C1"_s });
        // A null origin counts as absent, whereas the number in the next row spoils the whole
        // notice.
        QTest::newRow("null origin") << u"{\"topics\":[\"a\"],\"origin\":null}"_s << N(LiveNotice { { u"a"_s }, {} });
        QTest::newRow("origin not text") << u"{\"topics\":[\"a\"],\"origin\":5}"_s << N();
        QTest::newRow("no topics") << u"{\"origin\":\"C1\"}"_s << N();
        QTest::newRow("topics not texts") << u"{\"topics\":[1]}"_s << N();
        QTest::newRow("topics not a list") << u"{\"topics\":\"a\"}"_s << N();
        QTest::newRow("not json") << u"x"_s << N();
        QTest::newRow("a list") << u"[\"a\"]"_s << N();
        QTest::newRow("empty") << QString() << N();
        // The earlier values, 1 and 5, would each be refused alone; they do no harm because the
        // later ones replace them.
        QTest::newRow("key twice: the last holds")
            << u"{\"topics\":[1],\"topics\":[\"a\"],\"origin\":5,\"origin\":\"C1\"}"_s
            << N(LiveNotice { { u"a"_s }, u"C1"_s });
        // The reverse case: a good first value does not help when the last one is null.
        QTest::newRow("key twice: the last fails") << u"{\"topics\":[\"a\"],\"topics\":null}"_s << N();
        QTest::newRow("text after the object") << u"{\"topics\":[\"a\"]} {}"_s << N();
        QTest::newRow("trailing comma") << u"{\"topics\":[\"a\",]}"_s << N();
        // Only white space may stand around the object; the row with a second object after it is
        // refused.
        QTest::newRow("blanks around") << u" \r\n{\"topics\":[\"a\"]}\t"_s << N(LiveNotice { { u"a"_s }, {} });
        QTest::newRow("null") << u"null"_s << N();
        // The escape is half of a surrogate pair and so no valid character; the notice is refused,
        // not repaired.
        QTest::newRow("lone surrogate in a topic") << u"{\"topics\":[\"\\ud800\"]}"_s << N();
    }

    void notice()
    {
        QFETCH(QString, data);
        QFETCH(std::optional<LiveNotice>, notice);
        QCOMPARE(LiveStream::notice(data), notice);
    }

    // "all" names every topic.
    void noticeTopics()
    {
        // The list holds only "all", yet has() must say yes to topics that were not named.
        const LiveNotice all { { u"all"_s }, {} };
        QVERIFY(all.all() && all.has(u"events"_s) && all.has(u"people"_s));
        const LiveNotice events { { u"events"_s }, {} };
        QVERIFY(!events.all() && events.has(u"events"_s) && !events.has(u"people"_s));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestEventStreamParser)
#include "tst_EventStreamParser.moc"
