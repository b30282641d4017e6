/*
 * Computes the options, labels, summaries and request bodies of the settings from server records
 * and the user's picks. Nothing is kept between calls: each function returns a new value, and the
 * caller holds the choices being edited. For the calendars card, seed turns a Google status into
 * CardChoices, the option functions filter the calendars against those choices, withBookList gives
 * the choices after a pick, and saveBody writes them as JSON. The other functions serve the
 * remaining tabs, and tabContents names the parts that each tab shows.
 */
#include "app/settings/SettingsChoices.h"

#include "base/BlankText.h"

#include <QJsonArray>
#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace settingschoices {

namespace {

    // Falls back to the id itself, so a chosen calendar that is missing from the list still gets a
    // label.
    QString choicesNameOf(const QList<CalendarInfo>& calendars, const QString& id)
    {
        for (const CalendarInfo& calendar : calendars)
            if (calendar.id == id)
                return calendar.summary;
        return id;
    }

} // namespace

QList<Option> weekdayOptions(const QLocale& locale)
{
    QList<Option> options;
    // Qt counts Monday 1 ... Sunday 7; the setting counts Sunday 1 ... Saturday 7.
    for (int qtDay = 1; qtDay <= 7; ++qtDay) {
        // Monday goes from 1 to 2 and Saturday from 6 to 7, while Sunday wraps from 7 to 1.
        const int number = qtDay == 7 ? 1 : qtDay + 1;
        options.append({ QString::number(number), locale.standaloneDayName(qtDay, QLocale::LongFormat) });
    }
    return options;
}

int weekdayFromId(const QString& id)
{
    bool ok = false;
    const int number = id.toInt(&ok);
    // The flag decides, not the number, because toInt also returns 0 for a text it cannot read.
    return ok ? number : 2;
}

bool googleConnected(const GoogleStatus& status)
{
    // An absent `connected` counts as not connected, and an absent `needsReconnect` as no need to
    // reconnect.
    return status.connected.value_or(false) && !status.needsReconnect.value_or(false);
}

QString googleWord(const GoogleStatus& status)
{
    // A status with both flags set is not connected by this test, so it goes on to "Reconnect".
    if (googleConnected(status))
        return u"Connected"_s;
    if (status.needsReconnect.value_or(false))
        return u"Reconnect"_s;
    return u"Not connected"_s;
}

QString icloudWord(const ICloudStatus& status)
{
    // Readiness is asked first, so "Reconnect" appears only for a status that is not ready.
    if (status.ready())
        return u"Connected"_s;
    if (status.needsReconnect.value_or(false))
        return u"Reconnect"_s;
    return u"Not connected"_s;
}

QUrl adminPage(const QUrl& origin)
{
    // Without a host there is nothing to resolve against, so the result is an empty URL.
    if (!origin.isValid() || origin.host().isEmpty())
        return {};
    // The leading slash replaces the whole path of the origin: "/cal/x" becomes "/admin", not
    // "/cal/admin".
    return origin.resolved(QUrl(u"/admin"_s));
}

bool icloudReady(const QString& username, const QString& password, bool busy)
{
    // A field with nothing but blanks counts as empty.
    return !trimmedBlanks(username).isEmpty() && !trimmedBlanks(password).isEmpty() && !busy;
}

CardChoices seed(const GoogleStatus& google)
{
    CardChoices choices;
    choices.autoId = google.availabilityCalendar ? google.availabilityCalendar->id : QString();
    // A Whole calendar equal to the Divided one is left empty, which the picker shows as "Same as
    // Divided". With both on "a", autoId is "a" and manualId stays empty.
    if (google.manualCalendar && google.manualCalendar->id != choices.autoId)
        choices.manualId = google.manualCalendar->id;
    choices.bookings = google.bookingsCalendar ? google.bookingsCalendar->id : QString();
    for (const GoogleStatus::Calendar& calendar : google.bookingsCalendars.value_or(QList<GoogleStatus::Calendar>()))
        choices.bookList.append(calendar.id);
    choices.invite = google.inviteClients.value_or(false);
    return choices;
}

