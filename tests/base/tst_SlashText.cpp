/*
 * Checks which slashes are cut from a text. The rows cover both choices of ends, with texts that
 * hold none, only inner ones or nothing but slashes, and the result must match exactly.
 */
#include "TestMain.h"
#include "base/SlashText.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(SlashEnds)

class TestSlashText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every slash at the chosen ends goes; those inside stay.
    void trimmed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<SlashEnds>("ends");
        QTest::addColumn<QString>("trimmed");

        const SlashEnds both = SlashEnds::Both;
        const SlashEnds end = SlashEnds::End;
        QTest::newRow("nothing to trim") << u"https://cal.example.com"_s << both << u"https://cal.example.com"_s;
        // A null QString compares equal to an empty one, so the rows that trim to nothing accept
        // either.
        QTest::newRow("empty") << QString() << both << QString();
        QTest::newRow("both ends") << u"//cal.example.com//"_s << both << u"cal.example.com"_s;
        QTest::newRow("inner slashes stay")
            << u"https://cal.example.com/team/"_s << both << u"https://cal.example.com/team"_s;
        QTest::newRow("only slashes") << u"///"_s << both << QString();
        QTest::newRow("end only keeps the start") << u"/team//"_s << end << u"/team"_s;
        QTest::newRow("end only, a root path") << u"/"_s << end << QString();
        QTest::newRow("end only, nothing to trim") << u"/team/join"_s << end << u"/team/join"_s;
    }

    void trimmed()
    {
        QFETCH(QString, text);
        QFETCH(SlashEnds, ends);
        QFETCH(QString, trimmed);
        // The local variable hides the slot of the same name here and holds the expected text.
        QCOMPARE(trimmedSlashes(text, ends), trimmed);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestSlashText)
#include "tst_SlashText.moc"
