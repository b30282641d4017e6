#include "TestMain.h"
#include "shared/MemoryNotificationCenter.h"
#include "shared/TolvaNotify.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using TolvaNotify::ReminderEvent;

namespace {

const QString kPrefix = u"ov.reminder."_s;

// Instants of the user's calendar (the suites run in Europe/Berlin).
QDateTime local(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute, second), Qt::LocalTime).toUTC();
}

ReminderEvent makeEvent(const QString& id, const QDateTime& start, QList<qint64> minutes, int lengthMinutes = 60)
{
    ReminderEvent event;
    event.calendarId = u"cal1"_s;
    event.eventId = id;
    event.title = u"Event "_s + id;
    event.start = start;
    event.end = start.addSecs(lengthMinutes * 60);
    event.reminders = std::move(minutes);
    return event;
}

QStringList identifiers(const QList<NotificationRequest>& requests)
{
    QStringList result;
    for (const NotificationRequest& request : requests)
        result << request.identifier;
    return result;
}

} // namespace

class TestReminders : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MemoryNotificationCenter> m_center;
    QDateTime m_now = local(3, 9, 0);

    int schedule(const QList<ReminderEvent>& events, const QString& prefix = kPrefix)
    {
        return QCoro::waitFor(TolvaNotify::scheduleReminders(events, m_now, *m_center, prefix));
    }

