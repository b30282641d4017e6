// The workspace answers and the reading of resource booking titles over
// arbitrary bytes. Beyond not crashing: a record decodes the same each time
// (equal values, equal hashes), and a title read as a booking names a
// resource whose event name and " booking" begin it, keeps no blanks around
// the booker's name, and reads the same each time.

#include "model/workspaces/WorkspaceStore.h"
#include "records/Member.h"
#include "records/ResourceBooking.h"
#include "records/Workspace.h"

#include "FuzzSupport.h"

#include <QDir>

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

using WorkspaceList = json::Field<QList<Workspace>, "workspaces">;
using BookingList = json::Field<QList<ResourceBooking>, "bookings">;
using MemberList = json::Field<QList<Member>, "members">;
using InviteList = json::Field<QList<Invite>, "invites">;

template <typename T> std::optional<T> tryDecode(const json::Document& document)
{
    try {
        return document.root().as<T>();
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

template <typename T> void checkStable(const json::Document& document)
{
    const std::optional<T> first = tryDecode<T>(document);
    const std::optional<T> second = tryDecode<T>(document);
    if (first.has_value() != second.has_value())
        fuzz::broken("a record decodes once and fails once");
    if (first && (!(first->value == second->value) || qHash(first->value) != qHash(second->value)))
        fuzz::broken("a record decodes to different values");
}

/// One workspace whose bookings calendar is "b", with event names that
/// overlap each other.
WorkspaceStore& store()
{
    static WorkspaceStore* made = [] {
        auto* store = new WorkspaceStore(Defaults::atPath(QDir::temp().filePath(u"fuzz-workspaces.conf"_s)));
        Workspace workspace;
        workspace.id = u"w"_s;
        workspace.name = u"W"_s;
        workspace.bookingsCalendarId = u"b"_s;
        int n = 0;
        for (const QString& name : { u"Room"_s, u"Room 4"_s, u"room  4"_s, u"Zürich hall"_s, u"Room booking"_s }) {
            Resource resource;
            resource.id = u"r%1"_s.arg(++n);
            resource.workspaceId = workspace.id;
            resource.name = name;
            resource.eventName = name;
            workspace.resources.append(resource);
        }
        store->setWorkspaces({ workspace });
        return store;
    }();
    return *made;
}

void checkTitle(const QString& title)
{
    CalendarEvent event;
    event.calendarId = u"b"_s;
    event.title = title;
    const std::optional<EventBooking> first = store().booking(event);
    const std::optional<EventBooking> second = store().booking(event);
    if (first != second)
        fuzz::broken("a title reads as different bookings");
    if (!first)
        return;
    const QString begins = first->resource.eventName.toLower().simplified() + u" booking"_s;
    if (!title.toLower().simplified().startsWith(begins))
        fuzz::broken("a booking's title does not begin with its event name and the word booking");
    if (first->who) {
        const QString& who = *first->who;
        if (who.isEmpty() || who.startsWith(u' ') || who.endsWith(u' ') || who.startsWith(u'\t') || who.endsWith(u'\t'))
            fuzz::broken("a booker's name is empty or has blanks around it");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkTitle(fuzz::text(data, size));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::optional<json::Document> parsed;
    try {
        parsed.emplace(bytes);
    } catch (const json::DecodeError&) {
        return 0;
    }
    checkStable<WorkspaceList>(*parsed);
    checkStable<BookingList>(*parsed);
    checkStable<MemberList>(*parsed);
    checkStable<InviteList>(*parsed);
    tryDecode<ResourceAvailability>(*parsed);
    return 0;
}
