// CalendarsSection: the account's calendars, the picked calendar and the calendar new events go to,
// the sidebar's calendar list and the calendar commands.
#include "model/calendars/CalendarsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/Tried.h"
#include "model/preferences/PreferencesSection.h"
#include "model/reach/ReachSection.h"
#include "records/Structure.h"

using namespace Qt::StringLiterals;

namespace {

// The result points into `infos`, so it holds only as long as that list is neither changed nor
// destroyed. Null means the id is not listed.
const CalendarInfo* findListedCalendar(const QList<CalendarInfo>& infos, const QString& id)
{
    for (const CalendarInfo& info : infos)
        if (info.id == id)
            return &info;
    return nullptr;
}

// The event id of a listing without the "<calendar id>/" it may begin with.
QString eventIdIn(const QString& eventId, const QString& calendarId)
{
    // The slash is checked right behind the calendar id, so a longer id with the same beginning is
    // not cut: for calendar "work", "work/42" gives "42", while "work2/42" stays whole. The length
    // check comes first because it keeps `at` inside the string.
    const qsizetype length = calendarId.size();
    if (eventId.size() > length && eventId.at(length) == u'/' && eventId.startsWith(calendarId))
        return eventId.sliced(length + 1);
    return eventId;
}

} // namespace

CalendarsSection::CalendarsSection(CalendarModel& core, PreferencesSection& preferences, ReachSection& reach)
    : ModelSection(core)
    , m_preferences(preferences)
    , m_reach(reach)
{
}

// ---- Stored values ----

void CalendarsSection::setCalendarInfos(const QList<CalendarInfo>& infos)
{
    store(m_calendarInfos, infos, ModelField::CalendarInfos);
}

void CalendarsSection::setGoogle(const std::optional<GoogleStatus>& google)
{
    store(m_google, google, ModelField::Google);
}

void CalendarsSection::setICloud(const std::optional<ICloudStatus>& icloud)
{
    store(m_icloud, icloud, ModelField::ICloud);
}

void CalendarsSection::setSeenCalendars(const QHash<QString, CalendarEntry>& seen)
{
    store(m_seenCalendars, seen, ModelField::SeenCalendars);
}

void CalendarsSection::setWorkspaceCalendars(const QSet<QString>& availability, const QSet<QString>& bookings)
{
    m_workspaceAvailability = availability;
    m_workspaceBookings = bookings;
}

void CalendarsSection::setDraftCalendar(const std::optional<QString>& id)
{
    store(m_draftCalendar, id, ModelField::DraftCalendar);
}

void CalendarsSection::setActiveCalendar(const std::optional<QString>& id)
{
    // The overlay follows the mark: the hold of a temporary pick, the calendar before it, the previous pick.
    const std::optional<QString> old = store(m_activeCalendar, id, ModelField::ActiveCalendar);
    // Runs after the store, so `m_activeCalendar` is already the new pick and `old` the one it
    // replaced.
    activeCalendarChanged(old);
}

void CalendarsSection::restoreActiveCalendar()
{
    const QString key = core().savedKey(SavedState::Setting::ActiveCalendar);
    // The flag is up just around this store. Storing directly also goes round
    // `activeCalendarChanged`, so the value read from the settings is not written back to them.
    m_restoringActiveCalendar = true;
    store(m_activeCalendar, core().defaults().string(key), ModelField::ActiveCalendar);
    m_restoringActiveCalendar = false;
}

// A temporary pick (an availability or bookings calendar) never reaches the
// settings; a normal pick is kept there.
void CalendarsSection::activeCalendarChanged(const std::optional<QString>& old)
{
    // Leaving here for a temporary pick keeps the last normal one saved: after "work" and then an
    // availability calendar, the settings still hold "work". No pick at all does not count as
    // temporary, so clearing the choice goes on and removes the key.
    if (old == m_activeCalendar || picksForAWhile(m_activeCalendar))
        return;
    const QString key = core().savedKey(SavedState::Setting::ActiveCalendar);
    if (m_activeCalendar)
        core().defaults().set(key, *m_activeCalendar);
    else
        core().defaults().remove(key);
}

// ---- Derived values ----

// New events go to a calendar that takes them: a read-only primary calendar
// is the default only when the account has no writable calendar at all.
std::optional<QString> CalendarsSection::defaultCalendar() const
{
    // A pick that is read-only or no longer listed is passed over here but stays the active
    // calendar.
    if (m_activeCalendar && writable(*m_activeCalendar))
        return m_activeCalendar;
    const CalendarInfo* readOnlyPrimary = nullptr;
    for (const CalendarInfo& info : m_calendarInfos) {
        if (!info.primary.value_or(false))
            continue;
        if (writable(info.id))
            return info.id;
        // Only the first read-only primary is remembered, and the loop goes on because a later
        // primary may be writable.
        if (!readOnlyPrimary)
            readOnlyPrimary = &info;
    }
    // Reached when no primary is writable: with a read-only primary A and a writable B, new events
    // go to B.
    for (const CalendarInfo& info : m_calendarInfos)
        if (writable(info.id))
            return info.id;
    if (readOnlyPrimary)
        return readOnlyPrimary->id;
    return std::nullopt;
}

