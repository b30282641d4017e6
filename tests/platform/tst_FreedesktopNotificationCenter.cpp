#include "TestMain.h"
#include "platform/FreedesktopNotificationCenter.h"

#include "FakeNotificationService.h"
#include "shared/AppProfile.h"
#include "shared/MemoryNotificationCenter.h"
#include "shared/TolvaNotify.h"

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

/// An account of `server`, for the notifications posted in its name.
Account accountOn(const QString& server)
{
    return Account { QUrl(server), u"u:1"_s };
}

const QString kService = u"org.freedesktop.Notifications"_s;
const QString kPath = u"/org/freedesktop/Notifications"_s;

} // namespace

class TestFreedesktopNotificationCenter : public QObject {
    Q_OBJECT

private:
    QProcess m_daemon;
    QString m_address;
    QTemporaryDir m_dir;
    std::unique_ptr<FakeNotificationService> m_service;
    std::unique_ptr<ManualClock> m_clock;
    int m_run = 0;
    QString m_pendingName;

    QDBusConnection serviceBus() const { return QDBusConnection(u"fake-service"_s); }
    QDBusConnection clientBus() const { return QDBusConnection(u"client"_s); }
    QString pendingFile() const { return m_dir.filePath(u"run%1/"_s.arg(m_run) + m_pendingName); }
    /// Where a damaged pending file is first set aside at the clock's start.
    QString damagedAside() const { return pendingFile() + u".damaged-20240503-070000"_s; }
    void writePending(const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(pendingFile()).absolutePath());
        QFile file(pendingFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    /// "Standup" (cal1/e1), a quarter of an hour from an hour on, with
    /// reminders the given minutes before.
    TolvaNotify::ReminderEvent standupInAnHour(const QList<qint64>& reminders) const
    {
        TolvaNotify::ReminderEvent event;
        event.calendarId = u"cal1"_s;
        event.eventId = u"e1"_s;
        event.title = u"Standup"_s;
        event.start = m_clock->now().addSecs(3600);
        event.end = event.start.addSecs(900);
        event.reminders = reminders;
        return event;
    }

    std::unique_ptr<FreedesktopNotificationCenter> makeCenter()
    {
        auto center = std::make_unique<FreedesktopNotificationCenter>(clientBus(), pendingFile(), *m_clock);
        TolvaNotify::registerCategories(*center);
        return center;
    }

    TolvaNotify::Item bookingRequest(const QString& id) const
    {
        TolvaNotify::Item item;
        item.id = id;
        item.kind = u"booking.requested"_s;
        item.title = u"Booking request"_s;
        item.body = u"Ann <ann@example.org> asks for 10:00"_s;
        item.resourceId = u"room 1"_s;
        item.bookingId = u"b1"_s;
        item.createdAt = m_clock->now();
        return item;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(u"dbus-daemon"_s);
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed (scripts/deps installs it)");
        QVERIFY(m_dir.isValid());
        m_daemon.start(daemon,
            { u"--session"_s, u"--nofork"_s, u"--nopidfile"_s, u"--print-address=1"_s,
                u"--address=unix:dir="_s + m_dir.path() });
        QVERIFY(m_daemon.waitForStarted());
        QTRY_VERIFY(m_daemon.canReadLine());
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());

        QVERIFY(QDBusConnection::connectToBus(m_address, u"fake-service"_s).isConnected());
        QVERIFY(QDBusConnection::connectToBus(m_address, u"client"_s).isConnected());
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(u"fake-service"_s);
        QDBusConnection::disconnectFromBus(u"client"_s);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }

