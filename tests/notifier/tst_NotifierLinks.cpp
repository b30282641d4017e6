#include "TestMain.h"
#include "notifier/NotifierLinks.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

class TestNotifierLinks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openLink_data()
    {
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<QString>("link");

        QTest::newRow("a reminder opens its day") << QVariantMap { { u"start"_s, 86400.0 }, { u"calendarId"_s, u"c"_s },
            { u"eventId"_s, u"e"_s } } << u"tolva://day/86400"_s;
        QTest::newRow("an item with a start, cut toward zero") << QVariantMap { { u"ovNotification"_s, u"n42"_s },
            { u"start"_s, 86400.9 } } << u"tolva://notification/n42?start=86400"_s;
        QTest::newRow("an item without a start")
            << QVariantMap { { u"ovNotification"_s, u"n42"_s } } << u"tolva://notification/n42"_s;
        QTest::newRow("before 1970") << QVariantMap { { u"start"_s, -1.5 } } << u"tolva://day/-1"_s;
        QTest::newRow("a whole number start") << QVariantMap { { u"start"_s, qint64(60) } } << u"tolva://day/60"_s;
        QTest::newRow("an id holding a slash stays one segment")
            << QVariantMap { { u"ovNotification"_s, u"a/../b?x#y"_s } } << u"tolva://notification/a%2F..%2Fb%3Fx%23y"_s;
        QTest::newRow("an id that is a dot segment opens nothing")
            << QVariantMap { { u"ovNotification"_s, u".."_s } } << QString();
        QTest::newRow("a start given as text is no start") << QVariantMap { { u"start"_s, u"86400"_s } } << QString();
        QTest::newRow("a start that is not finite")
            << QVariantMap { { u"start"_s, std::numeric_limits<double>::infinity() } } << QString();
        QTest::newRow("a start beyond 64 bits") << QVariantMap { { u"start"_s, 1e19 } } << QString();
        QTest::newRow("neither") << QVariantMap { { u"kind"_s, u"booking.requested"_s } } << QString();
    }
    void openLink()
    {
        QFETCH(QVariantMap, userInfo);
        QFETCH(QString, link);

        const std::optional<QUrl> made = notifierlinks::openLink(userInfo);
        QCOMPARE(made.has_value(), !link.isEmpty());
        if (made)
            QCOMPARE(made->toString(QUrl::FullyEncoded), link);
    }

    void applicationBeside()
    {
        QTemporaryDir dir;
        QVERIFY(!notifierlinks::applicationBeside(dir.path()));
        QFile app(dir.filePath(u"tolva"_s));
        QVERIFY(app.open(QIODevice::WriteOnly));
        app.close();
        // A file that cannot run is not the application.
        QVERIFY(!notifierlinks::applicationBeside(dir.path()));
        QVERIFY(app.setPermissions(app.permissions() | QFileDevice::ExeOwner));
        QCOMPARE(notifierlinks::applicationBeside(dir.path()), std::optional<QString>(app.fileName()));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestNotifierLinks)
#include "tst_NotifierLinks.moc"
