/*
 * Feeds SVG path data strings to SVGPath::parse and compares the resulting painter path, written
 * out as text by pathText, with the expected text. Qt Test runs each slot once per row of the slot
 * named after it with _data, so a new case is normally just a new row. Rows that stop early still
 * expect the segments read before the fault, because a parse keeps what it has completed.
 */
#include "PathText.h"
#include "TestMain.h"
#include "ui/icons/SVGPath.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestSVGPath : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Numbers: a second point or a sign starts the next number; runs of
    // separators are fine; exponents need digits; only finite values.
    void numbers_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("complete");

        QTest::newRow("second point starts a number") << u"M1.5.5"_s << u"M1.5,0.5"_s << true;
        QTest::newRow("sign starts a number") << u"M10-5"_s << u"M10,-5"_s << true;
        QTest::newRow("plus sign") << u"M+5 1"_s << u"M5,1"_s << true;
        QTest::newRow("leading point") << u"M.5-.5"_s << u"M0.5,-0.5"_s << true;
        QTest::newRow("trailing point") << u"M5. 1"_s << u"M5,1"_s << true;
        // The L ends the number before it, so this reads 1e2 = 100, 1E-2 = 0.01 and 2.5e+1 = 25.
        QTest::newRow("exponents") << u"M1e2 1E-2L2.5e+1 0"_s << u"M100,0.01 L25,0"_s << true;
        QTest::newRow("double comma") << u"M1,,2"_s << u"M1,2"_s << true;
        QTest::newRow("separators of every kind") << u" M1\t2\r\n,L3 4 "_s << u"M1,2 L3,4"_s << true;
        QTest::newRow("exponent without digits stops") << u"M0 0L1e 2"_s << u"M0,0"_s << false;
        QTest::newRow("lone sign stops") << u"M0 0L- 2"_s << u"M0,0"_s << false;
        QTest::newRow("lone point stops") << u"M0 0L. 2"_s << u"M0,0"_s << false;
        QTest::newRow("too large stops") << u"M0 0L1e999 2"_s << u"M0,0"_s << false;
        // A command adds its segment only once all its coordinates are read, so the lone 1 leaves
        // no trace in the path.
        QTest::newRow("missing coordinate stops") << u"M0 0L1"_s << u"M0,0"_s << false;
    }

    void numbers()
    {
        QFETCH(QString, data);
        QFETCH(QString, path);
        QFETCH(bool, complete);
        // Starts as the opposite of the expected value, so a parse that never writes the flag
        // fails the comparison below.
        bool readToEnd = !complete;
        QCOMPARE(pathText(SVGPath::parse(QStringView(data), &readToEnd)), path);
        QCOMPARE(readToEnd, complete);
    }

    // Commands: absolute and relative, implicit repetition, the reflections of
    // S and T, close returning to the subpath's start, and where a parse stops.
    void commands_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("complete");

        QTest::newRow("move then implicit lines") << u"M10 10 20 20"_s << u"M10,10 L20,20"_s << true;
        QTest::newRow("relative move then relative lines") << u"m10 10 20 20"_s << u"M10,10 L30,30"_s << true;
        // The close adds the line back to 0,0, and l5 5 counts from there; counted from 10,10 it
        // would end at 15,15.
        QTest::newRow("relative after close starts at subpath start")
            << u"M0 0 L10 0 L10 10 z l5 5"_s << u"M0,0 L10,0 L10,10 L0,0 M0,0 L5,5"_s << true;
        QTest::newRow("horizontal and vertical") << u"M1 2H5V7h-1v-2"_s << u"M1,2 L5,2 L5,7 L4,7 L4,5"_s << true;
        QTest::newRow("relative cubic uses the row's start for every point")
            << u"M10 10c1 1 2 2 3 3"_s << u"M10,10 C11,11;12,12;13,13"_s << true;
        QTest::newRow("smooth cubic after a line uses the current point")
            << u"M0 0L10 0S20 10 30 0"_s << u"M0,0 L10,0 C10,0;20,10;30,0"_s << true;
        // The last control point 10,10 mirrored about the current point 10,0 gives 10,-10.
        QTest::newRow("smooth cubic reflects the last control point")
            << u"M0 0C0 10 10 10 10 0S20 -10 20 0"_s << u"M0,0 C0,10;10,10;10,0 C10,-10;20,-10;20,0"_s << true;
        // Each cubic control point lies two thirds of the way from an end to the quadratic one:
        // from 0,0 towards 3,3 is 2,2, and from 6,0 is 4,2.
        QTest::newRow("quadratic") << u"M0 0Q3 3 6 0"_s << u"M0,0 C2,2;4,2;6,0"_s << true;
        // T mirrors the quadratic control point, not the cubic one: 3,3 about 6,0 gives 9,-3,
        // hence 8,-2 and 10,-2. The second T mirrors that computed point about 12,0 to 15,3.
        QTest::newRow("smooth quadratic chain reflects the computed control point")
            << u"M0 0Q3 3 6 0T12 0T18 0"_s << u"M0,0 C2,2;4,2;6,0 C8,-2;10,-2;12,0 C14,2;16,2;18,0"_s << true;
        QTest::newRow("unknown letter stops after complete commands")
            << u"M0 0 L10 0 B5 5"_s << u"M0,0 L10,0"_s << false;
        // Z takes no coordinates, so there is nothing for a following number to repeat; the
        // closing line stays.
        QTest::newRow("number after close stops") << u"M0 0 L1 0 Z 5 5"_s << u"M0,0 L1,0 L0,0"_s << false;
        QTest::newRow("exponent letter as a command stops") << u"M0 0 e5"_s << u"M0,0"_s << false;
        QTest::newRow("number first stops") << u"10 10"_s << QString() << false;
        QTest::newRow("empty") << QString() << QString() << true;
        QTest::newRow("separators only") << u" ,\n"_s << QString() << true;
    }

    void commands()
    {
        QFETCH(QString, data);
        QFETCH(QString, path);
        QFETCH(bool, complete);
        bool readToEnd = !complete;
        QCOMPARE(pathText(SVGPath::parse(QStringView(data), &readToEnd)), path);
        QCOMPARE(readToEnd, complete);
    }

    // Arcs become cubic segments of at most a quarter turn; flags need no separators.
    void arcs_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("path");

        // The y axis points down, so negative y is above. Each quarter of the circle around 10,0
        // has control points 5.5228 along the tangents, which gives 10 - 5.5228 = 4.4772.
        QTest::newRow("half turn above the chord")
            << u"M0 0A10 10 0 0 1 20 0"_s << u"M0,0 C0,-5.5228;4.4772,-10;10,-10 C15.5228,-10;20,-5.5228;20,0"_s;
        QTest::newRow("sweep 0 goes below")
            << u"M0 0A10 10 0 0 0 20 0"_s << u"M0,0 C0,5.5228;4.4772,10;10,10 C15.5228,10;20,5.5228;20,0"_s;
        // A flag is exactly one character, so 0120 reads as the flags 0 and 1 and then the
        // coordinate 20.
        QTest::newRow("flags without separators")
            << u"M0 0A10 10 0 0120 0"_s << u"M0,0 C0,-5.5228;4.4772,-10;10,-10 C15.5228,-10;20,-5.5228;20,0"_s;
        // Half the chord is 10, so both radii double from 5 to 10.
        QTest::newRow("radii too small grow to fit")
            << u"M0 0A5 5 0 0 1 20 0"_s << u"M0,0 C0,-5.5228;4.4772,-10;10,-10 C15.5228,-10;20,-5.5228;20,0"_s;
        QTest::newRow("quarter turn is one segment")
            << u"M10 0A10 10 0 0 1 0 10"_s << u"M10,0 C10,5.5228;5.5228,10;0,10"_s;
        // The square of 1e-200 underflows to zero in a double, so a growth factor worked out from
        // squared radii would divide by zero.
        QTest::newRow("vanishing radii grow to fit")
            << u"M0 0A1e-200 1e-200 0 0 1 20 0"_s
            << u"M0,0 C0,-5.5228;4.4772,-10;10,-10 C15.5228,-10;20,-5.5228;20,0"_s;
        QTest::newRow("vanishing radii of a rotated arc grow to fit")
            << u"M0 0A1e-170 1e-170 30 0 0 20 0"_s << u"M0,0 C0,5.5228;4.4772,10;10,10 C15.5228,10;20,5.5228;20,0"_s;
        QTest::newRow("zero radius is a line") << u"M0 0A0 10 0 0 1 20 0"_s << u"M0,0 L20,0"_s;
        // The line has zero length, which the painter path drops; nothing curves.
        QTest::newRow("arc to its start draws nothing") << u"M3 4A10 10 0 0 1 3 4L5 4"_s << u"M3,4 L5,4"_s;
        // Only the end point is relative: 10,0 plus -10,10 is 0,10, while the radii are read as
        // they are.
        QTest::newRow("relative arc") << u"M10 0a10 10 0 0 1 -10 10"_s << u"M10,0 C10,5.5228;5.5228,10;0,10"_s;
        QTest::newRow("bad flag stops") << u"M0 0L1 1A10 10 0 2 1 20 0"_s << u"M0,0 L1,1"_s;
    }

    void arcs()
    {
        QFETCH(QString, data);
        QFETCH(QString, path);
        QCOMPARE(pathText(SVGPath::parse(QStringView(data))), path);
    }

    void threeQuarterTurnHasThreeSegments()
    {
        // With both flags set the arc runs 270 degrees around 10,0, from its left over the top and
        // right to its bottom.
        const QPainterPath path = SVGPath::parse(QStringView(u"M0 0A10 10 0 1 1 10 10"));
        QCOMPARE(pathText(path).count(u'C'), 3);
        const QPointF end = path.currentPosition();
        // The end point is checked apart from the text, whose rounded coordinates would hide a
        // small drift.
        QVERIFY(std::abs(end.x() - 10) < 1e-9 && std::abs(end.y() - 10) < 1e-9);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestSVGPath)
#include "tst_SVGPath.moc"
