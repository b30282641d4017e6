// The reading of "tolva" links: each form with its argument, moment and
// server, and the links that read as nothing.
#include "TestMain.h"
#include "model/AppLink.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(AppLink::Form)

class TestAppLink : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<AppLink::Form>("form");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<qint64>("momentMs"); // -1: none
        QTest::addColumn<QString>("server"); // empty: none

        using F = AppLink::Form;
        QTest::newRow("day") << u"tolva://day/1767225600"_s << true << F::Day << QString() << 1767225600000LL
                             << QString();
        QTest::newRow("day with a fraction")
            << u"tolva://day/1767225600.25"_s << true << F::Day << QString() << 1767225600250LL << QString();
        QTest::newRow("day ignores start")
            << u"tolva://day/60?start=120"_s << true << F::Day << QString() << 60000LL << QString();
        QTest::newRow("day not a number")
            << u"tolva://day/today"_s << false << F::Day << QString() << -1LL << QString();
        QTest::newRow("day without argument") << u"tolva://day/"_s << false << F::Day << QString() << -1LL << QString();
        QTest::newRow("day beyond the calendar")
            << u"tolva://day/1e300"_s << false << F::Day << QString() << -1LL << QString();
        QTest::newRow("day of infinity") << u"tolva://day/inf"_s << false << F::Day << QString() << -1LL << QString();
        QTest::newRow("notification with start") << u"tolva://notification/n1?start=1767225600"_s << true
                                                 << F::Notification << u"n1"_s << 1767225600000LL << QString();
        QTest::newRow("notification, first start counts") << u"tolva://notification/n1?start=60&start=120"_s << true
                                                          << F::Notification << u"n1"_s << 60000LL << QString();
        QTest::newRow("notification with a start that is no number")
            << u"tolva://notification/n1?start=soon"_s << true << F::Notification << u"n1"_s << -1LL << QString();
        QTest::newRow("notification id decoded")
            << u"tolva://notification/a%20b"_s << true << F::Notification << u"a b"_s << -1LL << QString();
        QTest::newRow("notification without id")
            << u"tolva://notification"_s << false << F::Notification << QString() << -1LL << QString();
        QTest::newRow("join with a server") << u"tolva://join/ABC?server=cal.example.com/path?x"_s << true << F::Join
                                            << u"ABC"_s << -1LL << u"https://cal.example.com"_s;
        QTest::newRow("join on this computer") << u"tolva://join/ABC?server=localhost:8080"_s << true << F::Join
                                               << u"ABC"_s << -1LL << u"http://localhost:8080"_s;
        QTest::newRow("join with an empty server")
            << u"tolva://join/ABC?server="_s << true << F::Join << u"ABC"_s << -1LL << QString();
        QTest::newRow("join with an empty code")
            << u"tolva://join/?server=x.org"_s << false << F::Join << QString() << -1LL << QString();
        QTest::newRow("group") << u"tolva://group/g7?server=https%3A%2F%2Fpeople.example.org"_s << true << F::Group
                               << u"g7"_s << -1LL << u"https://people.example.org"_s;
        QTest::newRow("invite") << u"tolva://invite/WELCOME7"_s << true << F::Invite << u"WELCOME7"_s << -1LL
                                << QString();
        QTest::newRow("upper-case scheme and host")
            << u"TOLVA://DAY/0"_s << true << F::Day << QString() << 0LL << QString();
        QTest::newRow("another host") << u"tolva://elsewhere/x"_s << false << F::Day << QString() << -1LL << QString();
        QTest::newRow("another scheme") << u"https://day/1767225600"_s << false << F::Day << QString() << -1LL
                                        << QString();
    }
    void read()
    {
        QFETCH(QString, url);
        QFETCH(bool, reads);
        QFETCH(AppLink::Form, form);
        QFETCH(QString, argument);
        QFETCH(qint64, momentMs);
        QFETCH(QString, server);
        const std::optional<AppLink> link = AppLink::read(QUrl(url));
        QCOMPARE(link.has_value(), reads);
        if (!link)
            return;
        QCOMPARE(link->form, form);
        QCOMPARE(link->argument, argument);
        QCOMPARE(link->moment.has_value(), momentMs >= 0);
        if (link->moment)
            QCOMPARE(link->moment->toMSecsSinceEpoch(), momentMs);
        QCOMPARE(link->server.has_value(), !server.isEmpty());
        if (link->server)
            QCOMPARE(link->server->toString(), server);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestAppLink)
#include "tst_AppLink.moc"
