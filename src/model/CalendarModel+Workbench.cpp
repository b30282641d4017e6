// CalendarModel: previews drawn by the server's availability script before
// the server has seen a change. One workbench per server (`WorkbenchHolder`),
// fed with the snapshot of the visible days; edited structure bodies and
// drags on the calendar become its requests, and its answers reach the
// calendar only through `showDrawing`. Failures are silent: the calendar
// then shows what the server last sent.
#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"

#include "base/Clock.h"
#include "net/AdminAPI.h"

#include <QPointer>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

/// A snapshot asked for this recently is not asked for again.
constexpr qint64 benchSnapshotFreshMs = 60'000;

/// The script is downloaded code: it is taken only from a server reached
/// over https, or over plain http on this computer.
bool benchScriptAllowed(const QUrl& origin)
{
    // Any other scheme, and plain http to another host, gives false; `refreshWorkbench` then marks
    // the workbench unavailable and downloads nothing.
    const QString scheme = origin.scheme().toLower();
    return scheme == u"https"_s || (scheme == u"http"_s && AdminAPI::isLoopback(origin.host()));
}

bool benchTimedOut(const Workbench::Failure& failure)
{
    // A timeout is told from other failures by its message alone, so the thrower has to use this
    // same constant.
    return failure.message == Workbench::tookTooLong;
}

} // namespace

qint64 CalendarModel::benchMilliseconds(double milliseconds)
{
    // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5 becomes
    // -3.
    return std::llround(milliseconds);
}

bool CalendarModel::benchReady() const
{
    return m_bench.ready();
}

// Called from requests that may end late. The bench that timed out is compared with the one now
// held, so a late timeout of a replaced bench leaves its successor alone.
void CalendarModel::dropTimedOutBench(const std::shared_ptr<Workbench>& bench)
{
    // A script that overran its time is not run again on this server.
    if (m_bench.bench != bench)
        return;
    // The mark outlives the bench: `refreshWorkbench` returns early on it until the origin
    // changes, so the script is not downloaded and built again.
    m_bench.unavailable = true;
    m_bench.setBench(nullptr);
    m_bench.setSnapshotKey(std::nullopt);
}

