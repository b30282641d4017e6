#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/calendars/CalendarsSection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

const QString kPrefsPath = u"/api/v1/admin/display-prefs"_s;

QList<FakeServer::Request> puts(const FakeServer& server)
{
    QList<FakeServer::Request> found;
    for (const FakeServer::Request& request : server.requestsTo(kPrefsPath))
        if (request.method == u"PUT"_s)
            found.append(request);
    return found;
}

int gets(const FakeServer& server)
{
    return int(server.requestsTo(kPrefsPath).size() - puts(server).size());
}

/// The account of the suite's connection to `server`.
Account accountOn(const FakeServer& server)
{
    return Account::of(server.origin(), u"k1"_s);
}

QStringList listOf(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list.append(item.toString());
    return list;
}

} // namespace

class TestModelPreferences : public ServerModelSuite {
    Q_OBJECT

private:
    /// Advances the clock past the send wait and waits until the model has its answer.
    void sendWaiting(CalendarModel& model)
    {
        m_env.clock->advance(1s);
        QVERIFY(nettest::pumpUntil([&] { return !model.preferences().displayPrefsSending(); }));
    }

    /// As `sendWaiting`, for a session that reads the server's record on its
    /// own meanwhile: the test server answers no record, so each such read
    /// sends this machine's values again, after another wait.
    void sendAllWaiting(CalendarModel& model)
    {
        for (int round = 0; round < 20; ++round) {
            m_env.clock->advance(1s);
            if (nettest::pumpUntil([&] { return !model.preferences().displayPrefsSending(); }, 1'000)) {
                settleRequests();
                if (!model.preferences().displayPrefsSending())
                    return;
            }
        }
        QFAIL("The display preferences were never sent.");
    }

private Q_SLOTS:

    // ---- Local preferences ----

    // A stored style applies; a text naming no style gives the context's default.
    void styles()
    {
        CalendarModel model;
        QVERIFY(model.preferences().style(StyleContext::Calendar) == EventStyle::Soft);
        QVERIFY(model.preferences().style(StyleContext::Overlay) == EventStyle::Filled);
        m_env.settings().set(u"eventStyle.calendar"_s, u"classic"_s);
        QVERIFY(model.preferences().style(StyleContext::Calendar) == EventStyle::Classic);
        m_env.settings().set(u"eventStyle.calendar"_s, u"neon"_s);
        QVERIFY(model.preferences().style(StyleContext::Calendar) == EventStyle::Soft);
    }

    // A settings write that fails is the model's error until one goes through.
    void failedSettingsWriteShown()
    {
        CalendarModel model;
        model.preferences().setTranslucentSidebar(false);
        m_env.settings().sync();
        const QString file = m_env.settings().fileName();
        QVERIFY(QFile::exists(file));
        // A folder in the file's place: the new file can't be put there.
        const QString moved = file + u".moved"_s;
        QFile::remove(moved);
        QVERIFY(QFile::rename(file, moved));
        QVERIFY(QDir().mkpath(file + u"/in-the-way"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"The settings file .* couldn't be written"_s));
        model.preferences().setTranslucentSidebar(true);
        QTRY_VERIFY(model.error().has_value());
        QVERIFY2(model.error()->contains(u"Settings couldn’t be saved on this computer"_s), qPrintable(*model.error()));

        QVERIFY(QDir(file).removeRecursively());
        QVERIFY(QFile::rename(moved, file));
        model.preferences().setExtraRoundedCorners(false);
        QTRY_VERIFY(!model.error().has_value());
        QCOMPARE(m_env.settings().boolean(u"translucentSidebar"_s), std::optional<bool>(true));
    }

    // How a layer is drawn without a stored choice, and people layers always as a marquee.
    void displays_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("display");
        QTest::newRow("manual") << u"m"_s << QString() << int(StructureDisplay::Marquee);
        QTest::newRow("auto") << u"a"_s << QString() << int(StructureDisplay::Stripes);
        QTest::newRow("no mode") << u"n"_s << QString() << int(StructureDisplay::Stripes);
        QTest::newRow("unknown id") << u"x"_s << QString() << int(StructureDisplay::Stripes);
        QTest::newRow("stored") << u"m"_s << u"stripes"_s << int(StructureDisplay::Stripes);
        QTest::newRow("stored nonsense") << u"m"_s << u"dots"_s << int(StructureDisplay::Marquee);
        QTest::newRow("people") << u"people:p1"_s << u"stripes"_s << int(StructureDisplay::Marquee);
    }
    void displays()
    {
        QFETCH(QString, id);
        QFETCH(QString, stored);
        QFETCH(int, display);
        CalendarModel model;
        Overview overview;
        overview.sites
            = { structureOf(u"m"_s, {}, u"manual"_s), structureOf(u"a"_s, {}, u"auto"_s), structureOf(u"n"_s) };
        model.setOverview(overview);
        if (!stored.isEmpty())
            m_env.settings().set(u"structureDisplay."_s + id, stored);
        QVERIFY(model.preferences().display(id, model.structures().structure(id)) == StructureDisplay(display));
    }

