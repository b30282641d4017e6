/*
 * Checks the text of a weekday with its day for one fixed date, 15 December 2026. The rows pair
 * two locales with the year flag, and the result must equal the row's text exactly.
 */
#include "TestMain.h"
#include "base/SkeletonText.h"

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSkeletonText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A day named on its own takes the locale's order and punctuation, its year only when asked.
    void weekdayDayText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("withYear");
        QTest::addColumn<QString>("text");

        QTest::newRow("English") << "en_US" << false << u"Tuesday, December 15"_s;
        QTest::newRow("English with year") << "en_US" << true << u"Tuesday, December 15, 2026"_s;
        QTest::newRow("German") << "de_DE" << false << u"Dienstag, 15. Dezember"_s;
        QTest::newRow("German with year") << "de_DE" << true << u"Dienstag, 15. Dezember 2026"_s;
    }

    void weekdayDayText()
    {
        QFETCH(QString, locale);
        QFETCH(bool, withYear);
        QFETCH(QString, text);
        // The leading :: reaches the function under test; without it the name would find this
        // slot, which takes no arguments.
        QCOMPARE(::weekdayDayText(QDate(2026, 12, 15), withYear, QLocale(locale)), text);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestSkeletonText)
#include "tst_SkeletonText.moc"
