#pragma once

// AdminAPI: the client of the server's REST API.
//
//   AdminAPI.cpp          the value, building and sending one request, the
//                         status mapping (`request`)
//   AdminAPIDecoding.cpp  answer decoding and JSON bodies (`get`, `send`)
//   AdminAPIPaths.cpp     path classes (`writesCalendars`, `touchesGoogle`)
//   AdminAPIOffline.cpp   `unreachable`, `kept`
//
// The endpoint catalogue, one file per family:
//   AdminAPIEvents.cpp     events of a day range (with the offline merge),
//                          detail, repeat rule, add, change, delete; `day`
//   AdminAPIFeed.cpp       the change feed and Google health
//   AdminAPIStructures.cpp structures, pages, orders; `structureBody`
//   AdminAPIListings.cpp   listings (with the offline merge), slots,
//                          avoid-overlap, display preferences, workbench
//   AdminAPIPolls.cpp      polls
//   AdminAPIBookings.cpp   private links, bookable times, bookings
//   AdminAPIAccount.cpp    overview, calendars, Google, iCloud, Zoom, access,
//                          system, brand, invitations
//   AdminAPIWorkspaces.cpp workspaces, resources, their availability and
//                          bookings, members and invites
//   AdminAPISignIn.cpp     sign-in at the server's root, ending a session
//   AdminAPIImport.cpp     calendar files, invitation answers, subscriptions
//   AdminAPIPeople.cpp     people, requests, shares, sharing settings, shared
//                          free time, groups and their invitations
//   AdminAPINotifications.cpp  the in-app notification list, marks, deletion
//                          and answers

#include "base/Json.h"
#include "net/APIError.h"
#include "net/GoogleLapse.h"
#include "net/NetworkError.h"
#include "net/ScopeGate.h"
#include "records/AccessEmail.h"
#include "records/AppNotification.h"
#include "records/Booking.h"
#include "records/CalendarEvent.h"
#include "records/CalendarInfo.h"
#include "records/CalendarSubscription.h"
#include "records/DisplayPrefs.h"
#include "records/EventDetail.h"
#include "records/EventRef.h"
#include "records/GoogleStatus.h"
#include "records/ICloudStatus.h"
#include "records/IcsPreview.h"
#include "records/ImportResult.h"
#include "records/InviteCode.h"
#include "records/Length.h"
#include "records/Listings.h"
#include "records/ManagedBooking.h"
#include "records/Member.h"
#include "records/NotificationAnswer.h"
#include "records/Overview.h"
#include "records/People.h"
#include "records/PeopleSharing.h"
#include "records/Poll.h"
#include "records/PrivateLink.h"
#include "records/RepeatScope.h"
#include "records/ResourceBooking.h"
#include "records/Span.h"
#include "records/Structure.h"
#include "records/StructureSettings.h"
#include "records/SystemInfo.h"
#include "records/Workspace.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

/// One server and its credential: a plain value, built afresh from the
/// current connection for each use. Calls are coroutines on the main thread;
/// they fail by throwing `APIError`, `NetworkError` or `json::DecodeError`.
struct AdminAPI {
    using Query = QMap<QString, QString>;

    /// Stops the requests of the copies that carry it: those in flight are
    /// aborted, later ones fail at once. Every such request fails with
    /// `NetworkError::Code::Cancelled`. Main thread only.
    class Cancel {
    public:
        static std::shared_ptr<Cancel> make() { return std::make_shared<Cancel>(); }
        void cancel();
        bool cancelled() const { return m_cancelled; }

        /// The transport's bookkeeping of the replies in flight.
        void track(QNetworkReply* reply);
        void untrack(QNetworkReply* reply);

    private:
        bool m_cancelled = false;
        QList<QNetworkReply*> m_replies;
    };

    /// The server's address: scheme, host and optional port, no path.
    QUrl origin;
    /// An admin key, or the value of a browser-session cookie.
    QString key;
    /// The key is a browser-session key and travels as a cookie.
    bool session = false;
    /// GETs are answered only from the offline copy; nothing is sent.
    bool keptOnly = false;
    /// GETs are answered by the server or fail: never from the offline copy,
    /// for a check that must hear the server itself.
    bool serverOnly = false;
    /// When set, the holder of the handle can stop this copy's requests.
    std::shared_ptr<Cancel> cancel;
    /// The server scope this copy was handed out by (`ServerScope::api`):
    /// once it ended, nothing more is sent through the copy and answers on
    /// their way are dropped, both by throwing `ScopeEnded`.
    std::shared_ptr<const ScopeGate> gate;
    /// A client with a `gate` and without this only reads: a request that
    /// changes the server (`changesServer`) fails at once with
    /// `APIError::outsideCommand`, so every write is a command's. Requests
    /// still go out, and answers still come back to their caller,
    /// once `gate`'s scope ended: for work begun in that scope that must end
    /// in it on its own server (a send cut off by a switch learns how it
    /// went). Such an answer is its caller's alone: it reaches neither the
    /// reach nor the offline copy, and no kept answer stands in for it.
    bool outlivesScope = false;

