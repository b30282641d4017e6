// The admin endpoints' own answer readers over arbitrary bytes: the first
// byte picks an endpoint (its code point minus '0', modulo their number), the
// rest is the server's answer. The answer is put in the offline copy for
// each path the endpoint reads, and a kept-only client calls the endpoint,
// so the records private to the endpoint files are read without a network.
// Beyond not crashing: every call returns or fails with one of the
// transport's documented failures (APIError, NetworkError,
// json::DecodeError), and no call fails for want of a kept answer (which
// would mean the table below names a path the endpoint doesn't read).

#include "base/IsoDate.h"
#include "net/APIError.h"
#include "net/AdminAPI.h"
#include "net/NetworkError.h"
#include "net/OfflineCache.h"
#include "records/EventRef.h"
#include "records/ManagedBooking.h"
#include "records/People.h"

#include "FuzzSupport.h"
#include "FuzzTasks.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTimeZone>

#include <QCoroTask>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <typeinfo>

using namespace Qt::StringLiterals;

namespace {

using AnswerQuery = AdminAPI::Query;

/// One path and query an endpoint reads.
struct AnswerRead {
    // Path and query together name a kept answer, both when it is stored and when its file is
    // removed, so each must match what the endpoint asks for; one differing key or value leaves
    // the endpoint without an answer.
    QString path;
    AnswerQuery query;
};

/// An endpoint and what it reads. With `merged` the answer is kept under
/// another range than the one asked, so the endpoint falls back to merging
/// every kept answer of the path.
struct AnswerEndpoint {
    const char* name;
    // An endpoint with several reads gets the same answer bytes under each of them, so one input
    // runs through all of its readers.
    QList<AnswerRead> reads;
    // The differing result types are erased to a task without a value, so that one table can hold
    // every endpoint.
    std::function<QCoro::Task<void>(const AdminAPI&)> call;
    // Entries leave this out unless they keep their answer under another range; setting it also
    // lifts the check for a missing kept answer.
    bool merged = false;
};

// The task is taken by value, so it lives in this coroutine's frame until it has finished.
// Awaiting it drops the value but passes on an exception, which is how a reader's failure reaches
// the caller.
template <typename T> QCoro::Task<void> answerDiscard(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// These are at namespace scope so that the table's lambdas can use them without a capture. The
// same strings go into the kept queries and into the calls, which keeps the two in step.
const QString kFrom = u"2024-03-01"_s;
const QString kTo = u"2024-03-08"_s;

// Noon UTC falls on the same calendar date in zones from UTC-12 up to, but not including, UTC+12.
// The day has to be one that March has, 1 to 31, or the date is invalid.
QDateTime answerInstant(int day)
{
    return QDateTime(QDate(2024, 3, day), QTime(12, 0), Qt::UTC);
}

/// The day key the bookings search sends for an instant.
QString answerDayKey(const QDateTime& instant)
{
    // The date is the local one, so it depends on the computer's time zone: at UTC+13, noon UTC on
    // 1 March gives 2024-03-02.
    return instant.toLocalTime().date().toString(Qt::ISODate);
}

// One filter serves both searches, so it names a page and a resource at once. The expected page
// query carries only the page, and the expected resource query only the resource.
BookingFilter answerFilter()
{
    BookingFilter filter;
    filter.text = u"smith"_s;
    filter.page = u"p1"_s;
    filter.resource = u"r1"_s;
    filter.from = answerInstant(1);
    filter.to = answerInstant(8);
    return filter;
}

// The ids must stay equal to the list { 1, 2 } that the calls pass. Unlike the booking searches,
// the range is sent as full instants and not as day keys.
AnswerQuery answerPeopleQuery(const QString& kind)
{
    return { { u"ids"_s, u"1,2"_s }, { u"kind"_s, kind }, { u"from"_s, isoText(answerInstant(1)) },
        { u"to"_s, isoText(answerInstant(8)) } };
}

// Each entry pairs a call with the exact queries that call sends. When an endpoint's parameters
// change, its query here has to change too, or the run stops with a report that no kept answer was
// read.
QList<AnswerEndpoint> answerEndpoints()
{
    const AnswerQuery range { { u"from"_s, kFrom }, { u"to"_s, kTo } };
    // This range shares no day with the asked one, so an answer kept under it can't be found by
    // its exact query and only the merging fallback can reach it.
    const AnswerQuery otherRange { { u"from"_s, u"2000-01-01"_s }, { u"to"_s, u"2000-01-08"_s } };
    const EventRef ref { u"c1"_s, u"e1"_s };
    const AnswerQuery refQuery { { u"calendarId"_s, ref.calendarId }, { u"eventId"_s, ref.eventId } };
    const BookingFilter filter = answerFilter();
    // The keys come from the filter's own instants, so the query follows when the filter's dates
    // are changed.
    const AnswerQuery bookingRange { { u"from"_s, answerDayKey(filter.from) }, { u"to"_s, answerDayKey(filter.to) } };
    AnswerQuery pageSearch = bookingRange;
    pageSearch.insert(u"q"_s, filter.text);
    pageSearch.insert(u"page"_s, filter.page);
    // The filter sets no states, yet the page search still sends this list; the resource search is
    // expected to send none.
    pageSearch.insert(u"status"_s, u"confirmed,pending"_s);
    AnswerQuery resourceSearch = bookingRange;
    resourceSearch.insert(u"q"_s, filter.text);
    resourceSearch.insert(u"resourceId"_s, filter.resource);
    // Listings asked without a page carry open=1, while those asked for one page carry the page's
    // id instead. The two entries cover both forms of the call.
    AnswerQuery listingsQuery = range;
    listingsQuery.insert(u"open"_s, u"1"_s);
    AnswerQuery pageListingsQuery = range;
    pageListingsQuery.insert(u"page"_s, u"p1"_s);
    AnswerQuery eventsQuery = range;
    eventsQuery.insert(u"all"_s, u"1"_s);
    AnswerQuery otherEventsQuery = otherRange;
    otherEventsQuery.insert(u"all"_s, u"1"_s);
    AnswerQuery otherListingsQuery = otherRange;
    otherListingsQuery.insert(u"open"_s, u"1"_s);
    AnswerQuery bookingsQuery = range;
    bookingsQuery.insert(u"status"_s, u"confirmed,pending"_s);
    // The since value has to equal the number passed to the sync call, 7.
    const AnswerQuery syncQuery { { u"since"_s, u"7"_s }, { u"from"_s, kFrom }, { u"to"_s, kTo } };
    const AnswerQuery none;

    using A = const AdminAPI&;
    // The position in this list is what the input's first byte selects. Inserting or moving an
    // entry makes saved inputs reach another endpoint, while appending one changes the modulus and
    // so moves the bytes that wrap around.
    return {
        // Workspaces, resources, membership.
        { "workspaces", { { u"workspaces"_s, none } }, [](A api) { return answerDiscard(api.workspaces()); } },
        { "resource availability", { { u"resources/r1/availability"_s, range } },
            [](A api) { return answerDiscard(api.resourceAvailability(u"r1"_s, kFrom, kTo)); } },
        { "resource bookings", { { u"resources/r1/bookings"_s, range } },
            [](A api) { return answerDiscard(api.resourceBookings(u"r1"_s, kFrom, kTo)); } },
        { "workspace members", { { u"workspaces/w1/members"_s, none }, { u"workspaces/w1/invites"_s, none } },
            [](A api) { return answerDiscard(api.membership(u"w1"_s, std::nullopt)); } },
        { "resource members", { { u"resources/r1/members"_s, none }, { u"workspaces/w1/invites"_s, none } },
            [](A api) { return answerDiscard(api.membership(u"w1"_s, u"r1"_s)); } },
        // People and groups.
        { "people", { { u"people"_s, none } }, [](A api) { return answerDiscard(api.people()); } },
        { "people sharing", { { u"people/sharing"_s, none } },
            [](A api) { return answerDiscard(api.peopleSharing()); } },
        { "people work time", { { u"people/availability"_s, answerPeopleQuery(u"work"_s) } },
            [](A api) {
                // Asking for one kind makes a single read, so only the work query is kept.
                return answerDiscard(
                    api.peopleAvailability({ 1, 2 }, PeopleKind::work, answerInstant(1), answerInstant(8)));
            } },
        { "people both times",
            { { u"people/availability"_s, answerPeopleQuery(u"work"_s) },
                { u"people/availability"_s, answerPeopleQuery(u"nonWork"_s) } },
            [](A api) {
                // Asking for both kinds makes two reads of the same path that differ only in the
                // kind, and both answers must be kept.
                return answerDiscard(
                    api.peopleAvailability({ 1, 2 }, PeopleKind::both, answerInstant(1), answerInstant(8)));
            } },
        { "group invite", { { u"groups/invites/t1"_s, none } },
            [](A api) { return answerDiscard(api.groupInvitePreview(u"t1"_s)); } },
        // Notifications, subscriptions, polls.
        { "notifications", { { u"notifications"_s, none } },
            [](A api) { return answerDiscard(api.notifications(std::nullopt, std::nullopt)); } },
        { "subscriptions", { { u"calendar-subscriptions"_s, none } },
            [](A api) { return answerDiscard(api.subscriptions()); } },
        { "polls", { { u"polls"_s, none } }, [](A api) { return answerDiscard(api.polls()); } },
        // Bookings and the bookings manager.
        { "bookings", { { u"bookings"_s, bookingsQuery } },
            [](A api) { return answerDiscard(api.bookings(kFrom, kTo)); } },
        { "booking search", { { u"bookings"_s, pageSearch } },
            [filter](A api) { return answerDiscard(api.findBookings(filter)); } },
        { "resource booking search", { { u"resource-bookings"_s, resourceSearch } },
            [filter](A api) { return answerDiscard(api.findResourceBookings(filter)); } },
        { "booking detail", { { u"bookings/b1"_s, none } },
            [](A api) { return answerDiscard(api.bookingDetail(u"b1"_s)); } },
        { "resource booking detail", { { u"resources/r1/bookings/b1"_s, none } },
            [](A api) { return answerDiscard(api.resourceBookingDetail(u"b1"_s, u"r1"_s)); } },
        { "booking reference", { { u"references/AB12"_s, none } },
            [](A api) { return answerDiscard(api.booking(u"ab-12"_s)); } },
        { "private links", { { u"private-links"_s, none } }, [](A api) { return answerDiscard(api.privateLinks()); } },
        // Account and integrations.
        { "overview", { { u"overview"_s, none } }, [](A api) { return answerDiscard(api.overview()); } },
        { "overview with raw", { { u"overview"_s, none } },
            [](A api) { return answerDiscard(api.overviewWithRaw()); } },
        { "calendars", { { u"google/calendars"_s, none } }, [](A api) { return answerDiscard(api.calendars()); } },
        { "google", { { u"google"_s, none } }, [](A api) { return answerDiscard(api.googleStatus()); } },
        { "icloud", { { u"icloud"_s, none } }, [](A api) { return answerDiscard(api.icloudStatus()); } },
        { "zoom", { { u"zoom/status"_s, none } }, [](A api) { return answerDiscard(api.zoomStatus()); } },
        { "access", { { u"access"_s, none } }, [](A api) { return answerDiscard(api.access()); } },
        { "system", { { u"system"_s, none } }, [](A api) { return answerDiscard(api.system()); } },
        { "instance admin", { { u"me"_s, none } }, [](A api) { return answerDiscard(api.isInstanceAdmin()); } },
        { "invite codes", { { u"instance/invites"_s, none } }, [](A api) { return answerDiscard(api.inviteCodes()); } },
        // Events, the change feed, Google's health.
        { "events", { { u"week-events"_s, eventsQuery } },
            [](A api) { return answerDiscard(api.events(kFrom, kTo)); } },
        { "kept events merged", { { u"week-events"_s, otherEventsQuery } },
            [](A api) { return answerDiscard(api.events(kFrom, kTo)); }, true },
        { "event detail", { { u"calendar-events/detail"_s, refQuery } },
            [ref](A api) { return answerDiscard(api.eventDetail(ref)); } },
        { "event repeat", { { u"calendar-events/repeat"_s, refQuery } },
            [ref](A api) { return answerDiscard(api.eventRepeat(ref)); } },
        { "sync", { { u"sync"_s, syncQuery } }, [](A api) { return answerDiscard(api.sync(7, kFrom, kTo)); } },
        { "google health", { { u"google/health"_s, none } }, [](A api) { return answerDiscard(api.googleHealth()); } },
        // Structures, listings, slots, preferences.
        { "structures order", { { u"structures-order"_s, none } },
            [](A api) { return answerDiscard(api.structuresOrder()); } },
        { "links order", { { u"links-order"_s, none } }, [](A api) { return answerDiscard(api.linksOrder()); } },
        { "open listings", { { u"structures/s1/listings"_s, listingsQuery } },
            [](A api) { return answerDiscard(api.listings(u"s1"_s, kFrom, kTo, std::nullopt)); } },
        { "page listings", { { u"structures/s1/listings"_s, pageListingsQuery } },
            [](A api) { return answerDiscard(api.listings(u"s1"_s, kFrom, kTo, u"p1"_s)); } },
        { "kept listings merged", { { u"structures/s1/listings"_s, otherListingsQuery } },
            [](A api) { return answerDiscard(api.listings(u"s1"_s, kFrom, kTo, std::nullopt)); }, true },
        { "page slots", { { u"structures/s1/pages/p1/slots"_s, range } },
            [](A api) { return answerDiscard(api.pageSlots(u"s1"_s, u"p1"_s, kFrom, kTo, std::nullopt)); } },
        { "avoid overlap", { { u"avoid-overlap"_s, none } }, [](A api) { return answerDiscard(api.avoidOverlap()); } },
        { "display prefs", { { u"display-prefs"_s, none } }, [](A api) { return answerDiscard(api.displayPrefs()); } },
    };
}

const QList<AnswerEndpoint>& endpointTable()
{
    // Built at the first input and never changed afterwards, so references to entries stay valid,
    // as do the filter and event reference captured in their lambdas while a task runs.
    static const QList<AnswerEndpoint> table = answerEndpoints();
    return table;
}

const AdminAPI& keptClient()
{
    // The lambda allows the flag to be set before the client becomes const. One client serves
    // every input.
    static const AdminAPI api = [] {
        AdminAPI made { QUrl(u"https://answers.example"_s), u"k1"_s };
        made.keptOnly = true;
        return made;
    }();
    return api;
}

bool noKeptAnswer(const NetworkError& error)
{
    // This code is taken to mean that a kept-only read found nothing. Other network failures count
    // as ordinary outcomes.
    return error.code() == NetworkError::Code::NotConnectedToInternet;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::quietQt();
    // Static, because the tasks run long after this function has returned. Qt keeps references to
    // the argument count and vector, so both must outlive the application object.
    static QCoreApplication application(*argc, *argv);
    // The offline copy and settings live in a folder of their own.
    fuzz::useTemporaryHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without a first byte there is nothing to pick an endpoint with. A single byte is enough, and
    // gives an empty answer.
    if (size == 0)
        return 0;
    const QList<AnswerEndpoint>& table = endpointTable();
    const qsizetype count = table.size();
    // Bytes below '0' would give a negative remainder, so a multiple of the count is added, which
    // leaves the result unchanged. With 44 entries, '3' picks entry 3, and byte 0 gives (-48 +
    // 11264) % 44 = 40.
    const AnswerEndpoint& endpoint = table[(qsizetype(data[0]) - '0' + 256 * count) % count];
    const QByteArray answer(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));

    const AdminAPI& api = keptClient();
    // The copy is looked up by the client's own origin, and answers are stored under its account,
    // so that the endpoint finds what is stored here.
    OfflineCache& cache = OfflineCache::of(api.origin);
    for (const AnswerRead& read : endpoint.reads)
        cache.keep(api.account(), read.path, read.query, answer);
    // The answers have to be in place before the call starts, since a read that comes too early
    // would look like a wrong path in the table.
    cache.waitForWrites();

    // The failure comes back as a pointer, null when the call returned, and is rethrown below only
    // to sort it by type.
    const std::exception_ptr failure = fuzz::runToEnd(endpoint.call(api));
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const NetworkError& error) {
        // Merged entries are exempt, because nothing was kept under the query they ask first.
        if (noKeptAnswer(error) && !endpoint.merged)
            fuzz::broken(qPrintable(u"the endpoint read no kept answer: "_s + QLatin1StringView(endpoint.name)));
    } catch (const APIError&) {
    } catch (const json::DecodeError&) {
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s: %s\n", endpoint.name, typeid(error).name(), error.what());
        fuzz::broken("an endpoint failed with an undocumented failure");
    } catch (...) {
        std::fprintf(stderr, "%s\n", endpoint.name);
        fuzz::broken("an endpoint failed with something that is no exception");
    }

    // Leftover answers would leak into later inputs: one kept by "events" would answer "kept
    // events merged" by its exact range, and the merging would no longer run.
    for (const AnswerRead& read : endpoint.reads)
        QFile::remove(cache.dir() + u'/' + OfflineCache::fileName(read.path, read.query));
    return 0;
}