QList<Option> dividedOptions(const QList<CalendarInfo>& calendars, const CardChoices& choices)
{
    QList<Option> options;
    for (const CalendarInfo& calendar : calendars)
        if (!choices.bookList.contains(calendar.id) && calendar.id != choices.manualId)
            options.append({ calendar.id, calendar.summary });
    // A kept choice the list does not offer still shows what "Save" sends.
    const bool offered = std::any_of(
        options.begin(), options.end(), [&](const Option& option) { return option.id == choices.autoId; });
    // An empty autoId means no choice and adds no option. If "a" is chosen but also in bookList,
    // the loop above leaves it out and it is added here at the end.
    if (!choices.autoId.isEmpty() && !offered)
        options.append({ choices.autoId, choicesNameOf(calendars, choices.autoId) });
    return options;
}

QList<Option> wholeOptions(const QList<CalendarInfo>& calendars, const CardChoices& choices)
{
    // The first option has the empty id, so an empty manualId is found as offered below and needs
    // no test of its own.
    QList<Option> options { { QString(), u"Same as Divided"_s } };
    for (const CalendarInfo& calendar : calendars)
        if (!choices.bookList.contains(calendar.id) && calendar.id != choices.autoId)
            options.append({ calendar.id, calendar.summary });
    const bool offered = std::any_of(
        options.begin(), options.end(), [&](const Option& option) { return option.id == choices.manualId; });
    if (!offered)
        options.append({ choices.manualId, choicesNameOf(calendars, choices.manualId) });
    return options;
}

QList<CalendarInfo> bookingOptions(const QList<CalendarInfo>& calendars, const CardChoices& choices)
{
    QList<CalendarInfo> options;
    for (const CalendarInfo& calendar : calendars) {
        // The empty ids are ruled out first, since they stand for "none" and must not match a
        // calendar.
        const bool used = (!choices.autoId.isEmpty() && calendar.id == choices.autoId)
            || (!choices.manualId.isEmpty() && calendar.id == choices.manualId);
        if (calendar.writable() && !used)
            options.append(calendar);
    }
    return options;
}

QList<Option> defaultBookingOptions(const QList<CalendarInfo>& calendars, const CardChoices& choices)
{
    QList<Option> options;
    // The outer loop runs over bookList to keep its order; an id that no calendar has gives no
    // option.
    for (const QString& id : choices.bookList)
        for (const CalendarInfo& calendar : calendars)
            if (calendar.id == id) {
                options.append({ id, calendar.summary });
                // Ends the search at the first match, so a calendar listed twice still gives one
                // option per booked id.
                break;
            }
    return options;
}

// Keeps the old order for what stays and puts new ids at the end, whatever order the checklist
// reports. From [a, b], a report of [c, b] gives [b, c].
CardChoices withBookList(const CardChoices& choices, const QStringList& picked)
{
    CardChoices next = choices;
    next.bookList.clear();
    for (const QString& id : choices.bookList)
        if (picked.contains(id))
            next.bookList.append(id);
    for (const QString& id : picked)
        if (!choices.bookList.contains(id))
            next.bookList.append(id);
    // The default must be one of the booked calendars. If it was dropped, the first one left takes
    // its place; value(0) gives an empty id when the list is empty.
    if (!next.bookList.contains(next.bookings))
        next.bookings = next.bookList.value(0);
    return next;
}

bool changingBookings(const CardChoices& choices, const GoogleStatus& google)
{
    const QString server = google.bookingsCalendar ? google.bookingsCalendar->id : QString();
    // Having no default chosen is not a change. When the server has none, its id is empty here and
    // any chosen calendar counts as one.
    return !choices.bookings.isEmpty() && choices.bookings != server;
}

bool showsMove(const CardChoices& choices, const GoogleStatus& google)
{
    // A missing count of upcoming bookings is read as 0, which keeps the switch hidden.
    return changingBookings(choices, google) && google.upcomingBookings.value_or(0) >= 1;
}

QString moveLabel(qint64 upcoming)
{
    // Only 1 takes the singular: "Add my 1 upcoming booking to it", but "Add my 3 upcoming
    // bookings to it".
    return u"Add my "_s + QString::number(upcoming) + u" upcoming booking"_s + (upcoming == 1 ? u""_s : u"s"_s)
        + u" to it"_s;
}

QJsonObject saveBody(const CardChoices& choices, const GoogleStatus& google)
{
    QJsonArray ids;
    for (const QString& id : choices.bookList)
        ids.append(id);
    // An empty Whole or default bookings choice is sent as JSON null, while the availability id is
    // sent as a string in every case.
    return {
        { u"availabilityCalendarId"_s, choices.autoId },
        { u"manualCalendarId"_s, choices.manualId.isEmpty() ? QJsonValue() : QJsonValue(choices.manualId) },
        { u"bookingsCalendarId"_s, choices.bookings.isEmpty() ? QJsonValue() : QJsonValue(choices.bookings) },
        { u"bookingsCalendarIds"_s, ids },
        // Bookings move only when the user was asked, by the switch on screen.
        { u"moveExistingBookings"_s, showsMove(choices, google) && choices.move },
        { u"inviteClients"_s, choices.invite },
    };
}