bool CalendarsSection::writable(const QString& calendarId) const
{
    const CalendarInfo* info = findListedCalendar(m_calendarInfos, calendarId);
    // Any role other than these two counts as read-only, and so does a calendar missing from the
    // list.
    return info && (info->accessRole == u"owner"_s || info->accessRole == u"writer"_s);
}

CalendarsSection::AvailabilityIds CalendarsSection::availabilityIds() const
{
    AvailabilityIds ids;
    // Until a Google status is stored both ids stay unset, which callers must expect.
    if (!m_google)
        return ids;
    if (m_google->availabilityCalendar)
        ids.autoId = m_google->availabilityCalendar->id;
    if (m_google->manualCalendar)
        ids.manualId = m_google->manualCalendar->id;
    return ids;
}

bool CalendarsSection::isAvailabilityCalendar(const std::optional<QString>& id) const
{
    if (!id)
        return false;
    const AvailabilityIds ids = availabilityIds();
    // Each id is compared only when it is set, so an unset one matches nothing.
    if ((ids.autoId && *ids.autoId == *id) || (ids.manualId && *ids.manualId == *id))
        return true;
    return m_workspaceAvailability.contains(*id);
}

bool CalendarsSection::picksForAWhile(const std::optional<QString>& id) const
{
    // Bookings calendars are temporary picks without being availability calendars, hence the
    // separate test. A missing id gives false on both sides.
    return isAvailabilityCalendar(id) || (id && m_workspaceBookings.contains(*id));
}

std::optional<EventRef> CalendarsSection::listingRef(const Listings::Listing& listing) const
{
    if (!listing.eventId)
        return std::nullopt;
    // A listing may carry the words "auto" or "manual" in place of a calendar id. They are turned
    // into the real id here, or into none when the Google status names no such calendar; the
    // search by time span below then takes over.
    std::optional<QString> calendarId = listing.calendarId;
    if (calendarId == u"auto"_s)
        calendarId = availabilityIds().autoId;
    else if (calendarId == u"manual"_s)
        calendarId = availabilityIds().manualId;
    if (calendarId)
        return EventRef { *calendarId, eventIdIn(*listing.eventId, *calendarId) };
    // Without a calendar, the loaded availability event over the same span.
    const QList<CalendarEvent> events = core().events();
    // Both ends must match exactly, and the first such event in the loaded list wins.
    for (const CalendarEvent& event : events)
        if (event.availability.value_or(false) && event.start == listing.start && event.end == listing.end)
            return event.ref();
    return std::nullopt;
}

std::optional<QString> CalendarsSection::availabilityCalendar(const Structure& structure) const
{
    // The structure's own calendar goes before its mode.
    if (structure.availabilityCalendarId)
        return structure.availabilityCalendarId;
    const AvailabilityIds ids = availabilityIds();
    // Manual mode falls back to the automatic calendar, but the other modes do not fall back to
    // the manual one, so the result may be none.
    if (structure.mode == u"manual"_s)
        return ids.manualId ? ids.manualId : ids.autoId;
    return ids.autoId;
}

QList<CalendarEntry> CalendarsSection::calendarEntries() const
{
    const AvailabilityIds ids = availabilityIds();
    const auto isAvailabilityId
        = [&](const QString& id) { return (ids.autoId && *ids.autoId == id) || (ids.manualId && *ids.manualId == id); };

    QList<CalendarEntry> entries;
    QSet<QString> listed;
    for (const CalendarInfo& info : m_calendarInfos) {
        const auto seen = m_seenCalendars.constFind(info.id);
        // The entry seen before can also mark a calendar as availability, so the mark holds while
        // the Google status does not name it. Workspace availability calendars are not looked up
        // here.
        const bool availability = isAvailabilityId(info.id) || (seen != m_seenCalendars.cend() && seen->availability);
        entries.append(CalendarEntry {
            info.id, info.summary, RGB::fromHex(info.backgroundColor).value_or(RGB::fallback()), availability });
        listed.insert(info.id);
    }
    // Calendars seen before that the account no longer lists go behind the listed ones.
    QList<CalendarEntry> gone;
    for (const CalendarEntry& entry : m_seenCalendars)
        if (!listed.contains(entry.id))
            gone.append(entry);
    // A hash has no fixed order, so sorting by name and then by id keeps these entries from
    // changing places between calls.
    std::stable_sort(gone.begin(), gone.end(), [](const CalendarEntry& a, const CalendarEntry& b) {
        return a.name < b.name || (a.name == b.name && a.id < b.id);
    });
    entries += gone;

    const QStringList order = m_preferences.calendarOrder();
    QHash<QString, qsizetype> position;
    // An id that occurs twice in the saved order keeps its first place, since the value already
    // stored is inserted again.
    for (qsizetype i = 0; i < order.size(); ++i)
        position.insert(order.at(i), position.value(order.at(i), i));
    QList<std::pair<qsizetype, CalendarEntry>> keyed;
    // Entries without a saved place get keys beyond all saved ones and so follow in their present
    // order. With the saved order c, a and the entries a, b, c, the keys are 1, 3 and 0, which
    // gives c, a, b.
    for (qsizetype i = 0; i < entries.size(); ++i)
        keyed.append({ position.value(entries.at(i).id, order.size() + i), entries.at(i) });
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<CalendarEntry> ordered;
    for (const auto& entry : keyed)
        ordered.append(entry.second);
    return ordered;
}

