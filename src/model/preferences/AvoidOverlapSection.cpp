// The account-wide avoid-overlap setting: reading, saving one save at a time, and cleaning calendars that
// cannot be avoided out of it and out of the structures' own lists.
#include "model/preferences/AvoidOverlapSection.h"
#include "model/core/FailureText.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "shared/SavedState.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

AvoidOverlapSection::AvoidOverlapSection(CalendarModel& core, ReachSection& reach, CalendarsSection& calendars,
    StructuresSection& structures, WorkspacesSection& workspaces, StructureCommandsSection& structureCommands)
    : ModelSection(core)
    , m_reach(reach)
    , m_calendars(calendars)
    , m_structures(structures)
    , m_workspaces(workspaces)
    , m_structureCommands(structureCommands)
{
    // Each read of the structures from the server (the overview's) and each
    // read of the Google status may make calendars unavoidable.
    followMarks({ ModelField::StructuresRead, ModelField::GoogleRead }, [this](ModelChanges) { dropUndodgeable(); });
}

void AvoidOverlapSection::reset()
{
    // A save on its way goes on with the choice waiting behind it: both are
    // the account's own and end on its server, where a choice made once the
    // account is shown again waits behind them (`set`).
    m_avoidRun.reset();
    // The setting shown and the one confirmed are the old account's: the
    // next account's is every calendar until its own is read, as at launch,
    // so that nothing of the old one is shown, put back or saved for it.
    m_avoidConfirmed = StructureSettings::CalendarIds::all();
    assign(StructureSettings::CalendarIds::all());
}

void AvoidOverlapSection::assign(const StructureSettings::CalendarIds& ids)
{
    store(m_avoidOverlap, ids, ModelField::AvoidOverlap);
}

// Saves go out one after another and only the newest waiting choice is sent
// next, so answers cannot land out of order; a failure puts back the value
// the server last confirmed, never an older choice of this machine.
void AvoidOverlapSection::set(const StructureSettings::CalendarIds& ids)
{
    if (m_reach.editsRefused())
        return;
    const std::optional<Account> account = core().scope().account();
    if (!core().connection() || !account)
        return;
    const QString whose = SavedState::accountText(*account);
    if (!m_avoidRun) {
        m_avoidConfirmed = m_avoidOverlap;
        // The account's saves begun before the model left it may still be
        // on their way: the choice waits behind them, in their run, so that
        // no older choice of theirs lands after it.
        m_avoidRun = m_runs.value(whose).lock();
    }
    assign(ids);
    if (m_avoidRun) {
        m_avoidRun->wanted = ids;
        return;
    }
    m_avoidRun = std::make_shared<AvoidRun>();
    m_avoidRun->wanted = ids;
    m_runs.insert(whose, m_avoidRun);
    saveAvoidOverlaps(core().command(), m_avoidRun);
}

QCoro::Task<void> AvoidOverlapSection::saveAvoidOverlaps(CommandScope command, std::shared_ptr<AvoidRun> run)
{
    QPointer<CalendarModel> alive(&core());
    // A save begun in a scope ends on its server, and so does the choice
    // waiting behind it: its answers are heard after a switch too. What they
    // change here is the shown account's only while the run is its own.
    const auto shown = [&] { return alive && m_avoidRun == run; };
    std::exception_ptr failure;
    while (run->wanted) {
        const StructureSettings::CalendarIds value = *std::exchange(run->wanted, std::nullopt);
        const auto save = [value](const AdminAPI& api) { return api.saveAvoidOverlap(value); };
        QCoro::Task<Tried<void>> saving = command.send(save, { OnFailure::Handled, OnSwitch::GoOn });
        const Tried<void> saved = co_await std::move(saving);
        failure = saved.cause();
        if (!alive)
            co_return;
        if (!shown())
            continue;
        if (failure) {
            core().setError(failureText(failure));
            if (!run->wanted)
                assign(m_avoidConfirmed);
        } else {
            m_avoidConfirmed = value;
            if (!run->wanted)
                core().refreshStructures(false);
        }
    }
    if (shown()) {
        m_avoidRun.reset();
        co_return;
    }
    // The model left the account meanwhile: the state here is the next
    // session's. The account's own is on its server, which its next session
    // reads; one already shown reads it again. A failure is told there.
    if (failure)
        command.tell(failure);
    if (const std::optional<ServerScope> again = command.shown())
        savedAfterLeaving(*again);
}

void AvoidOverlapSection::savedAfterLeaving(const ServerScope& again)
{
    // What the session read before the answer may be older than what the
    // save left on the server; a save of the session's own settles it itself.
    if (!m_avoidRun)
        read(again.api());
}

QCoro::Task<void> AvoidOverlapSection::read(AdminAPI api)
{
    QPointer<CalendarModel> alive(&core());
    QCoro::Task<std::optional<StructureSettings::CalendarIds>> reading = orNone(api.avoidOverlap());
    const std::optional<StructureSettings::CalendarIds> read = co_await std::move(reading);
    if (!read)
        co_return;
    const StructureSettings::CalendarIds& remote = *read;
    // While a save is on its way the choice being saved stays shown; another
    // server's setting never shows in this session.
    if (!alive || m_avoidRun || !core().connection() || core().connection()->origin != api.origin)
        co_return;
    if (remote != m_avoidOverlap)
        assign(remote);
}

bool AvoidOverlapSection::dodgeable(const CalendarInfo& calendar) const
{
    return !calendar.informational() && !m_calendars.isAvailabilityCalendar(calendar.id)
        && !m_workspaces.bookingsCalendarIds().contains(calendar.id);
}

void AvoidOverlapSection::dropUndodgeable()
{
    if (m_reach.editsOff() || !m_calendars.google())
        return;
    const QSet<QString> bookings = m_workspaces.bookingsCalendarIds();
    const auto passes
        = [&](const QString& id) { return !m_calendars.isAvailabilityCalendar(id) && !bookings.contains(id); };

    if (!m_avoidOverlap.isAll()) {
        const QStringList ids = m_avoidOverlap.ids();
        QStringList kept;
        std::copy_if(ids.cbegin(), ids.cend(), std::back_inserter(kept), passes);
        if (kept.size() != ids.size())
            set(StructureSettings::CalendarIds::some(kept));
    }

    const QHash<QString, QJsonObject> raw = m_structures.rawStructures();
    for (auto it = raw.cbegin(); it != raw.cend(); ++it) {
        QJsonObject body = it.value();
        if (!body.value(u"settings"_s).isObject())
            continue;
        QJsonObject settings = body.value(u"settings"_s).toObject();
        if (!settings.value(u"calendar"_s).isObject())
            continue;
        QJsonObject calendar = settings.value(u"calendar"_s).toObject();
        if (calendar.value(u"ownCalendars"_s) == QJsonValue(false))
            continue;
        const QJsonValue idsValue = calendar.value(u"calendarIds"_s);
        if (!idsValue.isArray())
            continue;
        const QJsonArray array = idsValue.toArray();
        if (!std::all_of(array.cbegin(), array.cend(), [](const QJsonValue& v) { return v.isString(); }))
            continue;
        QJsonArray kept;
        for (const QJsonValue& id : array)
            if (passes(id.toString()))
                kept.append(id);
        if (kept.size() == array.size())
            continue;
        calendar.insert(u"calendarIds"_s, kept);
        settings.insert(u"calendar"_s, calendar);
        body.insert(u"settings"_s, settings);
        m_structureCommands.putStructure(it.key(), body, false);
    }
}