QString checklistSummary(const QList<CalendarInfo>& options, const QStringList& selected)
{
    // Must come first: with no options the counts below would both be 0 and read "All calendars".
    if (options.isEmpty())
        return {};
    QStringList names;
    // Goes through the options, so the names follow their order, and selected ids that are not
    // among them count for nothing.
    for (const CalendarInfo& option : options)
        if (selected.contains(option.id))
            names.append(option.summary);
    if (names.size() == options.size())
        return u"All calendars"_s;
    if (names.isEmpty())
        return u"None"_s;
    return names.join(u", "_s);
}

QStringList picked(const QStringList& selected, const QString& id)
{
    if (!selected.contains(id))
        return selected + QStringList { id };
    QStringList rest = selected;
    // Removes every copy, so one pick is enough to clear an id that was in the list twice.
    rest.removeAll(id);
    return rest;
}

QList<CalendarInfo> listedCalendars(const QList<CalendarInfo>& calendars, const GoogleStatus& google)
{
    const QString avail = google.availabilityCalendar ? google.availabilityCalendar->id : QString();
    const QString manual = google.manualCalendar ? google.manualCalendar->id : QString();
    QList<CalendarInfo> listed;
    for (const CalendarInfo& calendar : calendars) {
        // Leaves out the two availability calendars and the informational ones. An id is compared
        // only if the status has that calendar, as the fallback id is empty.
        if ((google.availabilityCalendar && calendar.id == avail) || (google.manualCalendar && calendar.id == manual)
            || calendar.informational())
            continue;
        listed.append(calendar);
    }
    return listed;
}

// Builds the new set from two sources. With a and b listed, b and x disabled before and only b
// included, the result is a and x: b is enabled, a is disabled, and x is kept because it is not
// listed.
QSet<QString> nextDisabled(const QList<CalendarInfo>& listed, const QSet<QString>& off, const QStringList& included)
{
    QSet<QString> listedIds;
    QSet<QString> next;
    for (const CalendarInfo& calendar : listed) {
        listedIds.insert(calendar.id);
        if (!included.contains(calendar.id))
            next.insert(calendar.id);
    }
    // What the server disables beyond this list is not the checklist's to drop.
    for (const QString& id : off)
        if (!listedIds.contains(id))
            next.insert(id);
    return next;
}

QList<Option> horizonOptions(qint64 days)
{
    QList<Option> options { { u"30"_s, u"1 month"_s }, { u"61"_s, u"2 months"_s }, { u"91"_s, u"3 months"_s },
        { u"182"_s, u"6 months"_s }, { u"365"_s, u"1 year"_s } };
    const QString id = QString::number(days);
    // A stored 45 adds "45 days" at the end, so the picker can show the current value; a stored 91
    // is already there and adds nothing.
    if (std::none_of(options.begin(), options.end(), [&](const Option& option) { return option.id == id; }))
        options.append({ id, id + u" days"_s });
    return options;
}

// Reads "9:30" as 09:30 and "9" as 09:00; a third number is ignored, and a text without any number
// gives 00:00.
QTime hourFieldTime(const QString& text)
{
    QList<int> numbers;
    for (const QString& piece : text.split(u':', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = piece.toInt(&ok);
        if (ok)
            numbers.append(number);
    }
    const int hour = numbers.value(0, 0);
    const int minute = numbers.size() >= 2 ? numbers[1] : 0;
    const QTime time(hour, minute);
    // Out of the day's range: the nearest time the day has.
    if (!time.isValid())
        return QTime(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59));
    return time;
}

QString hourFieldText(const QTime& time)
{
    // An invalid QTime reports -1 for its hour and minute, so it is written as "00:00" instead.
    return QString::asprintf("%02d:%02d", time.isValid() ? time.hour() : 0, time.isValid() ? time.minute() : 0);
}