    // Choosing a marquee for a shown layer hides the other shown marquee; for a hidden one changes no visibility.
    void marqueeExclusive()
    {
        CalendarModel model;
        model.setLayers({ StructureLayer { structureOf(u"a"_s), {}, {} },
            StructureLayer { structureOf(u"b"_s), {}, {} }, StructureLayer { structureOf(u"c"_s), {}, {} } });
        model.preferences().setDisplay(StructureDisplay::Marquee, u"a"_s, model.workspaces().marquees(u"a"_s));
        model.preferences().setDisplay(StructureDisplay::Marquee, u"b"_s, model.workspaces().marquees(u"b"_s));
        QCOMPARE(model.preferences().hiddenStructures(), (QSet<QString> { u"a"_s }));
        model.preferences().setHiddenStructures({ u"a"_s, u"c"_s });
        model.preferences().setDisplay(StructureDisplay::Marquee, u"c"_s, model.workspaces().marquees(u"c"_s));
        QCOMPARE(model.preferences().hiddenStructures(), (QSet<QString> { u"a"_s, u"c"_s }));
        model.preferences().setShown(false, u"b"_s, model.workspaces().marquees(u"b"_s));
        QCOMPARE(model.preferences().hiddenStructures(), (QSet<QString> { u"a"_s, u"b"_s, u"c"_s }));
    }

    // Which writers mark the events' style.
    void styleVersion()
    {
        CalendarModel model;
        quint64 version = model.markStamp(ModelField::StyleVersion);
        model.preferences().setTranslucentSidebar(model.preferences().translucentSidebar());
        QCOMPARE(model.markStamp(ModelField::StyleVersion), ++version);
        QCOMPARE(m_env.settings().boolean(u"translucentSidebar"_s), std::optional<bool>(false));
        model.preferences().setEventTextSize(EventTextSize::Large);
        model.preferences().setExtraRoundedCorners(false);
        model.preferences().setAppearance(AppAppearance::Light);
        QCOMPARE(model.markStamp(ModelField::StyleVersion), version);
        model.preferences().setBookingsAsMarquee(false, u"r1"_s);
        QCOMPARE(model.markStamp(ModelField::StyleVersion), ++version);
        QCOMPARE(m_env.settings().boolean(u"bookingsMarquee.r1"_s), std::optional<bool>(false));
        QVERIFY(model.preferences().displayPrefs().bookingsMarquee.isEmpty());
        model.preferences().setGridOverEvents(true);
        QCOMPARE(model.markStamp(ModelField::StyleVersion), ++version);
        QVERIFY(model.preferences().gridOverEvents());
    }