    /// A copy whose requests `handle` can stop.
    AdminAPI cancelledBy(std::shared_ptr<Cancel> handle) const
    {
        AdminAPI copy = *this;
        copy.cancel = std::move(handle);
        return copy;
    }
    /// A copy whose requests outlive its scope (`outlivesScope`).
    AdminAPI outlivingScope() const
    {
        AdminAPI copy = *this;
        copy.outlivesScope = true;
        return copy;
    }

    bool operator==(const AdminAPI&) const = default;

    /// A request that stays this long without data fails as timed out.
    static constexpr std::chrono::milliseconds kIdleTimeout { 60'000 };

    // --- Transport (AdminAPI.cpp) ---

    /// Sends one request: `method` unchanged, `path` relative to the API root
    /// ("api/v1/admin", or "api/v1" when `admin` is false), `query` sorted by
    /// key. Escapes already in `path` (from `segment`) are kept; characters
    /// that can't stand in a path are escaped. Returns the answer's bytes.
    /// One call is one exchange at most: a connection lost after the request
    /// went out fails with `NetworkError`, and nothing is sent again. A 2xx
    /// answer to a cacheable GET replaces the offline copy only when it reads
    /// as JSON (`get` asks more: that it decodes). For the endpoint
    /// catalogue; everyone else calls `get` and `send`.
    QCoro::Task<QByteArray> request(const QString& method, const QString& path, const Query& query = {},
        std::optional<QByteArray> body = std::nullopt, bool admin = true) const;

    /// The full URL of a request, or an invalid URL when `origin` and `path`
    /// cannot be joined or `path` holds a dot segment ("." or "..", escaped
    /// or not).
    static QUrl url(const QUrl& origin, const QString& path, const Query& query, bool admin);
    /// An identifier as one path segment (`pathSegment`): everything but the
    /// unreserved characters percent-encoded, "/" and "%" included. Throws
    /// `APIError::server` for "." and "..", which no escape keeps from
    /// naming another resource. Endpoint methods put every identifier into a
    /// path through this.
    static QString segment(const QString& identifier);
    /// True when `host` is this computer: "localhost", 127.0.0.0/8 or ::1.
    static bool isLoopback(const QString& host);

    /// The network access of the transport (main thread).
    static QNetworkAccessManager& network();
    /// Hands one request to `network()`. Anything but a GET carries its body
    /// (an empty one when there is none) in a `SingleSendBody`, so that a
    /// connection dropped after the request went out fails the reply instead
    /// of letting Qt send the request a second time. GETs go as they are:
    /// sending one again changes nothing on the server.
    static QNetworkReply* sendOnce(
        const QNetworkRequest& request, const QByteArray& method, const std::optional<QByteArray>& body);

    // --- Answer decoding and JSON bodies (AdminAPIDecoding.cpp) ---

    /// Reads answer bytes as `T` with the server's rules (the shared reader).
    template <typename T> static T decode(const QByteArray& bytes) { return json::decode<T>(bytes); }

    /// GET in the admin space, decoded as `T`. An empty answer fails to
    /// decode; an answer is kept for offline reading only once it decodes.
    template <typename T> QCoro::Task<T> get(const QString& path, const Query& query = {}) const
    {
        return getAs<T>(*this, path, query);
    }

    /// Sends `body` as JSON in the admin space and decodes the answer as `T`;
    /// an empty answer reads as "{}".
    template <typename T>
    QCoro::Task<T> send(
        const QString& method, const QString& path, const QJsonObject& body = {}, const Query& query = {}) const
    {
        return sendAs<T>(*this, method, path, body, query);
    }

    /// The same exchange for callers that need only success.
    QCoro::Task<void> send(
        const QString& method, const QString& path, const QJsonObject& body = {}, const Query& query = {}) const;

    /// The JSON bytes of a body: compact, "/" written as "\/".
    static QByteArray bodyBytes(const QJsonObject& body);

    // --- Path classes (AdminAPIPaths.cpp) ---

    /// Whether a write to `path` changes calendar data.
    static bool writesCalendars(const QString& path);
    /// Whether the server talks to Google to answer a request to `path`.
    static bool touchesGoogle(const QString& path, bool admin);
    /// Whether a request of `method` to `path` changes the server: every
    /// method but GET, except the reads the server takes by POST (a calendar
    /// file's preview, whose body is too large for a query; the refresh's
    /// word to forget what the server keeps of its calendar reads).
    static bool changesServer(const QString& method, const QString& path, bool admin);

    // --- Offline reading (AdminAPIOffline.cpp) ---

    /// Whether a failure means the server can't be reached.
    static bool unreachable(const std::exception_ptr& failure);
    static bool unreachable(const std::exception& failure);
    /// A copy that answers GETs from the offline copy alone.
    AdminAPI kept() const;
    /// Whose offline copy this client reads and keeps: the account of its
    /// key on its server (`Account::of`), read afresh on every call.
    QString account() const;

    // --- Live stream (AdminAPI.cpp) ---

    /// The request of the server's live stream ("api/v1/admin/live"): the
    /// key as for every request (a session key as its cookie, no cookie jar),
    /// 120 s without data ends it, and no client identifier, so that the
    /// server names no origin for it. None when the origin is not one the
    /// transport sends keys to (plain http beyond this computer).
    std::optional<QNetworkRequest> liveRequest() const;

    // --- Events (AdminAPIEvents.cpp) ---

    /// The events of the days `from` up to `to` ("yyyy-MM-dd", `to`
    /// exclusive). While the server can't be reached, every kept answer of
    /// this server is merged for the range instead of failing.
    QCoro::Task<QList<CalendarEvent>> events(QString from, QString to) const;
    /// What `kept().events(from, to)` reads (the answer kept for the range,
    /// else every kept answer merged for it), read and decoded on the
    /// thread pool; the scope is not checked.
    QFuture<QList<CalendarEvent>> keptEvents(QString from, QString to) const;
    QCoro::Task<EventDetail> eventDetail(EventRef event) const;
    /// The event's RRULE lines; empty when it doesn't repeat.
    QCoro::Task<QStringList> eventRepeat(EventRef event) const;
    /// Creates an event; its reference, or nothing when the answer names none.
    QCoro::Task<std::optional<EventRef>> addEvent(QString calendarId, QString title, QDateTime start, QDateTime end,
        std::optional<QStringList> recurrence, QJsonObject props = {}, bool notify = false) const;
    QCoro::Task<void> changeEvent(EventRef event, std::optional<QString> title = std::nullopt,
        std::optional<QDateTime> start = std::nullopt, std::optional<QDateTime> end = std::nullopt,
        std::optional<QStringList> recurrence = std::nullopt, QJsonObject props = {},
        std::optional<RepeatScope> scope = std::nullopt, bool notify = false) const;
    QCoro::Task<void> deleteEvent(EventRef event, std::optional<RepeatScope> scope = std::nullopt) const;
    /// Asks the server to drop its own cached calendar reads.
    QCoro::Task<void> forgetCalendarReads() const;

    /// The start of a "yyyy-MM-dd" day in the system zone; now for a text
    /// that isn't one.
    static QDateTime day(const QString& text);
    /// Merges kept "week-events" answers: events overlapping [from, to),
    /// each once (first copy wins); answers that don't decode are skipped.
    static QList<CalendarEvent> mergeEvents(
        const QList<QByteArray>& answers, const QDateTime& from, const QDateTime& to);

    // --- Change feed and Google health (AdminAPIFeed.cpp) ---

    /// What changed in a range since a cursor.
    struct ChangeFeed {
        QList<CalendarEvent> events;
        QList<EventRef> gone;
        qint64 cursor = 0;
    };
    /// Nothing when the server has no change feed.
    QCoro::Task<std::optional<ChangeFeed>> sync(qint64 since, QString from, QString to) const;
    /// Nothing while the server's link with Google is in step.
    QCoro::Task<std::optional<GoogleLapse>> googleHealth() const;

    // --- Structures and pages (AdminAPIStructures.cpp) ---

    QCoro::Task<QStringList> structuresOrder() const;
    QCoro::Task<QStringList> linksOrder() const;
    QCoro::Task<void> saveStructuresOrder(QStringList ids) const;
    QCoro::Task<void> saveLinksOrder(QStringList ids) const;
    /// Creates a structure. When the server made it but its answer can't be
    /// read, fails with an `APIError::server` saying so, so the caller
    /// doesn't make it a second time.
    QCoro::Task<Structure> createStructure(QString name, std::optional<QString> eventName, bool manual = false) const;
    QCoro::Task<void> patchStructure(QString structure, QJsonObject body) const;
    /// Saves and renames the structure's events; fails when the renaming
    /// failed although the change itself was saved.
    QCoro::Task<void> patchStructureRenamingEvents(QString structure, QJsonObject body) const;
    QCoro::Task<void> patchPage(QString structure, QString page, QJsonObject body) const;
    QCoro::Task<void> deletePage(QString structure, QString page) const;
    /// Archives the structure, or removes it for good.
    QCoro::Task<void> deleteStructure(QString structure, bool permanently = false) const;
    QCoro::Task<void> restoreStructure(QString structure) const;

    /// The complete body of a structure change, made from the structure's
    /// object as the server sent it (with the user's edits). Throws
    /// `json::DecodeError` when the object lacks "name", "pages" or
    /// "settings", or holds a page that is not an object: sending defaults in
    /// their place would wipe the server's pages and settings.
    static QJsonObject structureBody(const QJsonObject& raw);
    /// A text trimmed, and nothing when that leaves it empty; null and a
    /// missing value give nothing; other values stay.
    static std::optional<QJsonValue> nonEmpty(const std::optional<QJsonValue>& value);

    // --- Listings, slots and preferences (AdminAPIListings.cpp) ---

    /// A structure's listings for the days `from` up to `to`, for one page or
    /// with its open times. While the server can't be reached, every kept
    /// answer of the structure is merged for the range instead of failing.
    QCoro::Task<Listings> listings(QString structure, QString from, QString to, std::optional<QString> page) const;
    QCoro::Task<QList<Span>> pageSlots(
        QString structure, QString page, QString from, QString to, std::optional<Length> length) const;
    QCoro::Task<StructureSettings::CalendarIds> avoidOverlap() const;
    QCoro::Task<void> saveAvoidOverlap(StructureSettings::CalendarIds ids) const;
    QCoro::Task<std::optional<DisplayPrefs>> displayPrefs() const;
    QCoro::Task<void> saveDisplayPrefs(DisplayPrefs prefs) const;
    QCoro::Task<QString> workbenchScript() const;
    QCoro::Task<QByteArray> workbenchSnapshot(QString from, QString to) const;

    /// Merges kept listings answers for [from, to): listings and open spans
    /// each once (first copy wins); answers that don't decode are skipped.
    static Listings mergeListings(const QList<QByteArray>& answers, const QDateTime& from, const QDateTime& to);

    // --- Polls (AdminAPIPolls.cpp) ---

    /// A poll just made, and why its times could not be filled when that
    /// second step failed (the poll exists on the server either way).
    struct NewPoll {
        Poll poll;
        std::exception_ptr fillFailure;

        bool filled() const { return !fillFailure; }
    };

    QCoro::Task<QList<Poll>> polls() const;
    /// Makes a poll for a booking page, then (with `populate`) lets the
    /// server fill its times.
    QCoro::Task<NewPoll> newPoll(QString title, QString page, std::optional<Length> length = std::nullopt,
        bool populate = true, std::optional<Span> within = std::nullopt,
        std::optional<QList<QDateTime>> options = std::nullopt) const;
    QCoro::Task<Poll> newQuickPoll(QString title, QList<Span> times) const;
    QCoro::Task<Poll> changePollTimes(QString poll, QJsonObject body) const;
    QCoro::Task<Poll> savePoll(QString poll, QJsonObject body) const;
    QCoro::Task<Poll> finalizePoll(QString poll, QString option) const;
    QCoro::Task<void> closePoll(QString poll) const;
    QCoro::Task<void> reopenPoll(QString poll) const;
    QCoro::Task<void> deletePoll(QString poll) const;

    // --- Private links, bookable times, bookings (AdminAPIBookings.cpp) ---

    /// A guest of a booking: name and e-mail address.
    struct Attendee {
        QString name;
        QString email;
    };

    /// Makes a private link offering the page only within `within`; its
    /// address. Fails with `NetworkError::Code::BadURL`, sending nothing,
    /// when `within` is empty.
    QCoro::Task<QString> createPrivateLink(QString structure, QString page, Length length, QList<Span> within) const;
    QCoro::Task<QList<PrivateLink>> privateLinks() const;
    QCoro::Task<void> deletePrivateLink(QString token) const;
    /// A page's bookable times, from the public API.
    QCoro::Task<QList<Span>> bookableTimes(QString page, QString from, QString to, std::optional<Length> length) const;
    QCoro::Task<void> book(QString page, Length length, QDateTime start, std::optional<QDateTime> end, QString name,
        QString email, std::optional<QString> phone = std::nullopt, std::optional<QString> notes = std::nullopt,
        std::optional<QString> location = std::nullopt, QList<Attendee> attendees = {}) const;
    QCoro::Task<QList<Booking>> bookings(QString from, QString to) const;
    QCoro::Task<void> confirmBooking(QString booking) const;
    QCoro::Task<void> cancelBooking(QString booking) const;

    // --- The bookings manager (AdminAPIBookings.cpp) ---

    /// A page booking's detail: the booking, its history and the resource
    /// bookings it made (an absent list reads as empty).
    struct BookingDetail {
        Booking booking;
        QList<BookingHistoryEntry> history;
        QList<ResourceBooking> resourceBookings;

        static BookingDetail decode(const json::Value& value);
    };
    /// A resource booking's detail: the booking and its history.
    struct ResourceBookingDetail {
        ResourceBooking booking;
        QList<BookingHistoryEntry> history;

        static ResourceBookingDetail decode(const json::Value& value);
    };
    /// The answer to a lookup by reference: a page booking when "kind" is
    /// "page", a resource booking for any other kind.
    struct ReferenceAnswer {
        ManagedBooking booking;

        static ReferenceAnswer decode(const json::Value& value);
    };

    /// Page bookings matching the filter's days, text, page and status;
    /// without a page-booking status, confirmed and pending ones.
    QCoro::Task<QList<Booking>> findBookings(BookingFilter filter) const;
    /// Resource bookings matching the filter's days, text, resource and state.
    QCoro::Task<QList<ResourceBooking>> findResourceBookings(BookingFilter filter) const;
    QCoro::Task<BookingDetail> bookingDetail(QString booking) const;
    /// Empty notes are sent as null.
    QCoro::Task<void> setHostNotes(QString booking, QString notes) const;
    /// A blank reason is left out.
    QCoro::Task<void> cancelBooking(QString booking, bool notify, std::optional<QString> reason) const;
    QCoro::Task<void> deleteBooking(QString booking, bool notify) const;
    /// Moves a page booking to a new start; the server keeps its length.
    QCoro::Task<void> rescheduleBooking(QString booking, QDateTime to) const;
    QCoro::Task<ResourceBookingDetail> resourceBookingDetail(QString booking, QString resource) const;
    QCoro::Task<void> cancelResourceBooking(
        QString booking, QString resource, bool notify, std::optional<QString> reason) const;
    /// The booking with a typed reference, cleaned to upper-case letters and
    /// digits; none when the server knows no booking by it.
    QCoro::Task<std::optional<ManagedBooking>> booking(QString reference) const;
    /// A typed reference as the server keys it: upper case, letters and digits only.
    static QString normalisedReference(const QString& reference);

    // --- Account, calendars and integrations (AdminAPIAccount.cpp) ---

    /// The server's Zoom connection.
    struct ZoomStatus {
        bool configured = false;
        bool connected = false;
        std::optional<QString> email;

        static ZoomStatus decode(const json::Value& value);

        friend bool operator==(const ZoomStatus&, const ZoomStatus&) = default;
    };
    /// Each structure's object as the server sent it, by id.
    using RawStructures = QMap<QString, QJsonObject>;
    struct OverviewWithRaw {
        Overview overview;
        RawStructures raw;
    };

    QCoro::Task<Overview> overview() const;
    QCoro::Task<OverviewWithRaw> overviewWithRaw() const;
    QCoro::Task<QList<CalendarInfo>> calendars() const;
    QCoro::Task<QList<CalendarInfo>> changeCalendar(
        QString calendarId, std::optional<QString> name, std::optional<QString> color) const;
    QCoro::Task<GoogleStatus> googleStatus() const;
    QCoro::Task<void> saveGoogleSettings(QJsonObject settings) const;
    QCoro::Task<void> setDisabledCalendars(QStringList ids) const;
    QCoro::Task<GoogleStatus> createGoogleCalendars() const;
    /// The page that connects a Google account; `APIError::notOrvanta` when
    /// the answer holds no address.
    QCoro::Task<QUrl> googleConnectURL() const;
    QCoro::Task<ICloudStatus> icloudStatus() const;
    QCoro::Task<ICloudStatus> connectICloud(QString username, QString password) const;
    QCoro::Task<ICloudStatus> disconnectICloud() const;
    QCoro::Task<ZoomStatus> zoomStatus() const;
    /// The page that connects a Zoom account; nothing when the answer holds
    /// no address.
    QCoro::Task<std::optional<QUrl>> zoomConnect() const;
    QCoro::Task<QList<AccessEmail>> access() const;
    QCoro::Task<void> setAccessEmails(QStringList emails) const;
    QCoro::Task<void> signOutEveryone() const;
    QCoro::Task<SystemInfo> system() const;
    QCoro::Task<void> checkForUpdate() const;
    QCoro::Task<void> installUpdate() const;
    QCoro::Task<void> saveBrand(QString name, QString email, QString phone) const;
    QCoro::Task<bool> isInstanceAdmin() const;
    QCoro::Task<QList<InviteCode>> inviteCodes() const;
    QCoro::Task<InviteCode> createInviteCode(std::optional<QString> note) const;
    QCoro::Task<void> revokeInviteCode(QString code) const;
    /// The address to hand out for an invitation.
    QString inviteLink(const InviteCode& invite) const;

    // --- Calendar files, invitations and subscriptions (AdminAPIImport.cpp) ---

    /// The reply to an invitation's organiser that the server hands back.
    struct InvitationReply {
        QString to; ///< the organiser's address
        QString ics; ///< the reply's calendar text

        static InvitationReply decode(const json::Value& value);
    };
    /// What answering an invitation gives: the answer the server recorded,
    /// and the reply to mail when there is one.
    struct InvitationAnswer {
        QString answered;
        std::optional<InvitationReply> reply;

        static InvitationAnswer decode(const json::Value& value);
    };

    /// The server's reading of a calendar file's whole text.
    QCoro::Task<IcsPreview> readIcs(QString ics) const;
    /// Imports a calendar file's whole text into a calendar.
    QCoro::Task<ImportResult> importIcs(QString ics, QString calendarId) const;
    /// Answers an invitation ("accepted", "tentative", "declined"); the
    /// calendar goes along only when one is given.
    QCoro::Task<InvitationAnswer> answerInvite(
        QString ics, QString response, std::optional<QString> calendarId = std::nullopt) const;
    QCoro::Task<QList<CalendarSubscription>> subscriptions() const;
    QCoro::Task<void> subscribe(QString url, QString calendarId) const;
    QCoro::Task<void> moveSubscription(QString id, QString calendarId) const;
    QCoro::Task<void> refreshSubscription(QString id) const;
    QCoro::Task<void> unsubscribe(QString id) const;

    // --- Workspaces, resources, bookings, membership (AdminAPIWorkspaces.cpp) ---
    //
    // Every id goes into its path as one segment. Writes without a body send
    // "{}"; arguments left out are left out of the body.

    /// The signed-in user's workspaces with their resources.
    QCoro::Task<QList<Workspace>> workspaces() const;
    /// With `makeCalendars` the server makes both calendars and no ids are
    /// sent; without, both ids are sent, an absent one as null.
    QCoro::Task<Workspace> createWorkspace(QString name, std::optional<QString> address, std::optional<QString> color,
        bool makeCalendars, std::optional<QString> availabilityCalendarId,
        std::optional<QString> bookingsCalendarId) const;
    QCoro::Task<void> patchWorkspace(QString id, QJsonObject changes) const;
    /// With `calendars` the server deletes the workspace's calendars too.
    QCoro::Task<void> deleteWorkspace(QString id, bool calendars) const;
    QCoro::Task<Resource> createResource(
        QString workspaceId, QString name, std::optional<QString> eventName, std::optional<QString> color) const;
    QCoro::Task<Resource> patchResource(QString id, QJsonObject changes) const;
    QCoro::Task<void> deleteResource(QString id) const;
    /// Turns the sharing code on or changes the role it grants; `regenerate`
    /// replaces the code.
    QCoro::Task<Resource> setShareCode(QString resource, MemberRole role, bool regenerate = false) const;
    QCoro::Task<Resource> removeShareCode(QString resource) const;

    /// The whole answer is the record; `from` and `to` are day keys, passed on unchanged.
    QCoro::Task<ResourceAvailability> resourceAvailability(QString id, QString from, QString to) const;
    QCoro::Task<QList<ResourceBooking>> resourceBookings(QString id, QString from, QString to) const;
    /// Instants go out in UTC with whole seconds.
    QCoro::Task<ResourceBooking> bookResource(QString id, QDateTime start, QDateTime end, std::optional<QString> who,
        std::optional<BookingState> state, std::optional<QString> notes) const;
    /// Booking `id` of resource `resource`: the path names the resource first.
    QCoro::Task<ResourceBooking> patchResourceBooking(QString id, QString resource, QJsonObject changes) const;
    QCoro::Task<void> deleteResourceBooking(QString id, QString resource) const;

    /// The members of a workspace, or of one of its resources, and the open
    /// invites of the same scope. Both lists are asked for at once; the call
    /// fails with the members' failure, and a failed invite list counts as none.
    QCoro::Task<Membership> membership(QString workspace, std::optional<QString> resource) const;
    /// Without an address the invite is a link invitation.
    QCoro::Task<Invite> invite(
        QString workspace, std::optional<QString> resource, std::optional<QString> email, MemberRole role) const;
    QCoro::Task<Member> addMember(
        QString workspace, std::optional<QString> resource, QString login, MemberRole role) const;
    /// What joining answered: the workspace's name, and whether the account was a member already.
    struct Joined {
        QString name;
        bool alreadyMember = false;
    };
    QCoro::Task<Joined> join(QString invite) const;
    QCoro::Task<void> cancelInvite(QString id) const;
    QCoro::Task<void> setRole(MemberRole role, QString member) const;
    /// The member's whole new set, in the order given.
    QCoro::Task<void> setPermissions(QList<MemberPermission> permissions, QString member) const;
    QCoro::Task<void> removeMember(QString id) const;

    // --- People and groups (AdminAPIPeople.cpp) ---
    //
    // User ids go into paths in decimal, group ids and tokens as one segment.
    // Every write carries a JSON object body, "{}" when it has nothing to say.

    /// Free time per user id; a user listed with null has no list (not an empty one).
    using PeopleSpans = QHash<qint64, std::optional<QList<Span>>>;

    QCoro::Task<PeopleList> people() const;
    /// Asks a user, by user name or e-mail, to connect.
    QCoro::Task<Person> requestPerson(QString login) const;
    QCoro::Task<void> acceptPerson(qint64 userId) const;
    /// Declines a request to the user, or withdraws the user's own.
    QCoro::Task<void> declinePerson(qint64 userId) const;
    QCoro::Task<void> removePerson(qint64 userId) const;
    /// "share" holds exactly the flags given; "tags" goes only when given.
    QCoro::Task<void> patchPerson(
        qint64 userId, std::optional<QMap<QString, bool>> share, std::optional<QStringList> tags) const;
    QCoro::Task<PeopleSharing> peopleSharing() const;
    /// Sends the whole record; the answer is the server's record.
    QCoro::Task<PeopleSharing> putPeopleSharing(PeopleSharing sharing) const;
    /// For `both`, one request per kind, started together, each person's
    /// spans merged; one kind's spans come back as the server listed them.
    QCoro::Task<PeopleSpans> peopleAvailability(QList<qint64> ids, PeopleKind kind, QDateTime from, QDateTime to) const;
    QCoro::Task<PeopleGroup> createGroup(QString name, PeopleGroup::Shares shares) const;
    QCoro::Task<void> renameGroup(QString groupId, QString name) const;
    QCoro::Task<void> addGroupMember(QString groupId, qint64 userId) const;
    QCoro::Task<void> removeGroupMember(QString groupId, qint64 userId) const;
    /// A new invitation link of the group.
    QCoro::Task<QString> groupInvite(QString groupId) const;
    /// The group an invitation token names, and whether the user is in it already.
    struct GroupPreview {
        PeopleGroupPreview group;
        bool alreadyMember = false;
    };
    QCoro::Task<GroupPreview> groupInvitePreview(QString token) const;
    /// The joined group's name, and whether the user was in it already.
    struct GroupJoined {
        QString name;
        bool alreadyMember = false;
    };
    QCoro::Task<GroupJoined> joinGroup(QString token) const;
    /// The "people" object of a free-time answer: keys read as decimal user
    /// ids ("007" is 7), other keys skipped.
    static PeopleSpans peopleSpans(const QByteArray& answer);
    /// Two kinds' answers as one: per person the spans of both merged.
    static PeopleSpans mergedSpans(const PeopleSpans& work, const PeopleSpans& nonWork);

    // --- In-app notifications (AdminAPINotifications.cpp) ---

    /// The notification list answer.
    struct NotificationList {
        QList<AppNotification> notifications;
        /// The server's count of unread notifications.
        qint64 unread = 0;
        /// Read and not acted on.
        std::optional<bool> refreshed;
        std::optional<QDateTime> refreshedAt;

        static NotificationList decode(const json::Value& value);

        friend bool operator==(const NotificationList&, const NotificationList&) = default;
    };

    /// GET "notifications": "refresh", "limit", "before" (ISO in UTC, whole
    /// seconds) and "unread" only when asked; no query at all by default.
    QCoro::Task<NotificationList> notifications(
        std::optional<int> limit, std::optional<QDateTime> before, bool unreadOnly = false, bool refresh = false) const;
    QCoro::Task<void> markNotificationRead(QString id) const;
    QCoro::Task<void> markNotificationUnread(QString id) const;
    /// Marks the listed notifications read ({"ids": [...]}, an empty list
    /// included), or every one ("{}") when there is no list.
    QCoro::Task<void> markNotificationsRead(std::optional<QStringList> ids) const;
    QCoro::Task<void> deleteNotification(QString id) const;
    /// Sends the server call that carries out `answer`; false, sending
    /// nothing, when the notification's kind and ids give none.
    QCoro::Task<bool> answer(AppNotification notification, NotificationAnswer answer) const;
    /// Whether `answer` to `notification` has a server call to send.
    static bool answerable(const AppNotification& notification, NotificationAnswer answer);

    // --- Sign-in at the server's root (AdminAPISignIn.cpp) ---

    /// The account a Google sign-up would make.
    struct GoogleSignup {
        QString email;
        std::optional<QString> name;
        QString username;
    };

    /// Signs in; the session key.
    static QCoro::Task<QString> logIn(QUrl at, QString login, QString password);
    static QCoro::Task<void> signUp(QUrl at, QString invite, QString username, QString email, QString password);
    /// Confirms an e-mail address with the mailed code; the session key.
    static QCoro::Task<QString> verify(QUrl at, QString login, QString code);
    static QCoro::Task<void> resendVerification(QUrl at, QString login);
    /// Whether the server offers Google sign-in; nothing when it doesn't say.
    /// Never fails.
    static QCoro::Task<std::optional<bool>> googleSignIn(QUrl at);
    static QCoro::Task<GoogleSignup> googleSignup(QUrl at, QString token);
    /// Finishes a Google sign-up with a chosen user name; the session key.
    static QCoro::Task<QString> finishGoogleSignup(QUrl at, QString token, QString username);
    /// Ends this value's browser session on the server. Never fails.
    QCoro::Task<void> endSession() const;

    /// Refuses an address that a key or password must not be sent to: plain
    /// http to another computer, no host, another scheme.
    static void requireSafeTarget(const QUrl& target);
    /// The message of the server's error body {"error": {"message": text}},
    /// read plainly; none for any other body.
    static std::optional<QString> errorMessage(const QByteArray& body);

private:
    static QCoro::Task<QJsonObject> auth(QUrl at, QString path, QJsonObject body);

    /// Whether a 2xx answer to a cacheable request may replace the kept copy.
    using KeepIf = std::function<bool(const QByteArray&)>;
    /// The rule of `request`: the answer reads as JSON (every cacheable
    /// answer is JSON), so a cut-off or garbled answer never replaces a good
    /// copy.
    static bool readsAsJson(const QByteArray& bytes);

    static QCoro::Task<QByteArray> perform(AdminAPI api, QString method, QString path, Query query,
        std::optional<QByteArray> body, bool admin, KeepIf keepIf);
    static QCoro::Task<void> sendVoid(AdminAPI api, QString method, QString path, QJsonObject body, Query query);

    /// A read's decoded answer with the bytes it was decoded from.
    template <typename T> struct Read {
        T value;
        QByteArray bytes;
    };

    template <typename T> static QCoro::Task<T> getAs(AdminAPI api, QString path, Query query)
    {
        QCoro::Task<Read<T>> reading = readAs<T>(api, path, query);
        Read<T> read = co_await std::move(reading);
        co_return std::move(read.value);
    }

    template <typename T> static QCoro::Task<Read<T>> readAs(AdminAPI api, QString path, Query query)
    {
        // The answer is kept only once it decodes as `T`; decoded once.
        std::optional<T> decoded;
        std::exception_ptr failure;
        const KeepIf decodes = [&decoded, &failure](const QByteArray& bytes) {
            try {
                decoded.emplace(decode<T>(bytes));
                return true;
            } catch (...) {
                failure = std::current_exception();
                return false;
            }
        };
        const QString get = QStringLiteral("GET");
        QCoro::Task<QByteArray> reading = perform(api, get, path, query, std::nullopt, true, decodes);
        QByteArray bytes = co_await std::move(reading);
        if (decoded)
            co_return Read<T> { std::move(*decoded), std::move(bytes) };
        if (failure)
            std::rethrow_exception(failure);
        // Not cacheable, or read from the kept copy.
        T value = decode<T>(bytes);
        co_return Read<T> { std::move(value), std::move(bytes) };
    }

    template <typename T>
    static QCoro::Task<T> sendAs(AdminAPI api, QString method, QString path, QJsonObject body, Query query)
    {
        QCoro::Task<QByteArray> sending = api.request(method, path, query, bodyBytes(body), true);
        const QByteArray bytes = co_await std::move(sending);
        co_return decode<T>(bytes.isEmpty() ? QByteArrayLiteral("{}") : bytes);
    }
};
