// The settings' choices as plain functions: what each tab shows, the
// calendars card's options and body, the checklist, the disabled calendars,
// the sharing horizons and time fields, the archive, the brand, the invite
// codes and the updates' messages.

#include "TestMain.h"
#include "app/pages/SettingsTab.h"
#include "app/settings/SettingsChoices.h"

#include <QJsonArray>
#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace settingschoices;

namespace {

// The name is the id in capitals, so a test can tell which of the two a function returned: "avail"
// is an id, "AVAIL" a name.
GoogleStatus::Calendar cal(const QString& id)
{
    return { id, id.toUpper() };
}

// Follows the same capitals rule for the summary. The role defaults to owner, which counts as
// writable; pass u"reader"_s for a calendar that must not take bookings.
CalendarInfo info(const QString& id, const QString& role = u"owner"_s)
{
    CalendarInfo calendar;
    calendar.id = id;
    calendar.summary = id.toUpper();
    calendar.accessRole = role;
    return calendar;
}

// The common starting point: three different calendars, with "work" both the default for bookings
// and the one entry of the bookings list. Tests copy it and change a field or two, so a change
// here shifts the expectations of several tests at once.
GoogleStatus connected()
{
    GoogleStatus status;
    status.connected = true;
    status.availabilityCalendar = cal(u"avail"_s);
    status.manualCalendar = cal(u"whole"_s);
    status.bookingsCalendar = cal(u"work"_s);
    status.bookingsCalendars = QList<GoogleStatus::Calendar> { cal(u"work"_s) };
    return status;
}

// Keeps the order, so comparing the result checks both which options are offered and their
// sequence. Labels are lost here and need their own check.
QStringList settingsChoicesIds(const QList<Option>& options)
{
    QStringList out;
    for (const Option& option : options)
        out.append(option.id);
    return out;
}

} // namespace

