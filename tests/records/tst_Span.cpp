/*
 * Checks merging a list of spans, intersecting two lists, converting a span to and from JSON, and
 * its equality and hashing. The list cases are written as short text such as "09:00-10:00
 * 11:00-12:00": spans() turns that text into records, the code under test runs on them, and
 * describe() turns the result back into text, so a failed comparison prints readable times. A
 * method ending in _data fills the table that the test of the same name then reads row by row. The
 * tests share no state and can run in any order.
 */
#include "TestMain.h"
#include "records/Span.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The date and UTC are fixed, so the rows mean the same in any time zone of the machine. Text that
// doesn't match hh:mm gives an invalid time, which QDateTime replaces by midnight, so a typo in a
// row shows up as 00:00 and not as an error.
QDateTime at(const QString& hhmm)
{
    return QDateTime(QDate(2024, 5, 1), QTime::fromString(hhmm, u"hh:mm"_s), Qt::UTC);
}

// "09:00-10:00 11:00-12:00" as spans on one fixed day.
QList<Span> spans(const QString& text)
{
    QList<Span> result;
    // Skipping empty parts turns "" into an empty list. Without it, split would return one empty
    // piece, and ends.at(1) below would be out of range.
    for (const QString& piece : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList ends = piece.split(u'-');
        // The order of the two ends isn't checked here: "11:00-10:00" gives a span that ends
        // before it starts, which the rows about reversed spans need.
        result.append({ at(ends.at(0)), at(ends.at(1)) });
    }
    return result;
}

// An empty list gives "", which is why rows that expect no spans say "". Only hours and minutes
// are printed, so a difference in the date or the seconds would not be seen.
QString describe(const QList<Span>& list)
{
    QStringList pieces;
    for (const Span& span : list)
        pieces.append(span.start.toString(u"hh:mm"_s) + u'-' + span.end.toString(u"hh:mm"_s));
    return pieces.join(u' ');
}

} // namespace