private Q_SLOTS:
    void init()
    {
        m_center = std::make_unique<MemoryNotificationCenter>();
        m_now = local(3, 9, 0);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Identifiers: prefix, calendar, event id (or title), start seconds, minutes.
    void identifier()
    {
        ReminderEvent e = makeEvent(u"e42"_s, QDateTime::fromSecsSinceEpoch(1000000, Qt::UTC), { 15 });
        QCOMPARE(TolvaNotify::reminderIdentifier(kPrefix, e, 15), u"ov.reminder.cal1|e42|1000000|15"_s);
        e.eventId.reset();
        e.start = QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC);
        QCOMPARE(TolvaNotify::reminderIdentifier(kPrefix, e, -5), u"ov.reminder.cal1|Event e42|-1|-5"_s);
        QCOMPARE(TolvaNotify::reminderPrefix(std::nullopt), kPrefix);
        QCOMPARE(TolvaNotify::reminderPrefix(u"work"_s), u"ov.profile-work.reminder."_s);
    }

    // Duplicate minutes count once; reminders come out soonest first with
    // their full request.
    void planAndRequest()
    {
        QCOMPARE(schedule({ makeEvent(u"e1"_s, local(3, 10, 0), { 10, 10, 30 }) }), 2);
        const QList<NotificationRequest> pending = m_center->pending();
        QCOMPARE(pending.size(), 2);
        const NotificationRequest& first = pending.at(0);
        QCOMPARE(first.identifier, kPrefix + u"cal1|e1|%1|30"_s.arg(local(3, 10, 0).toSecsSinceEpoch()));
        QCOMPARE(first.title, u"Event e1"_s);
        QCOMPARE(first.body, std::optional<QString>(u"In 30 minutes \u00B7 10:00 AM\u201311:00 AM"_s));
        QCOMPARE(first.categoryIdentifier, std::optional<QString>(u"OV_REMINDER"_s));
        QCOMPARE(first.threadIdentifier, std::optional<QString>(u"reminders"_s));
        QCOMPARE(first.trigger, std::optional<QDateTime>(QDateTime(QDate(2024, 5, 3), QTime(9, 30), Qt::LocalTime)));
        QCOMPARE(first.trigger->timeSpec(), Qt::LocalTime);
        QCOMPARE(first.userInfo,
            (QVariantMap { { u"start"_s, double(local(3, 10, 0).toSecsSinceEpoch()) }, { u"calendarId"_s, u"cal1"_s },
                { u"eventId"_s, u"e1"_s } }));
        QVERIFY(pending.at(1).body->startsWith(u"In 10 minutes \u00B7 "_s));
        QCOMPARE(pending.at(1).trigger->time(), QTime(9, 50));
    }

    // Strictly after now and strictly before now + 14 days.
    void windowEdges_data()
    {
        QTest::addColumn<qint64>("secondsAhead");
        QTest::addColumn<bool>("scheduled");
        QTest::newRow("at now") << qint64(0) << false;
        QTest::newRow("a second later") << qint64(1) << true;
        QTest::newRow("past") << qint64(-60) << false;
        QTest::newRow("a second before 14 days") << qint64(14 * 86400 - 1) << true;
        QTest::newRow("at 14 days") << qint64(14 * 86400) << false;
    }

    void windowEdges()
    {
        QFETCH(qint64, secondsAhead);
        QFETCH(bool, scheduled);
        // The reminder fires 10 minutes before the start.
        const ReminderEvent e = makeEvent(u"e"_s, m_now.addSecs(secondsAhead + 600), { 10 });
        QCOMPARE(schedule({ e }), scheduled ? 1 : 0);
        QCOMPARE(m_center->pending().size(), scheduled ? 1 : 0);
    }

    // Only exactly "declined" silences an event; events without reminders give none.
    void declinedAndEmpty()
    {
        ReminderEvent declined = makeEvent(u"d"_s, local(3, 12, 0), { 10 });
        declined.response = u"declined"_s;
        ReminderEvent capital = makeEvent(u"c"_s, local(3, 12, 0), { 10 });
        capital.response = u"Declined"_s;
        ReminderEvent none = makeEvent(u"n"_s, local(3, 12, 0), {});
        none.reminders.reset();
        QCOMPARE(schedule({ declined, capital, none }), 1);
        QVERIFY(m_center->pending().at(0).identifier.contains(u"|c|"_s));
    }

    // Two events alike in calendar, start and title, without ids, give one reminder.
    void sameIdentifierOnce()
    {
        ReminderEvent a = makeEvent(u"x"_s, local(3, 12, 0), { 15 });
        a.eventId.reset();
        ReminderEvent b = a;
        b.end = a.end.addSecs(3600);
        QCOMPARE(schedule({ a, b }), 1);
        QCOMPARE(m_center->pending().size(), 1);
    }

    // Sixty wanted: the 48 soonest; later, the passed ones leave and the next come in.
    void capAt48()
    {
        QList<ReminderEvent> events;
        for (int i = 0; i < 60; ++i)
            events << makeEvent(u"e%1"_s.arg(i), m_now.addSecs((i + 1) * 3600), { 0 });
        QCOMPARE(schedule(events), 48);
        QStringList expected;
        for (int i = 0; i < 48; ++i)
            expected << TolvaNotify::reminderIdentifier(kPrefix, events[i], 0);
        QCOMPARE(identifiers(m_center->pending()), expected);

        m_now = m_now.addSecs(5 * 3600); // five have fired
        QCOMPARE(schedule(events), 48);
        QStringList now;
        for (int i = 5; i < 53; ++i)
            now << TolvaNotify::reminderIdentifier(kPrefix, events[i], 0);
        QStringList got = identifiers(m_center->pending());
        got.sort();
        now.sort();
        QCOMPARE(got, now);
    }

    // A run that wants what is pending lists once and changes nothing;
    // unwanted ones leave; a changed title under the same identifier is replaced.
    void onlyTheDifference()
    {
        ReminderEvent a = makeEvent(u"a"_s, local(3, 12, 0), { 10 });
        const ReminderEvent b = makeEvent(u"b"_s, local(3, 13, 0), { 10 });
        QCOMPARE(schedule({ a, b }), 2);
        m_center->clearCalls();
        QCOMPARE(schedule({ a, b }), 2);
        QCOMPARE(m_center->calls(), QStringList { u"list"_s });

        const QString idA = TolvaNotify::reminderIdentifier(kPrefix, a, 10);
        const QString idB = TolvaNotify::reminderIdentifier(kPrefix, b, 10);
        a.title = u"Renamed"_s;
        m_center->clearCalls();
        QCOMPARE(schedule({ a }), 1);
        QCOMPARE(
            m_center->calls(), (QStringList { u"list"_s, u"removePending "_s + idB + u',' + idA, u"add "_s + idA }));
        QCOMPARE(m_center->pending().size(), 1);
        QCOMPARE(m_center->pending().at(0).title, u"Renamed"_s);
    }

    // Another profile's reminders and feed notifications are never touched
    // nor counted; clearing removes only this profile's pending reminders.
    void profilesApart()
    {
        const QString work = TolvaNotify::reminderPrefix(u"work"_s);
        NotificationRequest other { kPrefix + u"cal1|x|1|1"_s, u"Default profile"_s };
        other.trigger = QDateTime(QDate(2024, 5, 4), QTime(9, 0), Qt::LocalTime);
        NotificationRequest feed { u"ov.n1"_s, u"Feed"_s };
        feed.trigger = other.trigger;
        QVERIFY(QCoro::waitFor(m_center->add(other)));
        QVERIFY(QCoro::waitFor(m_center->add(feed)));

        QCOMPARE(schedule({ makeEvent(u"w"_s, local(3, 12, 0), { 10 }) }, work), 1);
        QStringList got = identifiers(m_center->pending());
        QCOMPARE(got.size(), 3);
        QVERIFY(got.at(2).startsWith(u"ov.profile-work.reminder.cal1|w|"_s));

        QCOMPARE(schedule({}, work), 0);
        QCOMPARE(identifiers(m_center->pending()), (QStringList { other.identifier, feed.identifier }));

        m_center->clearCalls();
        QCoro::waitFor(TolvaNotify::clearReminders(*m_center, work));
        QCOMPARE(m_center->calls(), (QStringList { u"list"_s, u"removePending "_s })); // made even when empty
        QCoro::waitFor(TolvaNotify::clearReminders(*m_center, kPrefix));
        QCOMPARE(identifiers(m_center->pending()), QStringList { feed.identifier });
    }

    // The text of a reminder, at a fixed locale and zone.
    void reminderBody_data()
    {
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("body");

        const QString times = u" \u00B7 9:30 AM\u201310:00 AM"_s;
        QTest::newRow("all-day at its midnight") << true << qint64(0) << u"en_US"_s << u"Today"_s;
        QTest::newRow("all-day after its start") << true << qint64(-60) << u"en_US"_s << u"Today"_s;
        QTest::newRow("all-day the evening before") << true << qint64(900) << u"en_US"_s << u"Tomorrow"_s;
        QTest::newRow("all-day a day before") << true << qint64(1440) << u"en_US"_s << u"Tomorrow"_s;
        QTest::newRow("all-day just over a day") << true << qint64(1441) << u"en_US"_s << u"Friday, May 3"_s;
        QTest::newRow("all-day two days") << true << qint64(2880) << u"en_US"_s << u"Friday, May 3"_s;
        QTest::newRow("all-day in German") << true << qint64(2880) << u"de_DE"_s << u"Freitag, 3. Mai"_s;
        QTest::newRow("now") << false << qint64(0) << u"en_US"_s << u"Now"_s + times;
        QTest::newRow("1 minute") << false << qint64(1) << u"en_US"_s << u"In 1 minute"_s + times;
        QTest::newRow("15 minutes") << false << qint64(15) << u"en_US"_s << u"In 15 minutes"_s + times;
        QTest::newRow("1 hour") << false << qint64(60) << u"en_US"_s << u"In 1 hour"_s + times;
        QTest::newRow("2 hours") << false << qint64(120) << u"en_US"_s << u"In 2 hours"_s + times;
        QTest::newRow("65 minutes") << false << qint64(65) << u"en_US"_s << u"In 1h 5m"_s + times;
        QTest::newRow("90 minutes") << false << qint64(90) << u"en_US"_s << u"In 1h 30m"_s + times;
        QTest::newRow("1439 minutes") << false << qint64(1439) << u"en_US"_s << u"In 23h 59m"_s + times;
        QTest::newRow("a day") << false << qint64(1440) << u"en_US"_s << u"Friday"_s + times;
        QTest::newRow("after the start") << false << qint64(-5) << u"en_US"_s << u"Friday"_s + times;
        QTest::newRow("24-hour times") << false << qint64(120) << u"de_DE"_s << u"In 2 hours \u00B7 09:30\u201310:00"_s;
    }

    void reminderBody()
    {
        QFETCH(bool, allDay);
        QFETCH(qint64, minutes);
        QFETCH(QString, locale);
        QFETCH(QString, body);
        QLocale::setDefault(QLocale(locale));
        ReminderEvent e
            = allDay ? makeEvent(u"d"_s, local(3, 0, 0), {}, 24 * 60) : makeEvent(u"t"_s, local(3, 9, 30), {}, 30);
        e.allDay = allDay;
        QCOMPARE(TolvaNotify::reminderBody(e, minutes), body);
    }

    // Reminder events decode strictly, minutes as whole numbers.
    void decodeReminderEvent()
    {
        const QJsonObject good { { u"calendarId"_s, u"c"_s }, { u"title"_s, u"T"_s },
            { u"start"_s, u"2024-05-03T09:30:00Z"_s }, { u"end"_s, u"2024-05-03T10:00:00Z"_s }, { u"allDay"_s, false },
            { u"reminders"_s, QJsonArray { 10, -5 } }, { u"eventId"_s, QJsonValue::Null } };
        const ReminderEvent e = json::decodeValue<ReminderEvent>(good);
        QCOMPARE(e.reminders, std::optional<QList<qint64>>(QList<qint64> { 10, -5 }));
        QCOMPARE(e.eventId, std::nullopt);
        QCOMPARE(e.response, std::nullopt);

        const QList<std::pair<QString, QJsonValue>> bad {
            { u"allDay"_s, u"no"_s },
            { u"reminders"_s, QJsonArray { 1.5 } },
            { u"reminders"_s, 10 },
            { u"start"_s, u"03/05/2024"_s },
            { u"title"_s, QJsonValue::Null },
        };
        for (const auto& [key, value] : bad) {
            QJsonObject object = good;
            object.insert(key, value);
            QVERIFY_THROWS_EXCEPTION(json::DecodeError, json::decodeValue<ReminderEvent>(object));
        }
    }
};

TOLVA_TEST_GUILESS_MAIN(TestReminders)
#include "tst_Reminders.moc"