// Qt Test runs the private slots as tests and pairs each slot with the "_data" slot of the same
// name, once per row. Helpers therefore live in the namespace above: a plain function placed among
// these slots would be run as a test.
class TestSettingsChoices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tabContents_data()
    {
        // The tab travels as an int and is cast back in the test. QFETCH must name the same type
        // as addColumn, so a column and its fetch have to change together.
        QTest::addColumn<int>("tab");
        QTest::addColumn<std::optional<GoogleStatus>>("google");
        QTest::addColumn<std::optional<ICloudStatus>>("icloud");
        QTest::addColumn<bool>("lacks");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QStringList>("parts");
        const int calendars = int(SettingsTab::calendars);
        GoogleStatus off;
        off.connected = false;
        GoogleStatus reconnect = connected();
        reconnect.needsReconnect = true;
        // Losing this calendar removes "Calendars in use" from the expected parts, while
        // "Calendars card" stays so that the user can still choose one.
        GoogleStatus noAvailability = connected();
        noAvailability.availabilityCalendar.reset();
        ICloudStatus icloud;
        QTest::newRow("no statuses") << calendars << std::optional<GoogleStatus>() << std::optional<ICloudStatus>()
                                     << false << false << QStringList { u"Start week on"_s };
        QTest::newRow("only iCloud") << calendars << std::optional<GoogleStatus>() << std::optional(icloud) << false
                                     << false
                                     << QStringList { u"Start week on"_s, u"Calendar Integration"_s, u"iCloud"_s };
        QTest::newRow("Google not connected")
            << calendars << std::optional(off) << std::optional(icloud) << false << false
            << QStringList { u"Start week on"_s, u"Calendar Integration"_s, u"Google"_s, u"iCloud"_s };
        // "lacks" is true here, yet "Create calendars" is not expected: a connection that needs
        // renewing shows the Google part and none of the cards that depend on it.
        QTest::newRow("Google needs reconnecting")
            << calendars << std::optional(reconnect) << std::optional<ICloudStatus>() << true << false
            << QStringList { u"Start week on"_s, u"Calendar Integration"_s, u"Google"_s };
        QTest::newRow("Google connected")
            << calendars << std::optional(connected()) << std::optional<ICloudStatus>() << false << false
            << QStringList { u"Start week on"_s, u"Calendar Integration"_s, u"Google"_s, u"Calendars card"_s,
                   u"Calendars in use"_s };
        QTest::newRow("lacking calendars, no availability calendar")
            << calendars << std::optional(noAvailability) << std::optional<ICloudStatus>() << true << false
            << QStringList { u"Start week on"_s, u"Calendar Integration"_s, u"Google"_s, u"Create calendars"_s,
                   u"Calendars card"_s };
        // This row and the next differ in the admin flag alone, which adds "Invite codes" between
        // "My Account" and "Sign out".
        QTest::newRow("account of an administrator")
            << int(SettingsTab::account) << std::optional<GoogleStatus>() << std::optional<ICloudStatus>() << false
            << true << QStringList { u"Personal Information"_s, u"My Account"_s, u"Invite codes"_s, u"Sign out"_s };
        QTest::newRow("account of anyone else")
            << int(SettingsTab::account) << std::optional<GoogleStatus>() << std::optional<ICloudStatus>() << false
            << false << QStringList { u"Personal Information"_s, u"My Account"_s, u"Sign out"_s };
    }

    void tabContents()
    {
        QFETCH(int, tab);
        QFETCH(std::optional<GoogleStatus>, google);
        QFETCH(std::optional<ICloudStatus>, icloud);
        QFETCH(bool, lacks);
        QFETCH(bool, admin);
        QFETCH(QStringList, parts);
        // The namespace is spelled out because inside the class the bare name finds the test slot
        // first, and the using directive does not help. The other slots named after the function
        // they test do the same.
        QCOMPARE(settingschoices::tabContents(SettingsTab(tab), google, icloud, lacks, admin), parts);
    }

    void weekdays()
    {
        const QList<Option> options = weekdayOptions(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // Ids count from Sunday as 1, so a list that starts on Monday runs from 2 to 7 and ends
        // with 1. Qt::DayOfWeek differs, with Monday as 1, so the two must not be mixed.
        QCOMPARE(settingsChoicesIds(options), (QStringList { u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"1"_s }));
        QCOMPARE(options.first().label, u"Monday"_s);
        QCOMPARE(options.last().label, u"Sunday"_s);
        QCOMPARE(weekdayFromId(u"1"_s), 1);
        // An id that is no number falls back to 2, Monday, rather than to 0, which is no weekday.
        QCOMPARE(weekdayFromId(u"x"_s), 2);
    }

    void words_data()
    {
        QTest::addColumn<std::optional<bool>>("connected");
        QTest::addColumn<std::optional<bool>>("reconnect");
        QTest::addColumn<QString>("google");
        QTest::addColumn<QString>("icloud");
        QTest::newRow("nothing known") << std::optional<bool>() << std::optional<bool>() << u"Not connected"_s
                                       << u"Not connected"_s;
        QTest::newRow("connected") << std::optional(true) << std::optional<bool>() << u"Connected"_s << u"Connected"_s;
        QTest::newRow("connected, to renew")
            << std::optional(true) << std::optional(true) << u"Reconnect"_s << u"Reconnect"_s;
        // The need to reconnect outranks the connection state: even with connected false the word
        // is "Reconnect", not "Not connected".
        QTest::newRow("off, to renew") << std::optional(false) << std::optional(true) << u"Reconnect"_s
                                       << u"Reconnect"_s;
    }

    void words()
    {
        QFETCH(std::optional<bool>, connected);
        QFETCH(std::optional<bool>, reconnect);
        QFETCH(QString, google);
        QFETCH(QString, icloud);
        GoogleStatus g;
        g.connected = connected;
        g.needsReconnect = reconnect;
        ICloudStatus i;
        // The iCloud status gets a definite bool, so an unknown connection becomes false here.
        // That lets both services share the same rows.
        i.connected = connected.value_or(false);
        i.needsReconnect = reconnect;
        QCOMPARE(googleWord(g), google);
        QCOMPARE(icloudWord(i), icloud);
    }

    void adminPage_data()
    {
        QTest::addColumn<QUrl>("origin");
        QTest::addColumn<QUrl>("page");
        QTest::newRow("plain") << QUrl(u"https://cal.example"_s) << QUrl(u"https://cal.example/admin"_s);
        // The path of the origin is replaced, not extended: "/team/x" gives "/admin", not
        // "/team/x/admin". The next row shows that scheme and port are kept.
        QTest::newRow("with a path") << QUrl(u"https://cal.example/team/x"_s) << QUrl(u"https://cal.example/admin"_s);
        QTest::newRow("with a port") << QUrl(u"http://127.0.0.1:8123"_s) << QUrl(u"http://127.0.0.1:8123/admin"_s);
        // A bare word parses as a relative URL with a path and no host. The answer is then an
        // empty QUrl, which callers can test for.
        QTest::newRow("no host") << QUrl(u"nothing"_s) << QUrl();
    }

    void adminPage()
    {
        QFETCH(QUrl, origin);
        QFETCH(QUrl, page);
        QCOMPARE(settingschoices::adminPage(origin), page);
    }

    void icloudReady_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("ready");
        QTest::newRow("both") << u"me@x"_s << u"abcd"_s << false << true;
        // Spaces and tabs alone count as blank. The next row shows that a space after real text
        // does no harm.
        QTest::newRow("spaces only") << u"  \t"_s << u"abcd"_s << false << false;
        QTest::newRow("trailing space") << u"me@x "_s << u"abcd"_s << false << true;
        QTest::newRow("no password") << u"me@x"_s << u" "_s << false << false;
        // A lone line feed counts as text, so the check is narrower than QString::trimmed(), which
        // would strip it. Swapping in trimmed() would break this row.
        QTest::newRow("a line break counts") << u"\n"_s << u"abcd"_s << false << true;
        QTest::newRow("running") << u"me@x"_s << u"abcd"_s << true << false;
    }

    void icloudReady()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(bool, busy);
        QFETCH(bool, ready);
        QCOMPARE(settingschoices::icloudReady(username, password, busy), ready);
    }

    // The card's pickers and the body "Save" sends.
    void calendarsCard()
    {
        const QList<CalendarInfo> calendars { info(u"avail"_s), info(u"whole"_s), info(u"work"_s), info(u"home"_s),
            info(u"shared"_s, u"reader"_s) };
        // Seeding copies the ids out of the status and starts with the move switch on, so a change
        // of default moves bookings unless the user turns it off.
        CardChoices choices = seed(connected());
        QCOMPARE(choices.autoId, u"avail"_s);
        QCOMPARE(choices.manualId, u"whole"_s);
        QCOMPARE(choices.bookList, QStringList { u"work"_s });
        QVERIFY(choices.move);
        // A picker leaves out what the other choices have taken: "whole" is the manual calendar
        // and "work" takes bookings. Its own pick "avail" stays, and a read-only calendar such as
        // "shared" is allowed here.
        QCOMPARE(settingsChoicesIds(dividedOptions(calendars, choices)),
            (QStringList { u"avail"_s, u"home"_s, u"shared"_s }));
        // The mirror case, with "avail" and "work" left out. The leading empty id lets the user
        // choose no calendar at all, which the divided picker above does not offer.
        QCOMPARE(settingsChoicesIds(wholeOptions(calendars, choices)),
            (QStringList { QString(), u"whole"_s, u"home"_s, u"shared"_s }));
        // Only writable calendars that are neither availability calendar.
        QStringList bookable;
        // These options are whole CalendarInfo values rather than Option, so the ids are gathered
        // by hand. "shared" drops out because its role is reader.
        for (const CalendarInfo& calendar : bookingOptions(calendars, choices))
            bookable.append(calendar.id);
        QCOMPARE(bookable, (QStringList { u"work"_s, u"home"_s }));

        // Adding "home", then dropping the default "work", makes "home" the default.
        choices = withBookList(choices, { u"work"_s, u"home"_s });
        QCOMPARE(choices.bookList, (QStringList { u"work"_s, u"home"_s }));
        QCOMPARE(settingsChoicesIds(defaultBookingOptions(calendars, choices)), (QStringList { u"work"_s, u"home"_s }));
        choices = withBookList(choices, { u"home"_s });
        // The default must be a member of the list. "work" was still the default, and once it is
        // gone the default passes to the remaining entry.
        QCOMPARE(choices.bookings, u"home"_s);
        // The comparison is with the status as saved, where the default is still "work".
        QVERIFY(changingBookings(choices, connected()));
        // With no list there is nothing to be the default, so the id becomes empty instead of
        // keeping the stale "home".
        choices = withBookList(choices, {});
        QCOMPARE(choices.bookings, QString());

        choices.manualId.clear();
        const QJsonObject body = saveBody(choices, connected());
        QCOMPARE(body.value(u"availabilityCalendarId"_s).toString(), u"avail"_s);
        // An empty id is sent as JSON null. The check also proves that the key is there, since a
        // missing key reads as undefined, for which isNull() is false.
        QVERIFY(body.value(u"manualCalendarId"_s).isNull());
        QVERIFY(body.value(u"bookingsCalendarId"_s).isNull());
        QCOMPARE(body.value(u"bookingsCalendarIds"_s).toArray(), QJsonArray());
        // The switch in choices is still on from seeding, yet false is sent. A missing key would
        // also read as false, so the size check below is what proves that this key and the next
        // are present.
        QCOMPARE(body.value(u"moveExistingBookings"_s).toBool(), false);
        QCOMPARE(body.value(u"inviteClients"_s).toBool(), false);
        // Counts the six keys checked above. A key added to the body must be counted here too.
        QCOMPARE(body.size(), 6);
    }

    // A kept choice the pickers would not offer still shows, as what "Save" sends.
    void keptChoicesShow()
    {
        const QList<CalendarInfo> calendars { info(u"avail"_s), info(u"home"_s) };
        GoogleStatus status = connected();
        status.manualCalendar = cal(u"gone"_s);
        // Makes "avail" both the availability calendar and a bookings calendar. The usual rule
        // would drop it from the divided picker, although it is the current pick.
        status.bookingsCalendars = QList<GoogleStatus::Calendar> { cal(u"avail"_s) };
        const CardChoices choices = seed(status);
        const QList<Option> divided = dividedOptions(calendars, choices);
        // The kept pick is added at the end, after "home". Its label is the summary, because the
        // calendar is still in the list.
        QCOMPARE(divided.last(), (Option { u"avail"_s, u"AVAIL"_s }));
        const QList<Option> whole = wholeOptions(calendars, choices);
        // "gone" is missing from the calendars, so its id has to serve as the label. The name
        // "GONE" in the status is not used.
        QCOMPARE(whole.last(), (Option { u"gone"_s, u"gone"_s }));
        QCOMPARE(saveBody(choices, status).value(u"manualCalendarId"_s).toString(), u"gone"_s);
    }

    void moveSwitch_data()
    {
        QTest::addColumn<std::optional<qint64>>("upcoming");
        QTest::addColumn<bool>("changing");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("shows");
        QTest::addColumn<bool>("sent");
        // Three conditions meet in these rows: the default changes, the count of upcoming bookings
        // is known and above zero, and the switch is on. The first two decide whether the switch
        // shows; all three are needed to send true.
        QTest::newRow("a new default, bookings to move") << std::optional<qint64>(2) << true << true << true << true;
        QTest::newRow("switched off") << std::optional<qint64>(2) << true << false << true << false;
        // An unknown count is treated like zero, so the switch stays hidden and the move is not
        // sent even though it is on.
        QTest::newRow("no upcoming count") << std::optional<qint64>() << true << true << false << false;
        QTest::newRow("none upcoming") << std::optional<qint64>(0) << true << true << false << false;
        QTest::newRow("default unchanged") << std::optional<qint64>(2) << false << true << false << false;
    }

    // The move is sent only when the user saw the switch.
    void moveSwitch()
    {
        QFETCH(std::optional<qint64>, upcoming);
        QFETCH(bool, changing);
        QFETCH(bool, switchOn);
        QFETCH(bool, shows);
        QFETCH(bool, sent);
        GoogleStatus status = connected();
        status.upcomingBookings = upcoming;
        CardChoices choices = seed(status);
        // A list holding just "home" drops "work", which forces a new default. Without this step
        // the default equals the saved one and nothing is changing.
        if (changing)
            choices = withBookList(choices, { u"home"_s });
        // Set after the other choices so that the row's value is what gets saved, in place of the
        // true that seeding gives.
        choices.move = switchOn;
        QCOMPARE(showsMove(choices, status), shows);
        QCOMPARE(saveBody(choices, status).value(u"moveExistingBookings"_s).toBool(), sent);
    }

    void moveLabel()
    {
        QCOMPARE(settingschoices::moveLabel(1), u"Add my 1 upcoming booking to it"_s);
        QCOMPARE(settingschoices::moveLabel(3), u"Add my 3 upcoming bookings to it"_s);
    }

    void checklist_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("summary");
        // With no options the summary is empty, not "None", even when something is still selected.
        QTest::newRow("no options") << QStringList() << QStringList { u"a"_s } << QString();
        // The order of the selection does not matter: "b, a" covers both options and so reads as
        // all.
        QTest::newRow("all") << QStringList { u"a"_s, u"b"_s } << QStringList { u"b"_s, u"a"_s } << u"All calendars"_s;
        // A selected id that is not among the options is ignored, so "x" counts for nothing.
        QTest::newRow("none") << QStringList { u"a"_s, u"b"_s } << QStringList { u"x"_s } << u"None"_s;
        QTest::newRow("some, in option order")
            << QStringList { u"a"_s, u"b"_s, u"c"_s } << QStringList { u"c"_s, u"a"_s } << u"A, C"_s;
    }

    void checklist()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, selected);
        QFETCH(QString, summary);
        QList<CalendarInfo> calendars;
        for (const QString& id : options)
            calendars.append(info(id));
        QCOMPARE(checklistSummary(calendars, selected), summary);
    }

    void picks()
    {
        // Picking works as a toggle. An id not yet in the list goes to the end, keeping the order
        // of the earlier picks.
        QCOMPARE(picked({ u"a"_s }, u"b"_s), (QStringList { u"a"_s, u"b"_s }));
        // Removing takes out every copy: b, a, b becomes a. Dropping one copy would leave the
        // calendar selected after the user unticked it.
        QCOMPARE(picked({ u"b"_s, u"a"_s, u"b"_s }, u"b"_s), QStringList { u"a"_s });
    }

    // The disabled set: what the list does not show stays as the server has it.
    void disabledCalendars()
    {
        CalendarInfo holidays = info(u"en.uk#holiday@group.v.calendar.google.com"_s);
        const QList<CalendarInfo> calendars { info(u"avail"_s), info(u"whole"_s), info(u"work"_s), info(u"home"_s),
            holidays };
        const QList<CalendarInfo> listed = listedCalendars(calendars, connected());
        // "work" and "home" remain. The two availability calendars and the holiday calendar, known
        // by its id, are left out.
        QCOMPARE(listed.size(), 2);
        // Mixes three ids the list does not show, "gone" being in no calendar at all, with "home",
        // which it does show.
        const QSet<QString> off { u"whole"_s, holidays.id, u"gone"_s, u"home"_s };
        // The last argument holds the ticked calendars. Ticking "home" takes it out of the set,
        // "work" was never in it, and the three unlisted ids pass through untouched.
        QCOMPARE(nextDisabled(listed, off, { u"work"_s, u"home"_s }),
            (QSet<QString> { u"whole"_s, holidays.id, u"gone"_s }));
        // With nothing ticked both listed calendars join the set, beside the same three unlisted
        // ids.
        QCOMPARE(nextDisabled(listed, off, {}),
            (QSet<QString> { u"whole"_s, holidays.id, u"gone"_s, u"work"_s, u"home"_s }));
    }

    void horizons_data()
    {
        QTest::addColumn<qint64>("days");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("last");
        // 182 days matches one of the five standard choices, so nothing is added. The next row's
        // 45 matches none and gets a sixth option at the end, labelled in days, so the saved value
        // can still be shown.
        QTest::newRow("six months") << qint64(182) << 5 << u"1 year"_s;
        QTest::newRow("45 days") << qint64(45) << 6 << u"45 days"_s;
    }

    void horizons()
    {
        QFETCH(qint64, days);
        QFETCH(int, count);
        QFETCH(QString, last);
        const QList<Option> options = horizonOptions(days);
        QCOMPARE(options.size(), count);
        QCOMPARE(options.last().label, last);
    }

    void hourField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::newRow("empty") << QString() << u"00:00"_s;
        QTest::newRow("hour alone") << u"7"_s << u"07:00"_s;
        // A single digit after the colon is read as a number, so "7:5" is five past seven, not
        // 07:50.
        QTest::newRow("short minute") << u"7:5"_s << u"07:05"_s;
        QTest::newRow("full") << u"07:30"_s << u"07:30"_s;
        QTest::newRow("seconds ignored") << u"12:30:45"_s << u"12:30"_s;
        // Parts that are not numbers are dropped before hour and minute are taken, so "x:9:15"
        // leaves 9 and 15. Taking parts by position would make "x" the hour.
        QTest::newRow("words dropped") << u"x:9:15"_s << u"09:15"_s;
        // Hour and minute are limited separately: 25 becomes 23 and 70 becomes 59. The surplus
        // minutes do not carry into the hour.
        QTest::newRow("out of range") << u"25:70"_s << u"23:59"_s;
    }

    void hourField()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        // Reads the text and writes it back, so each row checks the parsing and the two-digit
        // format together.
        QCOMPARE(hourFieldText(hourFieldTime(text)), read);
    }

    void archive()
    {
        Structure live;
        live.id = u"live"_s;
        live.status = u"live"_s;
        AdminPage kept;
        kept.slug = u"a"_s;
        AdminPage gone = kept;
        gone.slug = u"b"_s;
        gone.archived = true;
        AdminPage gone2 = gone;
        gone2.slug = u"c"_s;
        live.pages = { kept, gone, gone2 };
        // The copy brings along the archived pages "b" and "c", which must not show up a second
        // time under the deleted structure.
        Structure archived = live;
        archived.id = u"old"_s;
        archived.status = u"deleted"_s;
        // The deleted structure is passed first but expected last, so the archived pages of live
        // structures come ahead of whole structures whatever the input order.
        const QList<ArchivedEntry> entries = archivedEntries({ archived, live });
        // Two pages of "live" plus one entry for "old" as a whole; the kept page "a" is absent.
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0].page->slug, u"b"_s);
        QCOMPARE(entries[1].page->slug, u"c"_s);
        QCOMPARE(entries[2].structure.id, u"old"_s);
        // An entry without a page stands for the entire structure, so code must check page before
        // dereferencing it.
        QVERIFY(!entries[2].page);
    }

    // A second save before the overview is read again keeps the first one's value.
    void brand()
    {
        Brand read;
        read.name = u"Old"_s;
        const BrandValues first = brandValues(read, std::nullopt, u"New"_s, std::nullopt, std::nullopt);
        QCOMPARE(first, (BrandValues { u"New"_s, QString(), QString() }));
        // The earlier result goes in as the base and outranks what was read. Without it the name
        // would fall back to "Old" and the second save would undo the first.
        const BrandValues second = brandValues(read, first, std::nullopt, u"a@b"_s, std::nullopt);
        QCOMPARE(second, (BrandValues { u"New"_s, u"a@b"_s, QString() }));
        // With neither a read brand nor an earlier save, the values not given become empty
        // strings.
        QCOMPARE(brandValues(std::nullopt, std::nullopt, std::nullopt, std::nullopt, u"1"_s),
            (BrandValues { QString(), QString(), u"1"_s }));
    }

    void codes()
    {
        // Carries a code and no dates, so each copy below differs from it by one date besides its
        // code.
        InviteCode open { u"a"_s, std::nullopt, std::nullopt, QDateTime(), std::nullopt, std::nullopt };
        InviteCode used = open;
        used.code = u"b"_s;
        used.usedAt = QDateTime::currentDateTimeUtc();
        InviteCode revoked = open;
        revoked.code = u"c"_s;
        revoked.revokedAt = QDateTime::currentDateTimeUtc();
        // The open code sits in the middle, so a function that simply took the first or last entry
        // would fail.
        const QList<InviteCode> listed = listedCodes({ used, open, revoked });
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().code, u"a"_s);
    }

    void updates_data()
    {
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<std::optional<QString>>("updaterError");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<std::optional<QString>>("app");
        QTest::addColumn<std::optional<QString>>("shown");
        // A typed empty value, because the row's stream operator takes the column type from its
        // argument and a bare std::nullopt would not match.
        const std::optional<QString> none;
        QTest::newRow("own error first") << std::optional(u"own"_s) << std::optional(u"updater"_s) << u"failed"_s
                                         << std::optional(u"app"_s) << std::optional(u"own"_s);
        QTest::newRow("then the updater's") << none << std::optional(u"updater"_s) << u"failed"_s
                                            << std::optional(u"app"_s) << std::optional(u"updater"_s);
        // A rolled-back run shows its own message "last" ahead of the app's. In the next row a
        // succeeded run is passed over and the app's message shows.
        QTest::newRow("then a rolled-back run")
            << none << none << u"rolled-back"_s << std::optional(u"app"_s) << std::optional(u"last"_s);
        QTest::newRow("a good run says nothing")
            << none << none << u"succeeded"_s << std::optional(u"app"_s) << std::optional(u"app"_s);
        QTest::newRow("nothing") << none << none << QString() << none << none;
    }

    void updates()
    {
        QFETCH(std::optional<QString>, error);
        QFETCH(std::optional<QString>, updaterError);
        QFETCH(QString, outcome);
        QFETCH(std::optional<QString>, app);
        QFETCH(std::optional<QString>, shown);
        SystemInfo info;
        info.updates.error = updaterError;
        SystemInfo::Updater status;
        // An empty outcome stands for no finished run, so "last" stays unset in the final row.
        if (!outcome.isEmpty())
            status.last = SystemInfo::Updater::Last { outcome, u"last"_s };
        info.updates.status = status;
        QCOMPARE(updatesMessage(error, info, app), shown);
        // Without the system's information just the own error and the app's message can be shown.
        // The row with the updater's error then gives "app", not "updater".
        QCOMPARE(updatesMessage(error, std::nullopt, app), error ? error : app);
    }

    void build()
    {
        QCOMPARE(settingschoices::build(u"1.4"_s, 212), u"1.4 (212)"_s);
        // Without a version the number stands alone, with no brackets and no leading space.
        QCOMPARE(settingschoices::build(QString(), 212), u"212"_s);
    }
};

// The include after this line is needed because the class with Q_OBJECT is declared in a source
// file: moc's output has to be compiled where the class is visible, or linking fails.
TOLVA_TEST_MAIN(TestSettingsChoices)
#include "tst_SettingsChoices.moc"