class TestSpan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Merging drops empty spans, sorts, and joins overlapping and touching spans.
    void merged_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("touching") << "09:00-10:00 10:00-11:00"
                                  << "09:00-11:00";
        QTest::newRow("contained") << "09:00-12:00 10:00-11:00"
                                   << "09:00-12:00";
        // The enclosing span comes second in the input, so the result is right only if sorting by
        // start comes before joining.
        QTest::newRow("contained after longer") << "10:00-11:00 09:00-12:00"
                                                << "09:00-12:00";
        QTest::newRow("zero length dropped") << "10:00-10:00"
                                             << "";
        QTest::newRow("reversed dropped") << "11:00-10:00 12:00-13:00"
                                          << "12:00-13:00";
        QTest::newRow("unsorted") << "14:00-15:00 09:00-10:00 11:00-12:00"
                                  << "09:00-10:00 11:00-12:00 14:00-15:00";
        // One minute is enough to keep two spans apart, while the "touching" row with 10:00 on
        // both sides joins them.
        QTest::newRow("gap kept") << "09:00-10:00 10:01-11:00"
                                  << "09:00-10:00 10:01-11:00";
        // With three starts at 09:00, the latest end, 11:00, must win, although a shorter span
        // comes before it and another after it.
        QTest::newRow("equal starts") << "09:00-10:00 09:00-11:00 09:00-09:30"
                                      << "09:00-11:00";
        // The contained 10:00-11:00 must not pull the running end back from 12:00. If it did,
        // 11:30 would look like the start of a new span, and the result would fall into two
        // pieces.
        QTest::newRow("chain through later end") << "09:00-12:00 10:00-11:00 11:30-13:00"
                                                 << "09:00-13:00";
        QTest::newRow("empty span inside a gap") << "09:00-10:00 10:30-10:30 11:00-12:00"
                                                 << "09:00-10:00 11:00-12:00";
    }

    void merged()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(describe(Span::merged(spans(input))), expected);
    }

    // Intersecting merges each side first and leaves out zero-length overlaps.
    void intersect_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");

        // 10:00-11:00 lies wholly inside the left span, while 11:30-13:00 is cut at the left end,
        // 12:00.
        QTest::newRow("split by two") << "09:00-12:00"
                                      << "10:00-11:00 11:30-13:00"
                                      << "10:00-11:00 11:30-12:00";
        QTest::newRow("touching gives nothing") << "09:00-10:00"
                                                << "10:00-11:00"
                                                << "";
        QTest::newRow("empty left") << ""
                                    << "09:00-10:00"
                                    << "";
        QTest::newRow("empty right") << "09:00-10:00"
                                     << ""
                                     << "";
        QTest::newRow("same span") << "09:00-10:00"
                                   << "09:00-10:00"
                                   << "09:00-10:00";
        // Merged first, the left side is 09:00-12:00. Compared piece by piece, it would give
        // 09:00-10:30 and 10:00-12:00, two results that overlap.
        QTest::newRow("overlaps inside one side merged") << "09:00-10:30 10:00-12:00"
                                                         << "08:00-13:00"
                                                         << "09:00-12:00";
        // Sorted, the sides are 08:00-10:00 13:00-15:00 and 09:00-13:30 14:00-16:00. The span
        // 09:00-13:30 meets both spans on the left, and 13:00-15:00 meets both on the right, so
        // neither may be dropped after its first match.
        QTest::newRow("unsorted sides") << "13:00-15:00 08:00-10:00"
                                        << "14:00-16:00 09:00-13:30"
                                        << "09:00-10:00 13:00-13:30 14:00-15:00";
        // Both first spans end at 10:00. Whichever side moves on first, the next pair only touches
        // at 10:00 and must add nothing, and 10:30-11:00 must still be found afterwards.
        QTest::newRow("equal ends advance one side") << "09:00-10:00 10:30-11:00"
                                                     << "09:30-10:00 10:00-12:00"
                                                     << "09:30-10:00 10:30-11:00";
        QTest::newRow("empty spans ignored") << "09:00-09:00 11:00-10:00"
                                             << "08:00-12:00"
                                             << "";
    }

    void intersect()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        QCOMPARE(describe(Span::intersect(spans(a), spans(b))), expected);
        // Swapping the sides must not change the result, so each row also covers its mirror image.
        QCOMPARE(describe(Span::intersect(spans(b), spans(a))), expected);
    }

    // Decoding keeps the order as given; encoding writes both instants back.
    void jsonForm()
    {
        // The end lies before the start, the end uses "+00:00" in place of "Z", and "x" is an
        // unknown key. None of these makes decoding fail.
        const Span reversed = json::decodeValue<Span>(
            QJsonDocument::fromJson(R"({"start":"2024-05-01T11:00:00Z","end":"2024-05-01T10:00:00+00:00","x":1})")
                .object());
        QCOMPARE(reversed, (Span { at(u"11:00"_s), at(u"10:00"_s) }));
        // The end was read as "+00:00" but is written with "Z", so encoding has one form whatever
        // the input used.
        QCOMPARE(reversed.toJson(),
            (QJsonObject { { u"start"_s, u"2024-05-01T11:00:00Z"_s }, { u"end"_s, u"2024-05-01T10:00:00Z"_s } }));
        QCOMPARE(json::decodeValue<Span>(reversed.toJson()), reversed);
    }

    void decodeFailures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");

        QTest::newRow("no end") << QByteArray(R"({"start":"2024-05-01T11:00:00Z"})") << "end";
        QTest::newRow("null start") << QByteArray(R"({"start":null,"end":"2024-05-01T11:00:00Z"})") << "start";
        QTest::newRow("bare date") << QByteArray(R"({"start":"2024-05-01","end":"2024-05-01T11:00:00Z"})") << "start";
        QTest::newRow("second element of a list") << QByteArray(
            R"([{"start":"2024-05-01T10:00:00Z","end":"2024-05-01T11:00:00Z"},{"start":"2024-05-01T10:00:00Z"}])")
                                                  << "[1].end";
    }

    void decodeFailures()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        try {
            // A row that holds a single object is wrapped into a list of one, so all rows go
            // through the same decode call. Its path then gains the prefix "[0].": "end" is
            // expected as "[0].end". The row that is already a list gives its full path.
            json::decode<QList<Span>>(json.startsWith('[') ? json : '[' + json + ']');
            // Reached only if nothing was thrown. Without it, input that decodes by mistake would
            // pass the test.
            QFAIL("decoded");
        } catch (const json::DecodeError& error) {
            QCOMPARE(error.pathText(), path.startsWith(u'[') ? path : u"[0]."_s + path);
        }
    }

    // Equal spans hash alike, whatever zone the instants were read in.
    void hashing()
    {
        const Span utc { at(u"09:00"_s), at(u"10:00"_s) };
        // 11:00 and 12:00 at +02:00 are 09:00 and 10:00 UTC, the same instants as in the span
        // above.
        const Span offset = json::decodeValue<Span>(QJsonObject {
            { u"start"_s, u"2024-05-01T11:00:00+02:00"_s }, { u"end"_s, u"2024-05-01T12:00:00+02:00"_s } });
        QCOMPARE(offset, utc);
        QCOMPARE(qHash(offset), qHash(utc));
        // The same two instants in swapped order must hash differently, which a symmetric mix such
        // as a plain XOR of both ends would not give.
        QVERIFY(qHash(Span { utc.end, utc.start }) != qHash(utc));
        QCOMPARE((QSet<Span> { utc, offset }).size(), 1);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestSpan)
#include "tst_Span.moc"
