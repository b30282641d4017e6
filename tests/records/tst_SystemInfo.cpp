/*
 * Checks how the system information record and the list of access emails are decoded from JSON,
 * and how the emails are compared and hashed. The tests go from a text with each key present,
 * through sparse and empty ones, to input that must fail, where failurePath() supplies the place
 * of the error and the row names the expected path. The outcome of the last update run has a table
 * of its own, since failed() is worked out from a text.
 */
#include "TestMain.h"
#include "records/AccessEmail.h"
#include "records/SystemInfo.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>

#include "RecordTestSupport.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

class TestSystemInfo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyKey()
    {
        const SystemInfo info = json::decode<SystemInfo>(
            R"({"build":{"version":"2.4.1","channel":"beta","commit":"abc"},"updates":{"enabled":true,)"
            R"("status":{"state":"idle","available":{"version":"2.5.0"},"last":{"outcome":"ok"}},"error":"disk"}})");
        QCOMPARE(info.build.version, u"2.4.1"_s);
        QCOMPARE(info.build.channel, std::optional<QString>(u"beta"_s));
        QVERIFY(info.updates.enabled);
        QCOMPARE(info.updates.error, std::optional<QString>(u"disk"_s));
        // Status, available and last are nested optionals, so each arrow needs the record before
        // it to be present. The text above supplies all three.
        QCOMPARE(info.updates.status->state, std::optional<QString>(u"idle"_s));
        QCOMPARE(info.updates.status->available->version, u"2.5.0"_s);
        // "ok" is not one of the two outcomes that mean failure, so an outcome the record has no
        // special rule for doesn't count as failed.
        QVERIFY(!info.updates.status->last->failed());
        QVERIFY(!info.updates.status->last->error);
    }

    // Missing and null optional keys alike leave nested records and texts absent.
    void sparse_data()
    {
        QTest::addColumn<QByteArray>("json");

        QTest::newRow("missing") << QByteArray(R"({"build":{"version":"1"},"updates":{"enabled":false}})");
        QTest::newRow("null") << QByteArray(
            R"({"build":{"version":"1","channel":null},"updates":{"enabled":false,"status":null,"error":null}})");
    }

    void sparse()
    {
        QFETCH(QByteArray, json);
        const SystemInfo info = json::decode<SystemInfo>(json);
        QVERIFY(!info.build.channel);
        QVERIFY(!info.updates.enabled);
        QVERIFY(!info.updates.status && !info.updates.error);
    }

    // An empty object for the status differs from a null one: the status is present and only its
    // contents are absent. Code that reads it has to check both levels.
    void emptyUpdater()
    {
        const SystemInfo info
            = json::decode<SystemInfo>(R"({"build":{"version":"1"},"updates":{"enabled":true,"status":{}}})");
        QVERIFY(info.updates.status);
        QVERIFY(!info.updates.status->state && !info.updates.status->available && !info.updates.status->last);
    }

    // Only the exact outcomes "failed" and "rolled-back" mark a failed run.
    void lastRun_data()
    {
        QTest::addColumn<QByteArray>("last");
        QTest::addColumn<bool>("failed");
        // A row's value must have exactly the type of its column, which is why the rows spell out
        // std::optional<QString>, even for an absent error.
        QTest::addColumn<std::optional<QString>>("error");

        QTest::newRow("rolled back, no message")
            << QByteArray(R"({"outcome":"rolled-back"})") << true << std::optional<QString>();
        QTest::newRow("failed with message") << QByteArray(R"({"outcome":"failed","error":"no space"})") << true
                                             << std::optional<QString>(u"no space"_s);
        // The comparison is case-sensitive, so "Failed" doesn't count as a failure. The error text
        // is kept all the same, since the two are read independently.
        QTest::newRow("Failed in capitals")
            << QByteArray(R"({"outcome":"Failed","error":"x"})") << false << std::optional<QString>(u"x"_s);
        QTest::newRow("succeeded") << QByteArray(R"({"outcome":"succeeded"})") << false << std::optional<QString>();
        // An error text without an outcome doesn't mark the run as failed: failed() looks at the
        // outcome alone.
        QTest::newRow("no outcome") << QByteArray(R"({"error":"x"})") << false << std::optional<QString>(u"x"_s);
        QTest::newRow("empty") << QByteArray("{}") << false << std::optional<QString>();
    }

    void lastRun()
    {
        QFETCH(QByteArray, last);
        QFETCH(bool, failed);
        QFETCH(std::optional<QString>, error);
        // The nested record is decoded on its own, so a row needs no surrounding build or updates.
        const SystemInfo::Updater::Last run = json::decode<SystemInfo::Updater::Last>(last);
        QCOMPARE(run.failed(), failed);
        QCOMPARE(run.error, error);
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");

        QTest::newRow("no build") << QByteArray(R"({"updates":{"enabled":true}})") << u"build"_s;
        // A null and a missing build have the same path. This table compares paths only and
        // doesn't tell the two kinds of failure apart.
        QTest::newRow("build null") << QByteArray(R"({"build":null,"updates":{"enabled":true}})") << u"build"_s;
        QTest::newRow("version as number")
            << QByteArray(R"({"build":{"version":2},"updates":{"enabled":true}})") << u"build.version"_s;
        // The required "enabled" is missing as well, but build is read before updates, so the
        // wrong channel is reported.
        QTest::newRow("channel as number")
            << QByteArray(R"({"build":{"version":"1","channel":1},"updates":{}})") << u"build.channel"_s;
        QTest::newRow("updates without enabled")
            << QByteArray(R"({"build":{"version":"1"},"updates":{}})") << u"updates.enabled"_s;
        QTest::newRow("enabled as text") << QByteArray(R"({"build":{"version":"1"},"updates":{"enabled":"yes"}})")
                                         << u"updates.enabled"_s;
        // An available update may be left out, but once it is there it must have a version. The
        // path names each level down to the missing key.
        QTest::newRow("available without version")
            << QByteArray(R"({"build":{"version":"1"},"updates":{"enabled":true,"status":{"available":{}}}})")
            << u"updates.status.available.version"_s;
        QTest::newRow("state as number") << QByteArray(
            R"({"build":{"version":"1"},"updates":{"enabled":true,"status":{"state":1}}})")
                                         << u"updates.status.state"_s;
        // The text "failed" would be a valid outcome inside the record, but it can't stand in for
        // the record itself.
        QTest::newRow("last as text") << QByteArray(
            R"({"build":{"version":"1"},"updates":{"enabled":true,"status":{"last":"failed"}}})")
                                      << u"updates.status.last"_s;
        QTest::newRow("updates error as object")
            << QByteArray(R"({"build":{"version":"1"},"updates":{"enabled":true,"error":{}}})") << u"updates.error"_s;
    }

    void failures()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        QCOMPARE(failurePath<SystemInfo>(json), path);
    }

    void accessEmails()
    {
        // The second entry carries the unknown key "added", which decoding ignores.
        const QList<AccessEmail> emails = json::decode<QList<AccessEmail>>(
            R"([{"email":"a@x","source":"owner"},{"email":"a@x","source":"invite","added":"today"}])");
        QCOMPARE(emails.size(), 2);
        QCOMPARE(emails[1].source, u"invite"_s);
        // The same address from two sources is two records.
        QVERIFY(emails[0] != emails[1]);
        QVERIFY(emails[0] == (AccessEmail { u"a@x"_s, u"owner"_s }));
        QCOMPARE(qHash(emails[0]), qHash(AccessEmail { u"a@x"_s, u"owner"_s }));
        // Three records go in, and the first and the last are equal, so two remain. This needs
        // equal hashes as well as equality, since the set looks for a match by hash first.
        QCOMPARE((QSet<AccessEmail> { emails[0], emails[1], AccessEmail { u"a@x"_s, u"owner"_s } }).size(), 2);
        // Swapping address and source must change the hash, so the two texts can't be mixed in a
        // way that ignores their order.
        QVERIFY(qHash(AccessEmail { u"a"_s, u"b"_s }) != qHash(AccessEmail { u"b"_s, u"a"_s }));
    }

    void accessEmailFailures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");

        // The first element is complete, so the path must point to the second one with "[1]".
        QTest::newRow("no source") << QByteArray(R"([{"email":"a@x","source":"s"},{"email":"b@x"}])")
                                   << u"[1].source"_s;
        QTest::newRow("email null") << QByteArray(R"([{"email":null,"source":"s"}])") << u"[0].email"_s;
        QTest::newRow("source as number") << QByteArray(R"([{"email":"a@x","source":1}])") << u"[0].source"_s;
        // The element isn't an object at all, so the path ends at its index and names no key.
        QTest::newRow("element as text") << QByteArray(R"(["a@x"])") << u"[0]"_s;
    }

    void accessEmailFailures()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        QCOMPARE(failurePath<QList<AccessEmail>>(json), path);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestSystemInfo)
#include "tst_SystemInfo.moc"