QList<ArchivedEntry> archivedEntries(const QList<Structure>& sites)
{
    QList<ArchivedEntry> pages;
    QList<ArchivedEntry> structures;
    for (const Structure& structure : sites) {
        if (structure.status == u"deleted"_s) {
            structures.append({ structure, std::nullopt });
            // An archived availability stands as one entry; its pages are skipped, even those
            // archived themselves.
            continue;
        }
        for (const AdminPage& page : structure.pages)
            if (page.archived.value_or(false))
                pages.append({ structure, page });
    }
    // All archived pages come before all archived availabilities, each group in the order of
    // `sites`.
    return pages + structures;
}

BrandValues brandValues(const std::optional<Brand>& brand, const std::optional<BrandValues>& pending,
    const std::optional<QString>& name, const std::optional<QString>& email, const std::optional<QString>& phone)
{
    const Brand read = brand.value_or(Brand {});
    BrandValues values { read.name.value_or(QString()), read.contactEmail.value_or(QString()),
        read.contactPhone.value_or(QString()) };
    // Pending values replace all three read ones together, and the given fields then go on top.
    // With a pending name "B" and a given phone, the result has "B", the pending e-mail and the
    // new phone.
    if (pending)
        values = *pending;
    // Tests for presence and not for text, so a given empty text clears the value.
    if (name)
        values.name = *name;
    if (email)
        values.email = *email;
    if (phone)
        values.phone = *phone;
    return values;
}

QList<InviteCode> listedCodes(const QList<InviteCode>& codes)
{
    QList<InviteCode> listed;
    for (const InviteCode& code : codes)
        if (code.unused())
            listed.append(code);
    return listed;
}

QString build(const QString& version, qint64 build)
{
    if (version.isEmpty())
        return QString::number(build);
    return version + u" ("_s + QString::number(build) + u")"_s;
}

std::optional<QString> problem(const std::optional<SystemInfo>& info)
{
    if (!info || !info->updates.status || !info->updates.status->last)
        return std::nullopt;
    const SystemInfo::Updater::Last& last = *info->updates.status->last;
    const QString outcome = last.outcome.value_or(QString());
    // Any other outcome reports nothing, even if the run left an error text; a failed run without
    // a text gives nothing either.
    if (outcome == u"failed"_s || outcome == u"rolled-back"_s)
        return last.error;
    return std::nullopt;
}

std::optional<QString> updatesMessage(const std::optional<QString>& error, const std::optional<SystemInfo>& info,
    const std::optional<QString>& appProblem)
{
    if (error)
        return error;
    if (info && info->updates.error)
        return info->updates.error;
    // A last run without a problem falls through to the application's message.
    if (const std::optional<QString> last = problem(info))
        return last;
    return appProblem;
}

} // namespace settingschoices

#include "app/pages/SettingsTab.h"

namespace settingschoices {

QStringList tabContents(SettingsTab tab, const std::optional<GoogleStatus>& google,
    const std::optional<ICloudStatus>& icloud, bool lacksOwnCalendars, bool instanceAdmin)
{
    switch (tab) {
    case SettingsTab::application:
        return { u"Appearance"_s };
    case SettingsTab::notifications:
        return { u"Notifications"_s };
    case SettingsTab::calendars: {
        QStringList parts { u"Start week on"_s };
        // With neither status there is nothing to integrate, so the heading is left out too.
        if (!google && !icloud)
            return parts;
        parts.append(u"Calendar Integration"_s);
        if (google)
            parts.append(u"Google"_s);
        if (icloud)
            parts.append(u"iCloud"_s);
        // The cards need a working connection: a Google status that asks to reconnect still shows
        // its row but none of these parts.
        if (google && googleConnected(*google)) {
            if (lacksOwnCalendars)
                parts.append(u"Create calendars"_s);
            parts.append(u"Calendars card"_s);
            if (google->availabilityCalendar)
                parts.append(u"Calendars in use"_s);
        }
        return parts;
    }
    case SettingsTab::avoidOverlap:
        return { u"Avoid Clashes"_s };
    case SettingsTab::calendarSharing:
        return { u"Sharing"_s };
    case SettingsTab::archive:
        return { u"Archived"_s };
    case SettingsTab::account: {
        QStringList parts { u"Personal Information"_s, u"My Account"_s };
        // Added before "Sign out", which has to stay last.
        if (instanceAdmin)
            parts.append(u"Invite codes"_s);
        parts.append(u"Sign out"_s);
        return parts;
    }
    case SettingsTab::updates:
        return { u"Updates"_s };
    case SettingsTab::experimental:
        return { u"Translucent sidebar"_s, u"Extra rounded corners"_s };
    }
    // Reached only by a value that matches none of the cases above, which then shows no parts.
    return {};
}

} // namespace settingschoices