QCoro::Task<void> CalendarModel::refreshWorkbench(QString from, QString to)
{
    QPointer<CalendarModel> self(this);
    if (!m_connection)
        co_return;
    const ServerScope begun = scope();
    const QUrl origin = begun.connection()->origin;
    const AdminAPI api = begun.api();
    // Asked after each await on the server or the build, before the result is used: the connection
    // must not have ended, and the holder must still be set to this origin.
    const auto still = [&] { return !begun.ended() && self->m_bench.origin == origin; };

    // Another server starts afresh. Without clearing the mark here, a timeout on one server would
    // also bar the workbench of the next.
    if (m_bench.origin != origin) {
        m_bench.origin = origin;
        m_bench.setBench(nullptr);
        m_bench.unavailable = false;
        m_bench.setSnapshotKey(std::nullopt);
    }
    if (m_bench.unavailable)
        co_return;

    if (!m_bench.bench) {
        if (m_bench.building && m_bench.buildingFor == origin) {
            // Another refresh is building this server's workbench: one build per server.
            QFuture<void> under = *m_bench.building;
            // The future was copied out of the holder because the builder resets `building` before
            // it finishes the promise, while this coroutine still waits.
            co_await under;
            // The future carries no result and finishes after a failed build too, so only the held
            // bench tells whether there is one to use.
            if (!still() || !self->m_bench.bench)
                co_return;
        } else {
            if (!benchScriptAllowed(origin)) {
                m_bench.unavailable = true;
                co_return;
            }
            QPromise<void> built;
            built.start();
            m_bench.building = built.future();
            m_bench.buildingFor = origin;
            std::shared_ptr<Workbench> made;
            try {
                const QString script = co_await api.workbenchScript();
                // A script that arrives after the connection or origin changed is not built.
                if (still())
                    made = co_await Workbench::make(script);
            } catch (const ScopeEnded&) {
                throw;
            } catch (...) {
                // A failed download and a failed build both leave `made` empty, which marks this
                // origin unavailable below instead of trying again at the next refresh.
                made = nullptr;
            }
            // A build for another origin may have taken the slot during the awaits; its future
            // must stay for those who wait on it.
            if (self && self->m_bench.buildingFor == origin)
                self->m_bench.building.reset();
            built.finish();
            if (!still())
                co_return;
            if (!made) {
                m_bench.unavailable = true;
                co_return;
            }
            m_bench.setBench(made);
        }
    }

    const QString key = origin.toString() + u'|' + from + u'|' + to;
    const QDateTime now = Clock::shared().now();
    // A time later than now, as after the clock was set back, counts as fresh. Otherwise an age of
    // exactly 60000 ms is still fresh and 60001 ms is not.
    const bool fresh = m_bench.snapshotAt.isValid()
        && (m_bench.snapshotAt > now || m_bench.snapshotAt.msecsTo(now) <= benchSnapshotFreshMs);
    if (m_bench.snapshotKey == key && fresh)
        co_return;
    // Noted before the fetch, so a second refresh of the same days within
    // the minute does nothing, even while this one still waits.
    m_bench.snapshotAt = now;
    m_bench.setSnapshotKey(key);
    // Held across the fetch so that a bench put in its place meanwhile is noticed, and the
    // snapshot is not opened in the wrong one.
    const std::shared_ptr<Workbench> bench = m_bench.bench;

    QByteArray snapshot;
    try {
        snapshot = co_await api.workbenchSnapshot(from, to);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        // Clearing the key lets the next refresh try again without waiting out the minute. It is
        // cleared only if still this call's own, since a refresh for other days may have noted its
        // key during the fetch.
        if (still() && self->m_bench.snapshotKey == key)
            self->m_bench.setSnapshotKey(std::nullopt);
        co_return;
    }
    if (!still() || m_bench.bench != bench)
        co_return;
    try {
        co_await bench->open(snapshot);
    } catch (const Workbench::Failure& failure) {
        if (!self)
            co_return;
        // A timeout gives up the bench for this server. Any other failure only forgets the
        // snapshot, and the bench stays for another try.
        if (benchTimedOut(failure))
            self->dropTimedOutBench(bench);
        else if (self->m_bench.bench == bench && self->m_bench.snapshotKey == key)
            self->m_bench.setSnapshotKey(std::nullopt);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        if (self && self->m_bench.bench == bench && self->m_bench.snapshotKey == key)
            self->m_bench.setSnapshotKey(std::nullopt);
    }
}

void CalendarModel::drawLocally(const QString& id, const QJsonObject& body, const QString& from, const QString& to)
{
    // The holder gets the edited body before the checks below, so it has it even when nothing can
    // be drawn yet.
    m_bench.drawLocally(WorkbenchHolder::Drawing { id, body, from, to });
    if (!m_bench.ready())
        return;
    const bool layered
        = std::any_of(m_layers.begin(), m_layers.end(), [&](const StructureLayer& layer) { return layer.id() == id; });
    if (!layered)
        return;
    // Raised before the request goes out, so answers to earlier ones no longer match. With two
    // quick edits numbered 4 and 5, the answer to 4 is dropped even if it comes last. Live drag
    // answers compare the same number and are outdated by an edit too.
    const int version = ++m_bench.version;
    // A page is asked for only when this structure is the one open in the editor.
    const std::optional<QString> pageId = m_edit && m_edit->structureId == id ? m_edit->pageId : std::nullopt;
    drawLocalView(m_bench.bench, id, body, from, to, pageId, version);
}

