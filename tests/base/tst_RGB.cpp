/*
 * Checks a colour type with floating-point channels: reading and writing hex, equality and
 * hashing, blending, luminance and the vivid variant. Hex texts are read into channels and written
 * back as lower-case digits, so most parsing rows compare the round trip. The arithmetic tests
 * build colours from channels directly and allow for rounding where results aren't exact.
 */
#include "TestMain.h"
#include "base/RGB.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(RGB)

class TestRGB : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Hex reading: trimmed, one optional "#", exactly six hex digits.
    void fromHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        // The normal form that hex() gives: a hash and six lower-case digits. It stays empty, and
        // isn't compared, for texts that don't parse.
        QTest::addColumn<QString>("written");

        QTest::newRow("with hash") << "#238be6" << true << "#238be6";
        QTest::newRow("without hash") << "238BE6" << true << "#238be6";
        QTest::newRow("spaces and tabs") << " \t#000000\t " << true << "#000000";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("blank") << "  \t" << false << "";
        QTest::newRow("two hashes") << "##238be6" << false << "";
        QTest::newRow("short") << "#fff" << false << "";
        QTest::newRow("long") << "#238be6ff" << false << "";
        // Six characters follow the hash, so the length is right and only the space among them
        // fails.
        QTest::newRow("not hex") << "#23 8be" << false << "";
        // Also six characters long; common integer conversions take a leading plus sign, so the
        // digits need a check of their own.
        QTest::newRow("sign") << "+238be" << false << "";
        QTest::newRow("newline is not trimmed") << "#238be6\n" << false << "";
        QTest::newRow("upper case between space and tab") << " #FF5F57\t" << true << "#ff5f57";
        QTest::newRow("mixed case") << "fF5f57" << true << "#ff5f57";
        // No-break, em and ideographic spaces are trimmed like a plain space, while the line break
        // above is not.
        QTest::newRow("other space separators") << QStringLiteral(u"\u00a0\u2003#238be6\u3000") << true << "#238be6";
        QTest::newRow("line break before digits") << "#\n238be6" << false << "";
        QTest::newRow("letter beyond f") << "#238bg6" << false << "";
    }

    void fromHex()
    {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        QFETCH(QString, written);

        const std::optional<RGB> colour = RGB::fromHex(QStringView(text));
        QCOMPARE(colour.has_value(), parses);
        if (colour)
            QCOMPARE(colour->hex(), written);
    }

    // An absent text gives no colour.
    void fromAbsentText() { QVERIFY(!RGB::fromHex(std::optional<QString>()).has_value()); }

    // Halves round away from zero when written.
    void hexRoundsHalvesUp() { QCOMPARE((RGB { 0.5, 0.5, 0.5 }).hex(), QStringLiteral("#808080")); }

    // Equal colours hash alike, whatever case their digits were in.
    void equalColoursHashAlike()
    {
        const RGB lower = *RGB::fromHex(QStringView(u"#238be6"));
        const RGB upper = *RGB::fromHex(QStringView(u"#238BE6"));
        QCOMPARE(lower, upper);
        QCOMPARE(qHash(lower), qHash(upper));
        // Makes sure the two aren't equal merely because both became the fallback colour.
        QVERIFY(lower != RGB::fallback());
    }

    // A blend weights this colour by t and the other by 1 - t, unclamped.
    void mixed()
    {
        const RGB red { 1, 0, 0 };
        const RGB blue { 0, 0, 1 };
        QCOMPARE(red.mixed(1, blue), red);
        QCOMPARE(red.mixed(0, blue), blue);
        // Red's grey is 0.299 in every channel. A weight of 1.4 gives 1.4 - 0.4 * 0.299 = 1.2804
        // for red and -0.4 * 0.299 = -0.1196 for the others, so results may leave the range 0 to
        // 1.
        const RGB pushed = red.mixed(1.4, red.grey());
        QVERIFY(qFuzzyCompare(pushed.r, 1.2804));
        QVERIFY(qFuzzyCompare(pushed.g, -0.1196));
        QVERIFY(qFuzzyCompare(pushed.b, -0.1196));
    }

    void luminance()
    {
        QVERIFY(qFuzzyCompare((RGB { 1, 0, 0 }).luminance(), 0.299));
        QVERIFY(qFuzzyCompare(RGB::white().luminance(), 1.0));
        // A relative comparison leaves no tolerance at zero, so black has to give exactly 0.
        QCOMPARE(RGB::black().luminance(), 0.0);
        const RGB grey = (RGB { 0.2, 0.4, 0.6 }).grey();
        QCOMPARE(grey.r, grey.g);
        QCOMPARE(grey.g, grey.b);
        QVERIFY(qFuzzyCompare(grey.r, 0.299 * 0.2 + 0.587 * 0.4 + 0.114 * 0.6));
    }

    // vivid: pushed 40% from its grey, clamped, then 10% toward white.
    void vivid_data()
    {
        QTest::addColumn<RGB>("colour");
        QTest::addColumn<RGB>("expected");
        // The push gives 1.2804 and twice -0.1196, clamping makes that 1, 0, 0, and a tenth of
        // white lifts the zeros to 0.1.
        QTest::newRow("pure red clamps") << RGB { 1, 0, 0 } << RGB { 1, 0.1, 0.1 };
        // A grey equals its own grey, so the push changes nothing and 0.9 * 0.5 + 0.1 = 0.55
        // remains.
        QTest::newRow("grey only lightens") << RGB { 0.5, 0.5, 0.5 } << RGB { 0.55, 0.55, 0.55 };
        QTest::newRow("black") << RGB { 0, 0, 0 } << RGB { 0.1, 0.1, 0.1 };
    }

    void vivid()
    {
        QFETCH(RGB, colour);
        QFETCH(RGB, expected);
        const RGB result = colour.vivid();
        // Compares each channel with a small absolute tolerance. The hex text shown on failure has
        // only 256 steps per channel, so it can look right when the colour is slightly off.
        QVERIFY2(std::abs(result.r - expected.r) < 1e-12 && std::abs(result.g - expected.g) < 1e-12
                && std::abs(result.b - expected.b) < 1e-12,
            qPrintable(result.hex()));
    }

    void namedColours()
    {
        QCOMPARE(RGB::fallback(), (RGB { 0.55, 0.55, 0.58 }));
        QCOMPARE(RGB::now(), (RGB { 0.92, 0.34, 0.34 }));
        QCOMPARE(RGB::white().hex(), QStringLiteral("#ffffff"));
        QCOMPARE(RGB::black().hex(), QStringLiteral("#000000"));
    }

    void channels()
    {
        // Hex 80 is 128, and channels are divided by 255, so ff becomes exactly 1.
        const RGB colour = *RGB::fromHex(QStringView(u"#ff8000"));
        QCOMPARE(colour, (RGB { 1.0, 128 / 255.0, 0.0 }));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestRGB)
#include "tst_RGB.moc"
