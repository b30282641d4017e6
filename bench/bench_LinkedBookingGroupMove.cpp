// The facts a group move of 50 events looks up before it asks about resource
// bookings (the booking each event stands for, the booking it links to), over
// 10,000 loaded events, right after a change of the events. The times are
// unchanged, so no question is asked and no availability is fetched.
#include "BenchStats.h"

#include "model/bookings/BookingsSection.h"
#include "model/core/CalendarModel.h"
#include "model/workspaces/WorkspacesSection.h"
#include "shared/AppProfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

struct LinkedEnvironment {
    QTemporaryDir home;
    LinkedEnvironment()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
    }
};

const QDateTime kLinkedStart(QDate(2026, 11, 2), QTime(0, 0), Qt::UTC);

CalendarEvent timed(const QString& calendarId, const QString& id, int minutes)
{
    CalendarEvent event;
    event.calendarId = calendarId;
    event.eventId = id;
    event.title = id;
    event.start = kLinkedStart.addSecs(qint64(minutes) * 60);
    event.end = event.start.addSecs(1800);
    return event;
}

/// 10,000 events: 25 own events linked to room bookings (with their 25
/// booking events), 25 bookings members made, the rest plain; and the 50
/// refs of a group move, spread over the list.
std::pair<QList<CalendarEvent>, QList<EventRef>> groupOfFifty()
{
    QList<CalendarEvent> events;
    QList<EventRef> refs;
    events.reserve(10'000);
    for (int i = 0; events.size() < 10'000; ++i) {
        if (i % 200 == 0 && refs.size() < 50) {
            const QString id = u"linked%1"_s.arg(i);
            CalendarEvent own = timed(u"work"_s, id, i * 11);
            own.resourceLink = u"room/bk"_s + id;
            events.append(own);
            CalendarEvent booking = timed(u"wb"_s, u"bk"_s + id, i * 11);
            booking.resourceBooking = ResourceBookingRef { u"room"_s, u"w1"_s, BookingState::Confirmed };
            events.append(booking);
            refs.append(*own.ref());
            CalendarEvent member = timed(u"wb"_s, u"member%1"_s.arg(i), i * 11 + 60);
            member.resourceBooking
                = ResourceBookingRef { u"room"_s, u"w1"_s, BookingState::Confirmed, u"Ana"_s, {}, u"u2"_s };
            events.append(member);
            refs.append(*member.ref());
            continue;
        }
        events.append(timed(u"work"_s, u"e%1"_s.arg(i), i * 11));
    }
    return { events, refs };
}

/// A model with the room's workspace and the 10,000 events; the group's refs and their times.
struct GroupMoveScene {
    CalendarModel model;
    QList<CalendarEvent> events;
    QList<EventRef> refs;
    QHash<QString, std::pair<QDateTime, QDateTime>> times;

    GroupMoveScene()
    {
        Resource room;
        room.id = u"room"_s;
        room.workspaceId = u"w1"_s;
        room.name = u"Room 4"_s;
        room.eventName = u"Room 4"_s;
        Workspace workspace;
        workspace.id = u"w1"_s;
        workspace.name = u"Harbour"_s;
        workspace.bookingsCalendarId = u"wb"_s;
        workspace.resources = { room };
        model.workspaces().setWorkspaces({ workspace });
        std::tie(events, refs) = groupOfFifty();
        for (const CalendarEvent& event : std::as_const(events))
            times.insert(event.key(), { event.start, event.end });
        model.setEvents(events);
    }

    /// The look-ups of one group move; the number of linked events found.
    int lookUp()
    {
        int linked = 0;
        for (const EventRef& ref : std::as_const(refs)) {
            if (model.bookings().linkedBooking(ref))
                ++linked;
            const auto& [start, end] = times.value(u"e:"_s + ref.calendarId + u':' + ref.eventId);
            // Unchanged times: the answer is there at once, nothing is asked.
            const QCoro::Task<bool> asked = model.bookings().askToMoveBooking(ref, start, end);
            benchmark::DoNotOptimize(asked);
        }
        return linked;
    }
};

/// The group's look-ups, the index of event ids made by an earlier read
/// since the last change of the events.
void LinkedBookingGroupMove(benchmark::State& state)
{
    LinkedEnvironment environment;
    GroupMoveScene scene;
    scene.lookUp();
    std::vector<double> micros;
    int linked = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        linked = scene.lookUp();
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    if (linked != 25)
        state.SkipWithError("the group's linked bookings were not found");
    benchstats::report(state, micros);
}

/// The same right after a change of the events: the index is made again first.
void LinkedBookingGroupMoveAfterChange(benchmark::State& state)
{
    LinkedEnvironment environment;
    GroupMoveScene scene;
    std::vector<double> micros;
    int linked = 0;
    for (auto _ : state) {
        scene.model.setEvents(scene.events);
        QElapsedTimer timer;
        timer.start();
        linked = scene.lookUp();
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        QCoreApplication::processEvents();
    }
    if (linked != 25)
        state.SkipWithError("the group's linked bookings were not found");
    benchstats::report(state, micros);
}

} // namespace

BENCHMARK(LinkedBookingGroupMove)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(LinkedBookingGroupMoveAfterChange)->Unit(benchmark::kMicrosecond)->Iterations(100);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