    // Stored corners: a Boolean false stays false, anything else is true.
    void extraRoundedAtLaunch_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("rounded");
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("missing") << QVariant() << true;
        QTest::newRow("text") << QVariant(u"no"_s) << true;
    }
    void extraRoundedAtLaunch()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, rounded);
        if (stored.isValid())
            m_env.settings().set(u"extraRoundedCorners"_s, stored);
        CalendarModel model;
        QCOMPARE(model.preferences().extraRoundedCorners(), rounded);
    }

    // ---- Synced preferences ----

    // Without a connection a change is kept here and nothing is sent.
    void noConnectionSendsNothing()
    {
        CalendarModel model;
        model.setConnection(std::nullopt);
        model.preferences().setHiddenCalendars({ u"c1"_s });
        m_env.clock->advance(2s);
        QVERIFY(!model.preferences().displayPrefsSending());
        QCOMPARE(m_env.settings().value(u"hiddenCalendars"_s).toString(), u"c1"_s);
        model.preferences().setHiddenFolded(false);
        QCOMPARE(m_env.settings().boolean(u"hiddenFolded"_s), std::optional<bool>(false));
    }

    // A burst of changes goes out once, a second after the last, with all of them.
    void burstSendsOnce()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.calendars().toggleCalendar(u"c1"_s);
        m_env.clock->advance(200ms);
        model.calendars().toggleCalendar(u"c2"_s);
        m_env.clock->advance(200ms);
        model.calendars().toggleCalendar(u"c3"_s);
        m_env.clock->advance(900ms);
        QCOMPARE(puts(m_server).size(), 0);
        sendWaiting(model);
        QCOMPARE(puts(m_server).size(), 1);
        QCOMPARE(listOf(bodyOf(puts(m_server).first()).value(u"hiddenCalendars"_s)),
            (QStringList { u"c1"_s, u"c2"_s, u"c3"_s }));
        QVERIFY(!model.preferences().displayPrefsUnsent(accountOn(m_server)));
    }

    // A failed send marks only its own server; that server's next read sends instead of reading.
    void unsentMarkPerServer()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        m_server.failAll(FakeServer::Reply::error(500, u"down"_s));
        model.preferences().setHiddenCalendars({ u"mine"_s });
        sendWaiting(model);
        QVERIFY(model.preferences().displayPrefsUnsent(accountOn(m_server)));
        QVERIFY(!model.preferences().displayPrefsUnsent(accountOn(m_other)));

        // Another server's values are read, not overwritten by this machine's.
        model.setConnection(connectionTo(m_other));
        nettest::runVoid(model.preferences().readDisplayPrefs(connectionTo(m_other).unscopedClient()));
        QCOMPARE(puts(m_other).size(), 0);
        QCOMPARE(gets(m_other), 1);
        QCOMPARE(model.preferences().hiddenCalendars(), (QSet<QString> { u"c3"_s }));

        // Back on the first server, its own marked values are sent rather
        // than read: not the other server's, which were shown meanwhile.
        m_server.failAll(std::nullopt);
        m_server.clearRequests();
        model.setConnection(connectionTo(m_server));
        QCOMPARE(model.preferences().hiddenCalendars(), (QSet<QString> { u"mine"_s }));
        nettest::runVoid(model.preferences().readDisplayPrefs(connectionTo(m_server).unscopedClient()));
        QCOMPARE(gets(m_server), 0);
        sendWaiting(model);
        QCOMPARE(puts(m_server).size(), 1);
        QCOMPARE(listOf(bodyOf(puts(m_server).first()).value(u"hiddenCalendars"_s)), QStringList { u"mine"_s });
        QVERIFY(!model.preferences().displayPrefsUnsent(accountOn(m_server)));
        // The load the connection change started (it reads the preferences too) ends first.
        QVERIFY(nettest::pumpUntil([&] { return !model.loading(); }));
        m_server.clearRequests();
        nettest::runVoid(model.preferences().readDisplayPrefs(connectionTo(m_server).unscopedClient()));
        QCOMPARE(gets(m_server), 1);
    }

    // A change waiting when the server changes goes to the server it was made on, at once.
    void switchingSendsWaitingChange()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.preferences().setHiddenCalendars({ u"x"_s });
        model.setConnection(connectionTo(m_other));
        QVERIFY(nettest::pumpUntil([&] { return puts(m_server).size() == 1; }));
        QCOMPARE(listOf(bodyOf(puts(m_server).first()).value(u"hiddenCalendars"_s)), QStringList { u"x"_s });
        m_env.clock->advance(2s);
        nettest::pumpUntil([] { return false; }, 100);
        QCOMPARE(puts(m_other).size(), 0);
        QCOMPARE(puts(m_server).size(), 1);
    }

    void sendCutOffBySwitch_data()
    {
        QTest::addColumn<bool>("sameServer");
        QTest::addColumn<bool>("refused");
        QTest::newRow("another server, refused") << false << true;
        QTest::newRow("another server, answered") << false << false;
        QTest::newRow("another account, refused") << true << true;
        QTest::newRow("another account, answered") << true << false;
    }

    // A send that the switch flushes is answered after the old scope ended:
    // it still writes its own account's mark, and it ends, so nothing waits
    // for it (a quit among them). A refusal keeps the change to be sent at
    // that account's next read, even after the next session changed a value.
    void sendCutOffBySwitch()
    {
        QFETCH(bool, sameServer);
        QFETCH(bool, refused);
        const Account ada = accountOn(m_server);
        // An answered send clears a mark left by an earlier failure.
        if (!refused)
            m_env.settings().set(u"displayPrefsUnsent"_s, QStringList { SavedState::accountText(ada) });
        if (refused)
            m_server.failNextTo(u"PUT"_s, kPrefsPath, FakeServer::Reply::error(500, u"down"_s));
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.preferences().setHiddenCalendars({ u"mine"_s });
        const Connection next = sameServer ? Connection { m_server.origin(), u"k2"_s } : connectionTo(m_other);
        model.setConnection(next);
        QVERIFY(nettest::pumpUntil([&] { return !model.preferences().displayPrefsSending(); }));
        QCOMPARE(puts(m_server).size(), 1);
        QCOMPARE(model.preferences().displayPrefsUnsent(ada), refused);
        QVERIFY(!model.preferences().displayPrefsUnsent(Account::of(next.origin, next.key)));
        if (!refused)
            return;

        // The next session's change takes the send over; the old account's
        // values are sent at its next read, not replaced by the server's.
        model.preferences().setHiddenCalendars({ u"theirs"_s });
        sendAllWaiting(model);
        QVERIFY(nettest::pumpUntil([&] { return !model.loading(); }));
        settleRequests();
        model.setConnection(connectionTo(m_server));
        QCOMPARE(model.preferences().hiddenCalendars(), QSet<QString> { u"mine"_s });
        QVERIFY(nettest::pumpUntil([&] { return !model.loading(); }));
        m_server.clearRequests();
        nettest::runVoid(model.preferences().readDisplayPrefs(model.scope().api()));
        QCOMPARE(gets(m_server), 0);
        QCOMPARE(model.preferences().hiddenCalendars(), QSet<QString> { u"mine"_s });
    }

    // A change made just before quitting is sent by the quit flush, and only once.
    void flushSendsAtOnce()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.preferences().setCalendarOrder({ u"c2"_s, u"c1"_s });
        nettest::runVoid(model.preferences().flushDisplayPrefs());
        QCOMPARE(puts(m_server).size(), 1);
        QCOMPARE(listOf(bodyOf(puts(m_server).first()).value(u"calendarOrder"_s)), (QStringList { u"c2"_s, u"c1"_s }));
        QVERIFY(!model.preferences().displayPrefsSending());
        m_env.clock->advance(2s);
        nettest::pumpUntil([] { return false; }, 100);
        QCOMPARE(puts(m_server).size(), 1);
    }

    // A change still waiting when the model goes is sent at the next read of that server.
    void waitingChangeSurvivesQuit()
    {
        {
            CalendarModel model;
            model.setConnection(connectionTo(m_server));
            model.preferences().setHiddenStructures({ u"s1"_s });
        }
        CalendarModel model;
        QVERIFY(model.preferences().displayPrefsUnsent(accountOn(m_server)));
        QVERIFY(!model.preferences().displayPrefsUnsent(accountOn(m_other)));
        QCOMPARE(model.preferences().hiddenStructures(), QSet<QString> { u"s1"_s });
        model.setConnection(connectionTo(m_server));
        nettest::runVoid(model.preferences().readDisplayPrefs(connectionTo(m_server).unscopedClient()));
        QCOMPARE(gets(m_server), 0);
        sendWaiting(model);
        QCOMPARE(listOf(bodyOf(puts(m_server).first()).value(u"hiddenStructures"_s)), QStringList { u"s1"_s });
    }

    // A server without a record gets this machine's a second later.
    void serverWithoutRecord()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        // Like a real server, it has a record once this machine has sent one
        // (the connection's own load reads the preferences too, and may do so
        // after the send).
        m_server.onAdmin(u"GET"_s, u"display-prefs"_s, [this](const FakeServer::Request&) {
            const QList<FakeServer::Request> sent = puts(m_server);
            return FakeServer::Reply::json(
                sent.isEmpty() ? QByteArray("{\"prefs\":null}") : QByteArray("{\"prefs\":") + sent.last().body + '}');
        });
        model.setConnection(connectionTo(m_server));
        nettest::runVoid(model.preferences().readDisplayPrefs(connectionTo(m_server).unscopedClient()));
        QVERIFY(model.preferences().displayPrefsSending());
        sendWaiting(model);
        QCOMPARE(puts(m_server).size(), 1);
    }

    // Another account of the server starts from its own values, not the last
    // account's: with no record on the server, it is sent its own, never the
    // other's hidden calendars; the first account's come back with it.
    void accountsKeepTheirOwnValues()
    {
        m_server.onAdmin(u"GET"_s, u"display-prefs"_s, FakeServer::Reply::json("{\"prefs\":null}"));
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.preferences().setHiddenCalendars({ u"ada-only"_s });
        sendAllWaiting(model);
        m_server.clearRequests();

        const Connection other { m_server.origin(), u"k2"_s };
        model.setConnection(other);
        QVERIFY(model.preferences().hiddenCalendars().isEmpty());
        nettest::runVoid(model.preferences().readDisplayPrefs(model.scope().api()));
        sendAllWaiting(model);
        // A's own send may still land after the switch, with A's key; nothing
        // sent with B's key carries A's values.
        int sentForB = 0;
        for (const FakeServer::Request& put : puts(m_server)) {
            if (put.header("authorization") != "Bearer k2")
                continue;
            ++sentForB;
            QVERIFY2(!put.body.contains("ada-only"), put.body.constData());
        }
        QVERIFY(sentForB > 0);

        model.setConnection(connectionTo(m_server));
        QCOMPARE(model.preferences().hiddenCalendars(), QSet<QString> { u"ada-only"_s });
        QCOMPARE(m_env.settings().value(u"hiddenCalendars"_s).toString(), u"ada-only"_s);
    }

    // The server's values replace this machine's wholesale, without sending them back.
    void serverValuesWin()
    {
        m_env.settings().set(u"bookingsMarquee.r9"_s, true);
        m_env.settings().set(u"structureDisplay.zz"_s, u"marquee"_s);
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const quint64 version = model.markStamp(ModelField::StyleVersion);
        nettest::runVoid(model.preferences().readDisplayPrefs(connectionTo(m_server).unscopedClient()));
        QCOMPARE(model.preferences().hiddenCalendars(), (QSet<QString> { u"c3"_s }));
        QCOMPARE(model.preferences().calendarOrder(), (QStringList { u"c1"_s, u"c2"_s }));
        QVERIFY(!m_env.settings().contains(u"bookingsMarquee.r9"_s));
        QVERIFY(!m_env.settings().contains(u"structureDisplay.zz"_s));
        QCOMPARE(m_env.settings().string(u"structureDisplay.s1"_s), std::optional(u"stripes"_s));
        QVERIFY(model.preferences().bookingsAsMarquee(u"r1"_s));
        QCOMPARE(model.markStamp(ModelField::StyleVersion), version + 1);
        QVERIFY(!model.preferences().displayPrefsSending());
        m_env.clock->advance(2s);
        QCOMPARE(puts(m_server).size(), 0);
        // Equal records change nothing.
        nettest::runVoid(model.preferences().readDisplayPrefs(connectionTo(m_server).unscopedClient()));
        QCOMPARE(model.markStamp(ModelField::StyleVersion), version + 1);
    }

    // A change while a send is under way takes its bookkeeping over.
    void newerChangeOwnsTheMark()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        m_server.failNext(FakeServer::Reply::hang());
        model.preferences().setHiddenCalendars({ u"a"_s });
        m_env.clock->advance(1s);
        QVERIFY(nettest::pumpUntil([&] { return m_server.hanging() == 1; }));
        model.preferences().setHiddenCalendars({ u"a"_s, u"b"_s });
        sendWaiting(model);
        QCOMPARE(listOf(bodyOf(puts(m_server).last()).value(u"hiddenCalendars"_s)), (QStringList { u"a"_s, u"b"_s }));
        QVERIFY(!model.preferences().displayPrefsUnsent(accountOn(m_server)));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelPreferences)
#include "tst_ModelPreferences.moc"