QCoro::Task<void> CalendarModel::drawLocalView(std::shared_ptr<Workbench> bench, QString id, QJsonObject body,
    QString from, QString to, std::optional<QString> pageId, int version)
{
    QPointer<CalendarModel> self(this);
    Workbench::View view;
    try {
        view = co_await bench->view(id, body, from, to, pageId);
    } catch (const Workbench::Failure& failure) {
        if (self && benchTimedOut(failure))
            self->dropTimedOutBench(bench);
        co_return;
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        co_return;
    }
    // The answer is drawn only if the model lives, the script reported no problem, no newer edit
    // was made and the bench is still the one asked.
    if (!self || view.problem || self->m_bench.version != version || self->m_bench.bench != bench)
        co_return;
    // Missing open spans are passed as an empty list, while slots are passed on only if a page was
    // asked for.
    self->showDrawing(id, view.listings, view.open.value_or(QList<Span>()), pageId ? view.slots : std::nullopt);
}

void CalendarModel::preview(const std::optional<WorkbenchHolder::LiveDrag>& drag)
{
    m_bench.preview(drag);
    if (!m_bench.ready())
        return;
    // The end of a drag gives an empty list, which is still drawn, so the calendar is computed
    // again without the dragged change.
    QList<QJsonObject> changes = drag ? workbenchChanges(*drag) : QList<QJsonObject>();
    // One live request runs at a time. If sets A, B and C come while A is out, C overwrites B and
    // is sent when A ends; B is never drawn.
    if (m_bench.drawing) {
        // Only the latest waiting set is drawn.
        m_bench.next = std::move(changes);
        return;
    }
    drawLive(changes);
}

QList<QJsonObject> CalendarModel::workbenchChanges(const WorkbenchHolder::LiveDrag& drag) const
{
    const CalendarsSection::AvailabilityIds ids = calendars().availabilityIds();
    const auto ms = [](const QDateTime& date) { return benchMilliseconds(double(date.toMSecsSinceEpoch())); };
    const QJsonValue start(ms(drag.start));
    const QJsonValue end(ms(drag.end));

    if (drag.kind == WorkbenchHolder::LiveDrag::Kind::Draw) {
        // The structure a new span would belong to: the one open in the structure editor, else the
        // draft, else the active one.
        std::optional<Structure> target;
        if (m_edit && m_edit->view == EditView::Structure)
            target = editStructure();
        else
            target = structure(m_draftStructure ? m_draftStructure : m_activeStructure);
        if (!target) {
            // Without a structure the span is treated as busy time on the default calendar. If
            // that is one of the availability calendars, no change is sent.
            const std::optional<QString> calendar = calendars().defaultCalendar();
            if (!calendar || calendar == ids.autoId || calendar == ids.manualId)
                return {};
            return { QJsonObject {
                { u"kind"_s, u"busy"_s }, { u"calendarId"_s, *calendar }, { u"start"_s, start }, { u"end"_s, end } } };
        }
        // Manual mode prefers the manual calendar and falls back to the automatic one; other modes
        // use only the automatic one. In manual mode with just `autoId` set, the result is
        // `autoId`.
        const std::optional<QString> calendar
            = target->mode == u"manual"_s ? (ids.manualId ? ids.manualId : ids.autoId) : ids.autoId;
        if (!calendar)
            return {};
        QJsonObject record { { u"kind"_s, u"listing"_s }, { u"title"_s, target->eventName }, { u"start"_s, start },
            { u"end"_s, end } };
        // The calendar is named only if a manual one exists; without it the record carries no
        // `calendarId`.
        if (ids.manualId)
            record.insert(u"calendarId"_s, calendar == ids.manualId ? u"manual"_s : u"auto"_s);
        return { record };
    }

    if (!drag.ref)
        return {};
    const EventRef& ref = *drag.ref;
    if ((ids.autoId && ref.calendarId == *ids.autoId) || (ids.manualId && ref.calendarId == *ids.manualId)) {
        // Listings on the manual calendar have the calendar in their id, those on the automatic
        // one do not: event 7 on manual calendar m becomes "m/7", on the automatic calendar just
        // "7".
        const QString id
            = ids.manualId && ref.calendarId == *ids.manualId ? ref.calendarId + u'/' + ref.eventId : ref.eventId;
        return { QJsonObject {
            { u"kind"_s, u"listing"_s }, { u"id"_s, id }, { u"start"_s, start }, { u"end"_s, end } } };
    }
    return { QJsonObject { { u"kind"_s, u"busy"_s }, { u"id"_s, ref.eventId }, { u"calendarId"_s, ref.calendarId },
        { u"start"_s, start }, { u"end"_s, end } } };
}