    void init()
    {
        ++m_run;
        m_pendingName = u"reminders.json"_s;
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2024, 5, 3), QTime(7, 0), Qt::UTC));
        m_service = std::make_unique<FakeNotificationService>();
        QVERIFY(serviceBus().registerObject(
            kPath, m_service.get(), QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals));
        QVERIFY(serviceBus().registerService(kService));
    }

    void cleanup()
    {
        serviceBus().unregisterService(kService);
        serviceBus().unregisterObject(kPath);
        m_service.reset();
    }

    // A feed item goes out with its actions; the user's answer comes back as
    // the server call for it.
    void actionRoundTrip()
    {
        auto center = makeCenter();
        QVERIFY(QCoro::waitFor(TolvaNotify::authorize(*center)));
        QCOMPARE(center->showsActions(), std::optional<bool>(true));

        const QString server = u"https://cal.example.org/"_s;
        QVERIFY(QCoro::waitFor(center->add(TolvaNotify::request(bookingRequest(u"n1"_s), accountOn(server)))));
        QCOMPARE(m_service->shown.size(), 1);
        const FakeNotificationService::Shown& shown = m_service->shown.at(0);
        QCOMPARE(shown.appName, u"Tolva"_s);
        // The desktop ties it to the application's entry and shows its icon.
        QCOMPARE(shown.hints.value(u"desktop-entry"_s), QVariant(u"org.tolva.calendar"_s));
        QCOMPARE(shown.icon, u"tolva"_s);
        QCOMPARE(shown.summary, u"Booking request"_s);
        QCOMPARE(shown.body, u"Ann &lt;ann@example.org&gt; asks for 10:00"_s); // the service reads markup
        QCOMPARE(shown.actions,
            (QStringList { u"default"_s, QString(), u"approve"_s, u"Approve"_s, u"decline"_s, u"Decline"_s }));

        QSignalSpy answers(center.get(), &NotificationCenter::answered);
        m_service->invoke(101, u"approve"_s);
        QTRY_COMPARE(answers.size(), 1);
        const QString action = answers.at(0).at(0).toString();
        const QVariantMap userInfo = answers.at(0).at(1).toMap();
        QCOMPARE(userInfo.value(u"server"_s).toString(), server);
        QCOMPARE(userInfo.value(u"account"_s).toString(), u"u:1"_s);
        QVERIFY(TolvaNotify::postedFor(userInfo, accountOn(server), u"key"_s));
        const std::optional<TolvaNotify::ServerCall> call = TolvaNotify::answerCall(action, userInfo);
        QVERIFY(call);
        QCOMPARE(call->method, u"PATCH"_s);
        QCOMPARE(call->path, u"resources/room%201/bookings/b1"_s);

        // A click on the notification itself answers the default action.
        m_service->invoke(101, u"default"_s);
        QTRY_COMPARE(answers.size(), 2);
        QCOMPARE(answers.at(1).at(0).toString(), NotificationCenter::defaultAction);
        QVERIFY(!TolvaNotify::answerCall(answers.at(1).at(0).toString(), userInfo));

        // Signals about other notifications are not ours.
        m_service->invoke(999, u"approve"_s);
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(answers.size(), 2);
    }

    // Another process of the session sends the service's signals: only the
    // owner of the service's name is heard.
    void onlyTheServiceAnswers_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::newRow("a faked decline") << u"ActionInvoked"_s;
        QTest::newRow("a faked close") << u"NotificationClosed"_s;
    }
    void onlyTheServiceAnswers()
    {
        QFETCH(QString, signal);
        QVERIFY(QDBusConnection::connectToBus(m_address, u"intruder"_s).isConnected());
        QDBusConnection intruder(u"intruder"_s);
        auto center = makeCenter();
        QVERIFY(QCoro::waitFor(TolvaNotify::authorize(*center)));
        QVERIFY(
            QCoro::waitFor(center->add(TolvaNotify::request(bookingRequest(u"n1"_s), accountOn(u"https://x.org/"_s)))));
        QSignalSpy answers(center.get(), &NotificationCenter::answered);
        QDBusMessage faked = QDBusMessage::createSignal(kPath, kService, signal);
        if (signal == u"ActionInvoked"_s)
            faked << 101u << u"decline"_s;
        else
            faked << 101u << 2u;
        QVERIFY(intruder.send(faked));
        QTest::qWait(200);
        QCOMPARE(answers.size(), 0);
        // The shown notification is still known: the service's own answer counts.
        m_service->invoke(101, u"approve"_s);
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.at(0).at(0).toString(), u"approve"_s);
        QDBusConnection::disconnectFromBus(u"intruder"_s);
    }

    // Without the "actions" capability no buttons are sent; without markup
    // the body goes as it is.
    void plainService()
    {
        m_service->capabilities = { u"body"_s };
        auto center = makeCenter();
        QVERIFY(QCoro::waitFor(center->add(TolvaNotify::request(bookingRequest(u"n1"_s), accountOn(u"s"_s)))));
        QCOMPARE(m_service->shown.at(0).actions, QStringList());
        QCOMPARE(m_service->shown.at(0).body, u"Ann <ann@example.org> asks for 10:00"_s);
        QCOMPARE(center->showsActions(), std::optional<bool>(false));
    }

    // The same identifier replaces the shown notification; withdrawing closes it.
    void replaceAndWithdraw()
    {
        auto center = makeCenter();
        QVERIFY(QCoro::waitFor(center->add(TolvaNotify::request(bookingRequest(u"n1"_s), accountOn(u"s"_s)))));
        QVERIFY(QCoro::waitFor(center->add(TolvaNotify::request(bookingRequest(u"n1"_s), accountOn(u"s"_s)))));
        QCOMPARE(m_service->shown.size(), 2);
        QCOMPARE(m_service->shown.at(1).replacesId, 101u);

        QCoro::waitFor(center->removeDelivered({ u"ov.n1"_s, u"ov.unknown"_s }));
        QCOMPARE(m_service->closed, QList<uint> { 101 });
        QCoro::waitFor(center->removeDelivered({ u"ov.n1"_s }));
        QCOMPARE(m_service->closed.size(), 1);
    }

    // A refusal, or no service at all, is reported, never thrown.
    void refusedAndAbsent()
    {
        auto center = makeCenter();
        m_service->refuse = true;
        QVERIFY(!QCoro::waitFor(center->add(TolvaNotify::request(bookingRequest(u"n1"_s), accountOn(u"s"_s)))));

        cleanup();
        auto lonely = makeCenter();
        QVERIFY(!QCoro::waitFor(TolvaNotify::authorize(*lonely)));
        QVERIFY(!QCoro::waitFor(lonely->add(TolvaNotify::request(bookingRequest(u"n2"_s), accountOn(u"s"_s)))));
        init();
    }

    // Reminders wait in the centre (and its file) until their time, then show.
    void remindersWaitForTheirTime()
    {
        auto center = makeCenter();
        const TolvaNotify::ReminderEvent event = standupInAnHour({ 10, 30 });
        const QString prefix = TolvaNotify::reminderPrefix(std::nullopt);
        QCOMPARE(QCoro::waitFor(TolvaNotify::scheduleReminders({ event }, m_clock->now(), *center, prefix)), 2);
        QVERIFY(m_service->shown.isEmpty());
        QVERIFY(QFileInfo::exists(pendingFile()));

        // A new run finds them again.
        center.reset();
        center = makeCenter();
        const QList<NotificationRequest> kept = QCoro::waitFor(center->pendingRequests());
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept.at(0).userInfo.value(u"start"_s), QVariant(double(event.start.toSecsSinceEpoch())));
        // Read back exactly as made, so a new run wanting the same sends nothing.
        MemoryNotificationCenter fresh;
        QCoro::waitFor(TolvaNotify::scheduleReminders({ event }, m_clock->now(), fresh, prefix));
        QVERIFY(kept == fresh.pending());
        QCOMPARE(QCoro::waitFor(TolvaNotify::scheduleReminders({ event }, m_clock->now(), *center, prefix)), 2);
        QVERIFY(m_service->shown.isEmpty());

        m_clock->advance(std::chrono::minutes(29));
        QCoreApplication::processEvents();
        QVERIFY(m_service->shown.isEmpty());
        m_clock->advance(std::chrono::minutes(1));
        QTRY_COMPARE(m_service->shown.size(), 1);
        QCOMPARE(m_service->shown.at(0).summary, u"Standup"_s);
        QVERIFY(m_service->shown.at(0).body.startsWith(u"In 30 minutes"_s));
        QCOMPARE(QCoro::waitFor(center->pendingRequests()).size(), 1);

        QCoro::waitFor(TolvaNotify::clearReminders(*center, prefix));
        m_clock->advance(std::chrono::hours(1));
        QCoreApplication::processEvents();
        QCOMPARE(m_service->shown.size(), 1);
        center.reset();
        center = makeCenter();
        QVERIFY(QCoro::waitFor(center->pendingRequests()).isEmpty());
    }

    // A centre made without a clock runs on the application's: a reminder
    // due by it waits, though the system's time is long past its trigger.
    void defaultClockIsTheApplications()
    {
        Clock::install(m_clock.get());
        const auto uninstall = qScopeGuard([] { Clock::install(nullptr); });
        FreedesktopNotificationCenter center(clientBus(), pendingFile());
        TolvaNotify::registerCategories(center);
        const TolvaNotify::ReminderEvent event = standupInAnHour({ 30 });
        const QString prefix = TolvaNotify::reminderPrefix(std::nullopt);
        QCOMPARE(QCoro::waitFor(TolvaNotify::scheduleReminders({ event }, m_clock->now(), center, prefix)), 1);
        QCoreApplication::processEvents();
        QVERIFY(m_service->shown.isEmpty());
        m_clock->advance(std::chrono::minutes(30));
        QTRY_COMPARE(m_service->shown.size(), 1);
    }

    // The pending reminders name the user's events: the file is 0600 in a
    // folder of 0700, whatever the umask; one an earlier version kept with
    // the default mode is tightened when it is read.
    void pendingFileIsPrivate()
    {
        const mode_t before = ::umask(022);
        const auto restore = qScopeGuard([before] { ::umask(before); });
        const auto modeOf = [](const QString& path) {
            struct stat info { };
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
        };
        QDir().mkpath(QFileInfo(pendingFile()).absolutePath());
        QFile file(pendingFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[]");
        file.close();
        QCOMPARE(modeOf(pendingFile()), 0644);
        auto center = makeCenter();
        QCOMPARE(modeOf(pendingFile()), 0600);

        const TolvaNotify::ReminderEvent event = standupInAnHour({ 10 });
        const QString prefix = TolvaNotify::reminderPrefix(std::nullopt);
        // Written new, in a folder made for it.
        QVERIFY(QFile::remove(pendingFile()));
        QVERIFY(QDir().rmdir(QFileInfo(pendingFile()).absolutePath()));
        QCOMPARE(QCoro::waitFor(TolvaNotify::scheduleReminders({ event }, m_clock->now(), *center, prefix)), 1);
        QCOMPARE(modeOf(pendingFile()), 0600);
        QCOMPARE(modeOf(QFileInfo(pendingFile()).absolutePath()), 0700);
    }

    // A damaged file of pending reminders is set aside with its bytes, not fatal.
    void damagedFile()
    {
        QDir().mkpath(QFileInfo(pendingFile()).absolutePath());
        QFile file(pendingFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{not json");
        file.close();
        auto center = makeCenter();
        QVERIFY(QCoro::waitFor(center->pendingRequests()).isEmpty());
        QFile aside(damagedAside());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), "{not json"_ba);
    }

    // Each damaged file is set aside under a name of its own, also at the
    // same moment: a second one never replaces the first.
    void damagedFilesKeptApart()
    {
        for (const QByteArray& bytes : { "{first"_ba, "{second"_ba }) {
            writePending(bytes);
            auto center = makeCenter();
            QVERIFY(QCoro::waitFor(center->pendingRequests()).isEmpty());
        }
        QCOMPARE(bytesOf(damagedAside()), "{first"_ba);
        QCOMPARE(bytesOf(damagedAside() + u"-2"_s), "{second"_ba);
    }

    // A damaged file's bytes are kept whatever stands beside it: a folder at
    // a name an earlier version set files aside as is passed over. Where
    // no name beside it fits the file system, the file can't be moved: that
    // is not told as kept, and no save writes over it.
    void damagedFileKept_data()
    {
        QTest::addColumn<QString>("beside");
        QTest::addColumn<bool>("movable");
        QTest::newRow("a folder at the earlier name") << u"folder"_s << true;
        QTest::newRow("no name fits") << u"long name"_s << false;
    }
    void damagedFileKept()
    {
        QFETCH(QString, beside);
        QFETCH(bool, movable);
        if (beside == u"long name"_s)
            m_pendingName = QString(240, u'r');
        writePending("{damaged");
        if (beside == u"folder"_s)
            QVERIFY(QDir().mkpath(pendingFile() + u".damaged/in it"_s));
        if (!movable)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"damaged and can't be moved aside"_s));
        auto center = makeCenter();
        QVERIFY(QCoro::waitFor(center->pendingRequests()).isEmpty());
        if (!movable)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"damaged and can't be moved aside"_s));
        QCOMPARE(QCoro::waitFor(TolvaNotify::scheduleReminders(
                     { standupInAnHour({ 10 }) }, m_clock->now(), *center, TolvaNotify::reminderPrefix(std::nullopt))),
            1);
        QCOMPARE(bytesOf(movable ? damagedAside() : pendingFile()), "{damaged"_ba);
        if (movable)
            QVERIFY(QFileInfo(pendingFile()).isFile());
    }

    // What stands in the pending file's place and is no file of the
    // program's (a link to a file elsewhere, a pipe) is never read through
    // nor waited on: it is set aside as it is, and the next save writes a
    // file of its own, leaving what a link pointed to as it was.
    void otherThingInThePendingFilesPlace_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("link to a file elsewhere") << true;
        QTest::newRow("pipe") << false;
    }
    void otherThingInThePendingFilesPlace()
    {
        QFETCH(bool, link);
        QDir().mkpath(QFileInfo(pendingFile()).absolutePath());
        const QString outside = m_dir.filePath(u"theirs-%1.json"_s.arg(m_run));
        {
            QFile file(outside);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[]");
        }
        if (link)
            QVERIFY(QFile::link(outside, pendingFile()));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(pendingFile()).constData(), 0600), 0);
        auto center = makeCenter();
        QVERIFY(QCoro::waitFor(center->pendingRequests()).isEmpty());
        QCOMPARE(QFileInfo(damagedAside()).isSymLink(), link);
        const TolvaNotify::ReminderEvent event = standupInAnHour({ 10 });
        QCOMPARE(QCoro::waitFor(TolvaNotify::scheduleReminders(
                     { event }, m_clock->now(), *center, TolvaNotify::reminderPrefix(std::nullopt))),
            1);
        QVERIFY(QFileInfo(pendingFile()).isFile() && !QFileInfo(pendingFile()).isSymLink());
        QFile theirs(outside);
        QVERIFY(theirs.open(QIODevice::ReadOnly));
        QCOMPARE(theirs.readAll(), "[]"_ba);
    }

    // Each program keeps its pending requests in the profile's support folder.
    void defaultPendingFile()
    {
        QVERIFY(FreedesktopNotificationCenter::defaultPendingFile().startsWith(AppProfile::supportFolder() + u'/'));
        QVERIFY(FreedesktopNotificationCenter::defaultPendingFile().contains(AppProfile::bundleId()));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestFreedesktopNotificationCenter)
#include "tst_FreedesktopNotificationCenter.moc"