RGB CalendarsSection::color(const CalendarEvent& event) const
{
    // The event's own colour goes first, then its calendar's; a text that gives no colour falls
    // through to the next choice.
    if (const auto own = RGB::fromHex(event.color))
        return *own;
    if (const CalendarInfo* info = findListedCalendar(m_calendarInfos, event.calendarId))
        if (const auto calendar = RGB::fromHex(info->backgroundColor))
            return *calendar;
    return RGB::fallback();
}

// ---- Commands ----

void CalendarsSection::toggleCalendar(const QString& id)
{
    QSet<QString> hidden = m_preferences.hiddenCalendars();
    // `remove` tells whether the id was hidden: if so it is now shown, otherwise it gets hidden.
    if (!hidden.remove(id))
        hidden.insert(id);
    m_preferences.setHiddenCalendars(hidden);
}

void CalendarsSection::moveCalendar(const QString& id, const QString& target)
{
    QStringList ids;
    // The order is taken from the displayed list, gone calendars included, so the saved order then
    // covers each entry and not just the moved one.
    for (const CalendarEntry& entry : calendarEntries())
        ids.append(entry.id);
    const qsizetype from = ids.indexOf(id);
    const qsizetype to = ids.indexOf(target);
    if (from < 0 || to < 0 || from == to)
        return;
    ids.removeAt(from);
    // `to` was found before the removal, so a calendar moved down lands behind the target and one
    // moved up lands before it: in a, b, c, d, moving a to c gives b, c, a, d, and moving d to b
    // gives a, d, b, c. The index stays valid, as it is at most the shortened list's size.
    ids.insert(to, id);
    m_preferences.setCalendarOrder(ids);
}

void CalendarsSection::changeCalendar(
    const QString& id, const std::optional<QString>& name, const std::optional<QString>& color)
{
    if (m_reach.editsRefused())
        return;
    if (!core().connection())
        return;
    // The change is made in a copy, so the stored list is replaced only through
    // `setCalendarInfos`, which also marks the field.
    QList<CalendarInfo> infos = m_calendarInfos;
    const auto found
        = std::find_if(infos.begin(), infos.end(), [&](const CalendarInfo& info) { return info.id == id; });
    if (found == infos.end())
        return;
    if (name)
        found->summary = *name;
    if (color)
        found->backgroundColor = *color;
    // `id` may be the stored list's own (a caller reading it from
    // `calendarInfos()`): it goes with that list.
    const QString calendarId = id;
    setCalendarInfos(infos);
    // The new name or colour shows before the server has answered. The task is not awaited here;
    // it settles the list once the answer is in.
    sendCalendarChange(core().command(), calendarId, name, color);
}

QCoro::Task<void> CalendarsSection::sendCalendarChange(
    CommandScope command, QString id, std::optional<QString> name, std::optional<QString> color)
{
    // Changed on the server it began on, a refusal told in its account.
    // After a switch the list here is the next account's: the account's own
    // load reads its calendars again when it is shown.
    const auto change = [id, name, color](const AdminAPI& api) { return api.changeCalendar(id, name, color); };
    QCoro::Task<Tried<QList<CalendarInfo>>> changing = command.send(change);
    const Tried<QList<CalendarInfo>> answer = co_await std::move(changing);
    // The account may have been switched during the wait, so this is checked before the answer
    // touches the stored list.
    if (!command.current())
        co_return;
    const ServerScope& begun = command.begun();
    if (answer) {
        // The answer is the whole calendar list and replaces the one changed in advance.
        setCalendarInfos(*answer);
        // A rename is done with the new list; a new colour also drops the loaded range and loads
        // again.
        if (color) {
            begun->setLoadedRange(std::nullopt);
            QCoro::Task<void> loading = begun->load();
            co_await std::move(loading);
        }
        co_return;
    }
    // The change was refused, so the calendars are read again to replace the list that already
    // shows it.
    const AdminAPI reader = begun.api();
    QCoro::Task<Tried<QList<CalendarInfo>>> reading = tried(begun, reader.calendars());
    // When this reading fails too, the stored list stays as it is and only its mark is made.
    if (const Tried<QList<CalendarInfo>> listed = co_await std::move(reading))
        setCalendarInfos(*listed);
    else
        mark(ModelField::CalendarInfos);
}