void CalendarModel::drawLive(const QList<QJsonObject>& changes)
{
    if (!m_bench.bench)
        return;
    const std::optional<std::pair<QString, QString>> range = viewRange();
    if (!range)
        return;
    // With an editor open only its structure is drawn live, otherwise the structure of each layer.
    QStringList ids;
    if (m_edit)
        ids.append(m_edit->structureId);
    else
        for (const StructureLayer& layer : std::as_const(m_layers))
            ids.append(layer.id());
    QList<Workbench::Entry> entries;
    for (const QString& id : std::as_const(ids)) {
        const auto raw = m_rawStructures.constFind(id);
        if (raw == m_rawStructures.constEnd())
            continue;
        const std::optional<QString> pageId = m_edit && m_edit->structureId == id ? m_edit->pageId : std::nullopt;
        // A structure whose stored record makes no body is left as the server drew it.
        try {
            entries.append(Workbench::Entry { id, AdminAPI::structureBody(*raw), pageId });
        } catch (const json::DecodeError&) {
        }
    }
    // This return must come before `drawing` is set: only `drawLiveViews` clears the flag, and
    // later previews would otherwise wait for good.
    if (entries.isEmpty())
        return;
    m_bench.drawing = true;
    // The version is passed on without being raised, so live requests do not outdate each other or
    // a running `drawLocally` request.
    drawLiveViews(m_bench.bench, entries, range->first, range->second, changes, m_bench.version);
}

QCoro::Task<void> CalendarModel::drawLiveViews(std::shared_ptr<Workbench> bench, QList<Workbench::Entry> entries,
    QString from, QString to, QList<QJsonObject> changes, int version)
{
    QPointer<CalendarModel> self(this);
    std::optional<QList<Workbench::View>> views;
    try {
        views = co_await bench->views(entries, from, to, changes);
    } catch (const Workbench::Failure& failure) {
        // No return here, unlike in `drawLocalView`: the code after the handlers has to clear
        // `drawing` and send the waiting set.
        if (self && benchTimedOut(failure))
            self->dropTimedOutBench(bench);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
    }
    if (!self)
        co_return;
    if (views && self->m_bench.version == version && self->m_bench.bench == bench) {
        const std::optional<QString> listed = self->m_draftStructure ? self->m_draftStructure : self->m_activeStructure;
        // Views are matched to entries by position, up to the shorter list: three entries and two
        // views draw the first two.
        const qsizetype count = std::min(entries.size(), views->size());
        for (qsizetype i = 0; i < count; ++i) {
            const Workbench::View& view = views->at(i);
            const Workbench::Entry& entry = entries.at(i);
            if (view.problem)
                continue;
            // Listings are handed over only for the draft, or without a draft the active
            // structure; other entries get just their open spans and slots.
            self->showDrawing(entry.id, entry.id == listed ? view.listings : std::nullopt,
                view.open.value_or(QList<Span>()), entry.pageId ? view.slots : std::nullopt);
        }
    }
    // Whatever the outcome, the next waiting set goes out.
    self->m_bench.drawing = false;
    if (self->m_bench.next) {
        // Taken out and cleared before `drawLive`, which may start a new request; a set left in
        // place would be drawn again when that one ends.
        const QList<QJsonObject> next = *self->m_bench.next;
        self->m_bench.next.reset();
        self->drawLive(next);
    }
}
