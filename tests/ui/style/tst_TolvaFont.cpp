/*
 * Pins down the fonts TolvaFont hands out: the sizes and weights of its scale, its axis lists, its
 * rounding of weights, and the display heading with and without font files. The two heading tests
 * choose a directory through resetForTesting, ask for the heading, and then compare counts from
 * Qt's font database, which is shared by the whole process. Because of that sharing they compare a
 * count before with a count after, and cleanup restores the default directory between tests.
 */
#include "TestMain.h"
#include "ui/style/TolvaFont.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The display face's files registered with the font database so far: each
// registration takes an application font id of its own, from 0 up.
int frauncesRegistered()
{
    // An id with nothing registered gives an empty family list and adds 0, so gaps are harmless; a
    // file registered under id 512 or above would be missed.
    int count = 0;
    for (int id = 0; id < 512; ++id)
        count += QFontDatabase::applicationFontFamilies(id).contains(u"Fraunces"_s) ? 1 : 0;
    return count;
}

} // namespace

class TestTolvaFont : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each data row too, and after a failure, so the empty directory of
    // headingWithoutTheFace does not carry over.
    void cleanup() { TolvaFont::resetForTesting(TolvaFont::defaultDirectory()); }

    void scale_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("weight");
        QTest::newRow("header1") << TolvaFont::header1() << 13 << int(QFont::Medium);
        QTest::newRow("header2") << TolvaFont::header2() << 14 << int(QFont::Bold);
        QTest::newRow("sectionTitle") << TolvaFont::sectionTitle() << 14 << int(QFont::Normal);
        QTest::newRow("label") << TolvaFont::label() << 12 << int(QFont::Normal);
        QTest::newRow("caption") << TolvaFont::caption() << 8 << int(QFont::Light);
        QTest::newRow("field") << TolvaFont::field() << 12 << int(QFont::Normal);
        QTest::newRow("button") << TolvaFont::button() << 13 << int(QFont::Medium);
        QTest::newRow("listItem") << TolvaFont::listItem() << 12 << int(QFont::Normal);
    }

    void scale()
    {
        QFETCH(QFont, font);
        QFETCH(int, size);
        QFETCH(int, weight);
        // pixelSize() is -1 for a font sized in points, so this also proves the size was set in
        // pixels.
        QCOMPARE(font.pixelSize(), size);
        QCOMPARE(int(font.weight()), weight);
    }

    // The axis values a call asks for: optical size follows the size when not given.
    void axes()
    {
        // The list comparison is order-sensitive: wght, SOFT, WONK, opsz.
        const QList<TolvaFont::Axis> heading { { u"wght"_s, 248 }, { u"SOFT"_s, 40 }, { u"WONK"_s, 1 },
            { u"opsz"_s, 144 } };
        QCOMPARE(TolvaFont::frauncesAxes(48, 248, 40, 1, 144), heading);
        const QList<TolvaFont::Axis> plain { { u"wght"_s, 400 }, { u"SOFT"_s, 0 }, { u"WONK"_s, 0 },
            { u"opsz"_s, 20 } };
        QCOMPARE(TolvaFont::frauncesAxes(20, 400), plain);
    }

    void nearestInstance_data()
    {
        QTest::addColumn<double>("weight");
        QTest::addColumn<int>("instance");
        // 248 lies 48 from 200 and 52 from 300, so it gives 200.
        QTest::newRow("heading's 248") << 248.0 << 200;
        QTest::newRow("252 rounds up") << 252.0 << 300;
        QTest::newRow("tie goes lighter") << 250.0 << 200;
        QTest::newRow("below the range") << 20.0 << 100;
        QTest::newRow("above the range") << 1000.0 << 900;
    }

    void nearestInstance()
    {
        QFETCH(double, weight);
        QFETCH(int, instance);
        QCOMPARE(TolvaFont::nearestInstance(weight), instance);
    }

    // With the face built in: the heading uses it at 48 px, registered once.
    void headingWithTheFace()
    {
        if (!QDir(TolvaFont::defaultDirectory()).exists())
            QSKIP("built without the heading face (fetched at configure time)");
        TolvaFont::resetForTesting(TolvaFont::defaultDirectory());
        // Counted after the reset and before the first heading, so only what this test registers
        // enters the difference.
        const int before = frauncesRegistered();
        const QFont heading = TolvaFont::heading1();
        QVERIFY(TolvaFont::hasFraunces());
        QCOMPARE(heading.family(), u"Fraunces"_s);
        QCOMPARE(heading.pixelSize(), 48);
        QCOMPARE(int(heading.weight()), 200);
        // QFont::family() only repeats what was requested; QFontInfo names the font actually
        // matched.
        QCOMPARE(QFontInfo(heading).family(), u"Fraunces"_s);
        TolvaFont::heading1();
        TolvaFont::fraunces(20, 400);
        const int files
            = int(QDir(TolvaFont::defaultDirectory()).entryList({ u"Fraunces*.ttf"_s }, QDir::Files).size());
        // Without this, no matching files and no registrations would compare as 0 and 0 and pass.
        QVERIFY(files > 0);
        QCOMPARE(frauncesRegistered() - before, files);
    }

    // Without the face: the thin serif system font at the same size, silently.
    void headingWithoutTheFace()
    {
        QTemporaryDir empty;
        TolvaFont::resetForTesting(empty.path());
        const int before = frauncesRegistered();
        const QFont heading = TolvaFont::heading1();
        QVERIFY(!TolvaFont::hasFraunces());
        QCOMPARE(heading.pixelSize(), 48);
        QCOMPARE(int(heading.weight()), int(QFont::Thin));
        QCOMPARE(heading.styleHint(), QFont::Serif);
        QCOMPARE(frauncesRegistered(), before);
    }
};

TOLVA_TEST_MAIN(TestTolvaFont)
#include "tst_TolvaFont.moc"
