/*
 * Checks how a notification's user info becomes a link for the application, and how the
 * application's program is found in a folder. Each row of the link table pairs a map with the
 * exact encoded URL expected, or with an empty string where no link may come back. An item's id
 * takes precedence over a start; a start alone gives a day link. The folder test works on real
 * files in a temporary directory.
 */
#include "TestMain.h"
#include "notifier/NotifierLinks.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

// Qt Test runs the private slots as tests, except that a slot ending in _data fills the table for
// the slot it is named after, which then runs once per row.
class TestNotifierLinks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openLink_data()
    {
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<QString>("link");

        // The calendar and event ids leave no trace in the link; only the start does.
        QTest::newRow("a reminder opens its day") << QVariantMap { { u"start"_s, 86400.0 }, { u"calendarId"_s, u"c"_s },
            { u"eventId"_s, u"e"_s } } << u"tolva://day/86400"_s;
        QTest::newRow("an item with a start, cut toward zero") << QVariantMap { { u"ovNotification"_s, u"n42"_s },
            { u"start"_s, 86400.9 } } << u"tolva://notification/n42?start=86400"_s;
        QTest::newRow("an item without a start")
            << QVariantMap { { u"ovNotification"_s, u"n42"_s } } << u"tolva://notification/n42"_s;
        // Cutting toward zero turns -1.5 into -1, where rounding down would give -2.
        QTest::newRow("before 1970") << QVariantMap { { u"start"_s, -1.5 } } << u"tolva://day/-1"_s;
        QTest::newRow("a whole number start") << QVariantMap { { u"start"_s, qint64(60) } } << u"tolva://day/60"_s;
        QTest::newRow("an id holding a slash stays one segment")
            << QVariantMap { { u"ovNotification"_s, u"a/../b?x#y"_s } } << u"tolva://notification/a%2F..%2Fb%3Fx%23y"_s;
        // Percent-encoding leaves dots as they are, so unlike the slashes above, ".." can't be
        // made harmless by escaping.
        QTest::newRow("an id that is a dot segment opens nothing")
            << QVariantMap { { u"ovNotification"_s, u".."_s } } << QString();
        // QVariant would convert this text to a number on request, so the value's type has to
        // decide.
        QTest::newRow("a start given as text is no start") << QVariantMap { { u"start"_s, u"86400"_s } } << QString();
        QTest::newRow("a start that is not finite")
            << QVariantMap { { u"start"_s, std::numeric_limits<double>::infinity() } } << QString();
        // The limit is that of a signed integer, about 9.22e18; 1e19 would still fit an unsigned
        // one.
        QTest::newRow("a start beyond 64 bits") << QVariantMap { { u"start"_s, 1e19 } } << QString();
        QTest::newRow("neither") << QVariantMap { { u"kind"_s, u"booking.requested"_s } } << QString();
        // The server and account it was posted for go along, each value
        // escaped whole so that it can't end its item or add another.
        QTest::newRow("an item names its server and account")
            << QVariantMap { { u"ovNotification"_s, u"n42"_s }, { u"start"_s, 86400.0 },
                   { u"server"_s, u"https://cal.example.org:8443"_s }, { u"account"_s, u"u:7"_s } }
            << u"tolva://notification/n42?start=86400&server=https%3A%2F%2Fcal.example.org%3A8443&account=u%3A7"_s;
        // The day stands in the path, so here the server is the first query item and follows the
        // "?".
        QTest::newRow("a reminder names its server and account") << QVariantMap {
            { u"start"_s, 60.0 }, { u"server"_s, u"http://localhost:8080"_s }, { u"account"_s, u"k:0123abcd"_s }
        } << u"tolva://day/60?server=http%3A%2F%2Flocalhost%3A8080&account=k%3A0123abcd"_s;
        QTest::newRow("an account that would add an item stays one value") << QVariantMap {
            { u"ovNotification"_s, u"n1"_s }, { u"server"_s, u"https://a.example"_s },
            { u"account"_s, u"u:1&server=https://b.example#x"_s }
        } << u"tolva://notification/n1?server=https%3A%2F%2Fa.example&account=u%3A1%26server%3Dhttps%3A%2F%2Fb.example%23x"_s;
        QTest::newRow("a server that is no text is left out") << QVariantMap { { u"ovNotification"_s, u"n1"_s },
            { u"server"_s, 5 }, { u"account"_s, u""_s } } << u"tolva://notification/n1"_s;
    }
    void openLink()
    {
        QFETCH(QVariantMap, userInfo);
        QFETCH(QString, link);

        const std::optional<QUrl> made = notifierlinks::openLink(userInfo);
        // An empty expected link stands for no result at all, not for an empty URL.
        QCOMPARE(made.has_value(), !link.isEmpty());
        // FullyEncoded keeps the escapes visible in the comparison; the default form may decode
        // some of them.
        if (made)
            QCOMPARE(made->toString(QUrl::FullyEncoded), link);
    }

    void applicationBeside()
    {
        QTemporaryDir dir;
        QVERIFY(!notifierlinks::applicationBeside(dir.path()));
        QFile app(dir.filePath(u"tolva"_s));
        // Opening for writing creates the file, without execute permission.
        QVERIFY(app.open(QIODevice::WriteOnly));
        app.close();
        // A file that cannot run is not the application.
        QVERIFY(!notifierlinks::applicationBeside(dir.path()));
        // Adding the bit to the existing permissions makes it the only change between the refusal
        // above and the match below.
        QVERIFY(app.setPermissions(app.permissions() | QFileDevice::ExeOwner));
        QCOMPARE(notifierlinks::applicationBeside(dir.path()), std::optional<QString>(app.fileName()));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestNotifierLinks)
#include "tst_NotifierLinks.moc"
