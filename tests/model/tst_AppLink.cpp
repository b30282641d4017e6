// The reading of "tolva" links: each form with its argument, moment and
// server, and the links that read as nothing.
#include "TestMain.h"
#include "base/QuotedText.h"
#include "model/notifications/AppLink.h"
#include "model/notifications/InviteInbox.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

// Registers the enum with Qt's meta-type system, through which the data tables below store and
// fetch their cells.
Q_DECLARE_METATYPE(AppLink::Form)

class TestAppLink : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row must fill all six columns, so rows with reads false carry filler after it: read()
    // returns before it looks at their form, argument, moment or server.
    void read_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<AppLink::Form>("form");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<qint64>("momentMs"); // -1: none
        QTest::addColumn<QString>("server"); // empty: none

        using F = AppLink::Form;
        // The path holds seconds and becomes the moment, not the argument: 1767225600 s * 1000 =
        // 1767225600000 ms.
        QTest::newRow("day") << u"tolva://day/1767225600"_s << true << F::Day << QString() << 1767225600000LL
                             << QString();
        QTest::newRow("day with a fraction")
            << u"tolva://day/1767225600.25"_s << true << F::Day << QString() << 1767225600250LL << QString();
        // The path's 60 gives 60000 ms; reading start instead would give 120000.
        QTest::newRow("day ignores start")
            << u"tolva://day/60?start=120"_s << true << F::Day << QString() << 60000LL << QString();
        QTest::newRow("day not a number")
            << u"tolva://day/today"_s << false << F::Day << QString() << -1LL << QString();
        QTest::newRow("day without argument") << u"tolva://day/"_s << false << F::Day << QString() << -1LL << QString();
        // 1e300 is a valid double but far beyond a qint64 count of milliseconds, so a successful
        // number parse is not enough to accept the link.
        QTest::newRow("day beyond the calendar")
            << u"tolva://day/1e300"_s << false << F::Day << QString() << -1LL << QString();
        QTest::newRow("day of infinity") << u"tolva://day/inf"_s << false << F::Day << QString() << -1LL << QString();
        QTest::newRow("notification with start") << u"tolva://notification/n1?start=1767225600"_s << true
                                                 << F::Notification << u"n1"_s << 1767225600000LL << QString();
        QTest::newRow("notification, first start counts") << u"tolva://notification/n1?start=60&start=120"_s << true
                                                          << F::Notification << u"n1"_s << 60000LL << QString();
        // A bad start costs the link its moment and nothing else, unlike a bad day, where the
        // number is the whole link.
        QTest::newRow("notification with a start that is no number")
            << u"tolva://notification/n1?start=soon"_s << true << F::Notification << u"n1"_s << -1LL << QString();
        QTest::newRow("notification id decoded")
            << u"tolva://notification/a%20b"_s << true << F::Notification << u"a b"_s << -1LL << QString();
        QTest::newRow("notification without id")
            << u"tolva://notification"_s << false << F::Notification << QString() << -1LL << QString();
        // A bare host gets https, and the path and query behind it are dropped.
        QTest::newRow("join with a server") << u"tolva://join/ABC?server=cal.example.com/path?x"_s << true << F::Join
                                            << u"ABC"_s << -1LL << u"https://cal.example.com"_s;
        // localhost gets http in place of https, and the port 8080 stays.
        QTest::newRow("join on this computer") << u"tolva://join/ABC?server=localhost:8080"_s << true << F::Join
                                               << u"ABC"_s << -1LL << u"http://localhost:8080"_s;
        // An empty server is the same as none and does not spoil the link, while the empty code in
        // the next row does, even beside a usable server.
        QTest::newRow("join with an empty server")
            << u"tolva://join/ABC?server="_s << true << F::Join << u"ABC"_s << -1LL << QString();
        QTest::newRow("join with an empty code")
            << u"tolva://join/?server=x.org"_s << false << F::Join << QString() << -1LL << QString();
        QTest::newRow("group") << u"tolva://group/g7?server=https%3A%2F%2Fpeople.example.org"_s << true << F::Group
                               << u"g7"_s << -1LL << u"https://people.example.org"_s;
        QTest::newRow("invite") << u"tolva://invite/WELCOME7"_s << true << F::Invite << u"WELCOME7"_s << -1LL
                                << QString();
        // QUrl lower-cases scheme and host, so their case does not matter. Moment 0 is a real
        // moment, the epoch; that is why "none" is -1 in this table and read() tests for >= 0.
        QTest::newRow("upper-case scheme and host")
            << u"TOLVA://DAY/0"_s << true << F::Day << QString() << 0LL << QString();
        QTest::newRow("another host") << u"tolva://elsewhere/x"_s << false << F::Day << QString() << -1LL << QString();
        QTest::newRow("another scheme") << u"https://day/1767225600"_s << false << F::Day << QString() << -1LL
                                        << QString();
        // Hostile links: split on "/" before decoding, servers of http(s) only.
        QTest::newRow("notifier's link for an id with a slash")
            << u"tolva://notification/a%2F..%2Fb%3Fx%23y"_s << true << F::Notification << u"a/../b?x#y"_s << -1LL
            << QString();
        // Splitting first keeps "a%2Fb" one argument; decoding first would turn it into two path
        // parts, "a" and "b".
        QTest::newRow("group id with an escaped slash")
            << u"tolva://group/a%2Fb"_s << true << F::Group << u"a/b"_s << -1LL << QString();
        // An unsupported scheme removes the server but the link still reads, so the code ABC
        // arrives with no server.
        QTest::newRow("join with an ftp server")
            << u"tolva://join/ABC?server=ftp://x"_s << true << F::Join << u"ABC"_s << -1LL << QString();
        QTest::newRow("join with a file server")
            << u"tolva://join/ABC?server=file:///etc/passwd"_s << true << F::Join << u"ABC"_s << -1LL << QString();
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
        // Presence is compared before the value, so a missing moment fails the test here rather
        // than skipping the check below unnoticed.
        QCOMPARE(link->moment.has_value(), momentMs >= 0);
        if (link->moment)
            QCOMPARE(link->moment->toMSecsSinceEpoch(), momentMs);
        QCOMPARE(link->server.has_value(), !server.isEmpty());
        if (link->server)
            QCOMPARE(link->server->toString(), server);
    }

    // The notifier's links name the server and account the notification
    // was posted for; links of an older notifier name neither. A link that
    // names either at all, one it can't read too, is its owner's.
    void readWhose_data()
    {
        // All these links read, so the table has no column for failure; owned is listed apart from
        // server and account because it can be true with both empty.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("server"); // empty: none
        QTest::addColumn<QString>("account"); // empty: none
        QTest::addColumn<bool>("owned");
        // Escapes are undone in both values: the port 8443 stays in the server and "u%3A7" becomes
        // "u:7".
        QTest::newRow("notification")
            << u"tolva://notification/n42?start=86400&server=https%3A%2F%2Fcal.example.org%3A8443&account=u%3A7"_s
            << u"https://cal.example.org:8443"_s << u"u:7"_s << true;
        QTest::newRow("day") << u"tolva://day/60?server=http%3A%2F%2Flocalhost%3A8080&account=k%3A0123abcd"_s
                             << u"http://localhost:8080"_s << u"k:0123abcd"_s << true;
        // %26 and %3D are decoded after the query is split into its items. Decoded earlier, the
        // account would end at "u:1" and a second server item would appear.
        QTest::newRow("an account holding an escaped ampersand")
            << u"tolva://notification/n1?server=https%3A%2F%2Fa.example&account=u%3A1%26server%3Dhttps%3A%2F%2Fb.example%23x"_s
            << u"https://a.example"_s << u"u:1&server=https://b.example#x"_s << true;
        QTest::newRow("the first of each counts")
            << u"tolva://notification/n1?server=a.example&account=u:1&server=b.example&account=u:2"_s
            << u"https://a.example"_s << u"u:1"_s << true;
        QTest::newRow("an older notifier's")
            << u"tolva://notification/n42?start=86400"_s << QString() << QString() << false;
        QTest::newRow("an older notifier's day") << u"tolva://day/60"_s << QString() << QString() << false;
        // The keys are present though their values are empty, and presence is what makes the link
        // owned.
        QTest::newRow("empty values") << u"tolva://day/60?server=&account="_s << QString() << QString() << true;
        // The ftp server is refused, yet naming it still marks the link as owned.
        QTest::newRow("a server of another scheme")
            << u"tolva://day/60?server=ftp%3A%2F%2Fx.example"_s << QString() << QString() << true;
        QTest::newRow("an account alone") << u"tolva://day/60?account=u%3A1"_s << QString() << u"u:1"_s << true;
    }
    void readWhose()
    {
        QFETCH(QString, url);
        QFETCH(QString, server);
        QFETCH(QString, account);
        QFETCH(bool, owned);
        const std::optional<AppLink> link = AppLink::read(QUrl(url));
        // Stops the test on a failed read, since the lines below use the link unchecked.
        QVERIFY(link);
        QCOMPARE(link->server ? link->server->toString() : QString(), server);
        QCOMPARE(link->account.value_or(QString()), account);
        QCOMPARE(link->owned, owned);
    }

    // The invite inbox reads its links the same way.
    void inviteLinkKeepsEscapedSlashes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("code"); // empty: none
        QTest::addColumn<QString>("server"); // empty: none
        QTest::newRow("escaped slash") << u"tolva://invite/a%2Fb?server=x.org"_s << u"a/b"_s << u"https://x.org"_s;
        QTest::newRow("another scheme's server") << u"tolva://invite/C?server=ftp://x"_s << u"C"_s << QString();
        QTest::newRow("no code") << u"tolva://invite/"_s << QString() << QString();
    }
    void inviteLinkKeepsEscapedSlashes()
    {
        QFETCH(QString, url);
        QFETCH(QString, code);
        QFETCH(QString, server);
        const std::optional<InviteInbox::Invite> invite = InviteInbox::fromLink(QUrl(url));
        // An empty code column means no invite at all, so the expected presence follows from it.
        QCOMPARE(invite.has_value(), !code.isEmpty());
        if (!invite)
            return;
        QCOMPARE(invite->code, code);
        QCOMPARE(invite->server ? invite->server->toString() : QString(), server);
    }

    // Outside text quoted in the join questions cannot break lines or turn
    // the reading order.
    void quotedTextDropsControls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << u"WELCOME7"_s << u"WELCOME7"_s;
        // Breaks are removed, not replaced by a space, so "A" and "Join" run together; U+2028 is a
        // line separator and goes too.
        QTest::newRow("line breaks") << u"A\n\nJoin only after\r\u2028B"_s << u"AJoin only afterB"_s;
        // U+202E makes the text after it run right to left, which would show "fdp.exe" as
        // "exe.pdf".
        QTest::newRow("bidi override") << u"abc\u202Efdp.exe"_s << u"abcfdp.exe"_s;
        QTest::newRow("bidi isolate and marks") << u"\u2066x\u2069\u200Fy\u061C"_s << u"xy"_s;
        QTest::newRow("other scripts stay") << u"Équipe 東京"_s << u"Équipe 東京"_s;
        // The limit is 80 characters, with the ellipsis added on top: 100 x give 80 x and "…", 81
        // in all.
        QTest::newRow("long") << QString(100, u'x') << QString(80, u'x') + u"…"_s;
    }
    void quotedTextDropsControls()
    {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(quotedText(text), quoted);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestAppLink)
#include "tst_AppLink.moc"
