/*
 * Runs trimmedBlanks() and isAllBlanks() over one table of texts, each with the set of blanks to
 * use and the expected result. The same row serves the QString and QStringView overloads and, by
 * whether the result is empty, the all-blanks check.
 */
#include "TestMain.h"
#include "base/BlankText.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Needed for the "blanks" column, whose values are stored as QVariant.
Q_DECLARE_METATYPE(Blanks)

class TestBlankText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only the blanks of the chosen set go, and only at the ends; a line break
    // is never a blank.
    void trimmed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Blanks>("blanks");
        QTest::addColumn<QString>("trimmed");

        const Blanks plain = Blanks::SpaceAndTab;
        const Blanks unicode = Blanks::Unicode;
        QTest::newRow("nothing to trim") << u"Standup"_s << plain << u"Standup"_s;
        QTest::newRow("empty") << QString() << plain << QString();
        QTest::newRow("spaces and tabs") << u" \t Standup\t "_s << plain << u"Standup"_s;
        QTest::newRow("inner blanks stay") << u"  Daily \t standup  "_s << plain << u"Daily \t standup"_s;
        QTest::newRow("only blanks") << u" \t \t"_s << plain << QString();
        QTest::newRow("line break stays") << u" \nStandup\r\n "_s << plain << u"\nStandup\r\n"_s;
        QTest::newRow("no-break space stays without unicode")
            << u"\u00a0Standup\u3000"_s << plain << u"\u00a0Standup\u3000"_s;
        QTest::newRow("unicode space separators") << u"\u00a0\u2003 Standup\t\u3000"_s << unicode << u"Standup"_s;
        QTest::newRow("unicode keeps line breaks") << u"\u00a0\nStandup\u2028"_s << unicode << u"\nStandup\u2028"_s;
        // U+200B is a format character in Unicode, not a space separator, so it stays even with
        // the wider set.
        QTest::newRow("unicode keeps a zero-width space") << u"\u200bStandup"_s << unicode << u"\u200bStandup"_s;
        QTest::newRow("unicode only blanks") << u"\t\u00a0 "_s << unicode << QString();
    }

    void trimmed()
    {
        QFETCH(QString, text);
        QFETCH(Blanks, blanks);
        QFETCH(QString, trimmed);
        QCOMPARE(trimmedBlanks(text, blanks), trimmed);
        QCOMPARE(trimmedBlanks(QStringView(text), blanks), QStringView(trimmed));
        // Needs no column of its own: a text is all blanks exactly when trimming leaves nothing,
        // which makes the empty text count as well.
        QCOMPARE(isAllBlanks(text, blanks), trimmed.isEmpty());
    }
};

TOLVA_TEST_GUILESS_MAIN(TestBlankText)
#include "tst_BlankText.moc"
