#pragma once

// The settings' choices, texts and request bodies as plain functions of what
// the model and the server hold, so every rule is checked without a window.

#include "records/Brand.h"
#include "records/CalendarInfo.h"
#include "records/GoogleStatus.h"
#include "records/ICloudStatus.h"
#include "records/InviteCode.h"
#include "records/Structure.h"
#include "records/SystemInfo.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace settingschoices {

/// One (id, label) option of a picker.
struct Option {
    QString id;
    QString label;
    friend bool operator==(const Option&, const Option&) = default;
};

// ---- The calendars tab ----

/// The seven "Start week on" options, Monday first: ids "2"..."7" and "1"
/// (1 is Sunday), labels the locale's stand-alone day names.
QList<Option> weekdayOptions(const QLocale& locale);
/// The weekday a picked id stands for; Monday (2) when it does not read.
int weekdayFromId(const QString& id);
/// The Google row's word: "Connected", "Reconnect" or "Not connected".
QString googleWord(const GoogleStatus& status);
/// The iCloud row's word, from its readiness.
QString icloudWord(const ICloudStatus& status);
/// Google connected and not in need of reconnecting.
bool googleConnected(const GoogleStatus& status);
/// The server's admin page: "/admin" right under the origin's host and port.
QUrl adminPage(const QUrl& origin);
/// Whether the connect modal may send: both fields filled and nothing running.
bool icloudReady(const QString& username, const QString& password, bool busy);

// ---- The calendars card ----

/// The card's choices being edited.
struct CardChoices {
    QString autoId; ///< the Divided calendar; empty: none
    QString manualId; ///< the Whole calendar; empty: "Same as Divided"
    QString bookings; ///< the default bookings calendar; empty: none
    QStringList bookList; ///< the bookings calendars, in the order they were added
    bool invite = false;
    bool move = true;
    friend bool operator==(const CardChoices&, const CardChoices&) = default;
};
/// The choices a status starts the card with (`move` stays true).
CardChoices seed(const GoogleStatus& google);
/// The Divided picker's options: the calendars neither booked nor Whole,
/// then the chosen id as an extra option when none of them holds it.
QList<Option> dividedOptions(const QList<CalendarInfo>& calendars, const CardChoices& choices);
/// The Whole picker's options: "Same as Divided" (empty id), the calendars
/// neither booked nor Divided, then a kept id none of them holds.
QList<Option> wholeOptions(const QList<CalendarInfo>& calendars, const CardChoices& choices);
/// The bookings checklist's calendars: writable ones that are neither
/// availability calendar.
QList<CalendarInfo> bookingOptions(const QList<CalendarInfo>& calendars, const CardChoices& choices);
/// The default-bookings picker's options, in the order of `bookList`.
QList<Option> defaultBookingOptions(const QList<CalendarInfo>& calendars, const CardChoices& choices);
/// The choices after the checklist reported the list `picked`.
CardChoices withBookList(const CardChoices& choices, const QStringList& picked);
/// Whether a default other than the server's is chosen.
bool changingBookings(const CardChoices& choices, const GoogleStatus& google);
/// Whether the move switch shows.
bool showsMove(const CardChoices& choices, const GoogleStatus& google);
/// The move switch's label for `upcoming` bookings.
QString moveLabel(qint64 upcoming);
/// The body "Save" sends; `move` is sent only when the switch showed.
QJsonObject saveBody(const CardChoices& choices, const GoogleStatus& google);

// ---- The checklist and the calendars in use ----

/// The checklist's face: "", "All calendars", "None" or the names.
QString checklistSummary(const QList<CalendarInfo>& options, const QStringList& selected);
/// `selected` after a pick of `id`: every copy removed, or it appended.
QStringList picked(const QStringList& selected, const QString& id);
/// The calendars listed under "Calendars to include".
QList<CalendarInfo> listedCalendars(const QList<CalendarInfo>& calendars, const GoogleStatus& google);
/// The disabled set after the checklist reported `included`: the listed
/// calendars not included, and every id of `off` that is not listed (kept as
/// the server has it).
QSet<QString> nextDisabled(const QList<CalendarInfo>& listed, const QSet<QString>& off, const QStringList& included);

// ---- Calendar sharing ----

/// The look-ahead choices, and one more for a stored value none of them holds.
QList<Option> horizonOptions(qint64 days);
/// A time of day's text read as hour and minute: pieces between colons, as
/// far as they read.
QTime hourFieldTime(const QString& text);
/// "%02d:%02d" of a time.
QString hourFieldText(const QTime& time);

// ---- Archive ----

/// One archived entry: a page of a live availability, or an archived availability.
struct ArchivedEntry {
    Structure structure;
    std::optional<AdminPage> page;
};
QList<ArchivedEntry> archivedEntries(const QList<Structure>& sites);

// ---- Account ----

/// The three brand values a save sends: the given one, then the values sent
/// but not yet read back, then the brand as read.
struct BrandValues {
    QString name;
    QString email;
    QString phone;
    friend bool operator==(const BrandValues&, const BrandValues&) = default;
};
BrandValues brandValues(const std::optional<Brand>& brand, const std::optional<BrandValues>& pending,
    const std::optional<QString>& name, const std::optional<QString>& email, const std::optional<QString>& phone);
/// The codes listed: the unused ones, in order.
QList<InviteCode> listedCodes(const QList<InviteCode>& codes);

// ---- Updates ----

/// "1.4 (212)", or "212" without a version.
QString build(const QString& version, qint64 build);
/// The failure of the server updater's last run, for an administrator.
std::optional<QString> problem(const std::optional<SystemInfo>& info);
/// The first message present: the section's own, the server's updater's,
/// its last run's, the application's updater's.
std::optional<QString> updatesMessage(const std::optional<QString>& error, const std::optional<SystemInfo>& info,
    const std::optional<QString>& appProblem);

} // namespace settingschoices

enum class SettingsTab;

namespace settingschoices {

/// What a settings tab shows, as the names of its parts in order: "Start
/// week on", "Calendar Integration", "Google", "iCloud", "Create calendars",
/// "Calendars card", "Calendars in use", and the titles of its sections
/// ("Personal Information", "Invite codes", ...), with "Sign out" last on
/// the account tab.
QStringList tabContents(SettingsTab tab, const std::optional<GoogleStatus>& google,
    const std::optional<ICloudStatus>& icloud, bool lacksOwnCalendars, bool instanceAdmin);

} // namespace settingschoices
