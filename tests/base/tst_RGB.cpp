#include "base/RGB.h"

#include <QTest>

class TestRGB : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Hex reading: trimmed, one optional "#", exactly six hex digits.
    void fromHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<QString>("written");

        QTest::newRow("with hash") << "#238be6" << true << "#238be6";
        QTest::newRow("without hash") << "238BE6" << true << "#238be6";
        QTest::newRow("spaces and tabs") << " \t#000000\t " << true << "#000000";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("blank") << "  \t" << false << "";
        QTest::newRow("two hashes") << "##238be6" << false << "";
        QTest::newRow("short") << "#fff" << false << "";
        QTest::newRow("long") << "#238be6ff" << false << "";
        QTest::newRow("not hex") << "#23 8be" << false << "";
        QTest::newRow("sign") << "+238be" << false << "";
        QTest::newRow("newline is not trimmed") << "#238be6\n" << false << "";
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
    void hexRoundsHalvesUp() { QCOMPARE((RGB{0.5, 0.5, 0.5}).hex(), QStringLiteral("#808080")); }

    void channels()
    {
        const RGB colour = *RGB::fromHex(QStringView(u"#ff8000"));
        QCOMPARE(colour, (RGB{1.0, 128 / 255.0, 0.0}));
    }
};

QTEST_GUILESS_MAIN(TestRGB)
#include "tst_RGB.moc"
