// WorkbenchSection: previews drawn by the server's availability script before
// the server has seen a change. One workbench per server scope, that is per
// server and account (`WorkbenchHolder`),
// fed with the snapshot of the visible days; edited structure bodies and
// drags on the calendar become its requests, and its answers reach the
// calendar only through `showDrawing`. Failures are silent: the calendar
// then shows what the server last sent.
#include "model/overlay/WorkbenchSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/grid/EditStateSection.h"
#include "model/structures/StructuresSection.h"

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
    const QString scheme = origin.scheme().toLower();
    return scheme == u"https"_s || (scheme == u"http"_s && AdminAPI::isLoopback(origin.host()));
}

/// Whether the script's failure was that it overran its time.
bool benchTimedOut(const std::exception_ptr& failure)
{
    return thrownAs<Workbench::Failure>(failure, [](const Workbench::Failure& error) {
        return error.message == Workbench::tookTooLong;
    }).value_or(false);
}

} // namespace

WorkbenchSection::WorkbenchSection(
    CalendarModel& core, CalendarsSection& calendars, StructuresSection& structures, EditStateSection& editState)
    : ModelSection(core)
    , m_calendars(calendars)
    , m_structures(structures)
    , m_editState(editState)
{
    onChanged = [this] { mark(ModelField::Workbench); };
}

qint64 WorkbenchSection::benchMilliseconds(double milliseconds)
{
    return std::llround(milliseconds);
}

bool WorkbenchSection::benchReady() const
{
    return this->ready();
}

void WorkbenchSection::dropTimedOutBench(const std::shared_ptr<Workbench>& bench)
{
    // A script that overran its time is not run again in this scope.
    if (this->bench != bench)
        return;
    this->unavailable = true;
    this->setBench(nullptr);
    this->setSnapshotKey(std::nullopt);
}

QCoro::Task<void> WorkbenchSection::refreshWorkbench(QString from, QString to)
{
    QPointer<CalendarModel> self(&core());
    if (!core().connection())
        co_return;
    const ServerScope begun = core().scope();
    const QUrl origin = begun.connection()->origin;
    const AdminAPI api = begun.api();
    const auto still = [&] { return !begun.ended() && this->scope == begun; };

    this->follow(begun);
    if (this->unavailable)
        co_return;

    if (!this->bench) {
        if (this->building && this->buildingFor == begun) {
            // Another refresh is building this scope's workbench: one build per scope.
            QFuture<void> under = *this->building;
            co_await under;
            if (!still() || !this->bench)
                co_return;
        } else {
            if (!benchScriptAllowed(origin)) {
                this->unavailable = true;
                co_return;
            }
            QPromise<void> built;
            built.start();
            this->building = built.future();
            this->buildingFor = begun;
            std::shared_ptr<Workbench> made;
            QCoro::Task<std::optional<QString>> fetching = orNone(api.workbenchScript());
            const std::optional<QString> script = co_await std::move(fetching);
            if (script && still()) {
                QCoro::Task<std::optional<std::shared_ptr<Workbench>>> making = orNone(Workbench::make(*script));
                made = (co_await std::move(making)).value_or(nullptr);
            }
            if (self && this->buildingFor == begun)
                this->building.reset();
            built.finish();
            if (!still())
                co_return;
            if (!made) {
                this->unavailable = true;
                co_return;
            }
            this->setBench(made);
        }
    }

    const QString key = origin.toString() + u'|' + from + u'|' + to;
    const QDateTime now = Clock::shared().now();
    const bool fresh = this->snapshotAt.isValid()
        && (this->snapshotAt > now || this->snapshotAt.msecsTo(now) <= benchSnapshotFreshMs);
    if (this->snapshotKey == key && fresh)
        co_return;
    // Noted before the fetch, so a second refresh of the same days within
    // the minute does nothing, even while this one still waits.
    this->snapshotAt = now;
    this->setSnapshotKey(key);
    const std::shared_ptr<Workbench> bench = this->bench;

    QCoro::Task<QByteArray> call = api.workbenchSnapshot(from, to);
    QCoro::Task<Tried<QByteArray>> attempt = tried(begun, std::move(call));
    const Tried<QByteArray> snapshot = co_await std::move(attempt);
    if (!snapshot) {
        if (still() && this->snapshotKey == key)
            this->setSnapshotKey(std::nullopt);
        co_return;
    }
    if (!still() || this->bench != bench)
        co_return;
    QCoro::Task<Tried<void>> opening = tried(bench->open(*snapshot));
    const Tried<void> opened = co_await std::move(opening);
    if (opened || !self)
        co_return;
    if (benchTimedOut(opened.cause()))
        dropTimedOutBench(bench);
    else if (this->bench == bench && this->snapshotKey == key)
        this->setSnapshotKey(std::nullopt);
}

void WorkbenchSection::drawLocally(const QString& id, const QJsonObject& body, const QString& from, const QString& to)
{
    noteDrawing(WorkbenchHolder::Drawing { id, body, from, to });
    if (!this->ready())
        return;
    const QList<StructureLayer> layers = core().layers();
    const bool layered
        = std::any_of(layers.begin(), layers.end(), [&](const StructureLayer& layer) { return layer.id() == id; });
    if (!layered)
        return;
    const int version = ++this->version;
    const std::optional<EditState> edit = m_editState.edit();
    const std::optional<QString> pageId = edit && edit->structureId == id ? edit->pageId : std::nullopt;
    drawLocalView(this->bench, id, body, from, to, pageId, version);
}

QCoro::Task<void> WorkbenchSection::drawLocalView(std::shared_ptr<Workbench> bench, QString id, QJsonObject body,
    QString from, QString to, std::optional<QString> pageId, int version)
{
    QPointer<CalendarModel> self(&core());
    QCoro::Task<Tried<Workbench::View>> drawing = tried(bench->view(id, body, from, to, pageId));
    const Tried<Workbench::View> drawn = co_await std::move(drawing);
    if (!drawn) {
        if (self && benchTimedOut(drawn.cause()))
            dropTimedOutBench(bench);
        co_return;
    }
    const Workbench::View& view = *drawn;
    if (!self || view.problem || this->version != version || this->bench != bench)
        co_return;
    self->structures().showDrawing(
        id, view.listings, view.open.value_or(QList<Span>()), pageId ? view.slots : std::nullopt);
}

void WorkbenchSection::preview(const std::optional<WorkbenchHolder::LiveDrag>& drag)
{
    notePreview(drag);
    if (!this->ready())
        return;
    QList<QJsonObject> changes = drag ? workbenchChanges(*drag) : QList<QJsonObject>();
    if (this->drawing) {
        // Only the latest waiting set is drawn.
        this->next = std::move(changes);
        return;
    }
    drawLive(changes);
}

QList<QJsonObject> WorkbenchSection::workbenchChanges(const WorkbenchHolder::LiveDrag& drag) const
{
    const std::optional<EditState> edit = m_editState.edit();
    const CalendarsSection::AvailabilityIds ids = m_calendars.availabilityIds();
    const auto ms = [](const QDateTime& date) { return benchMilliseconds(double(date.toMSecsSinceEpoch())); };
    const QJsonValue start(ms(drag.start));
    const QJsonValue end(ms(drag.end));

    if (drag.kind == WorkbenchHolder::LiveDrag::Kind::Draw) {
        std::optional<Structure> target;
        if (edit && edit->view == EditView::Structure)
            target = m_editState.editStructure();
        else
            target = m_structures.structure(
                m_structures.draftStructure() ? m_structures.draftStructure() : m_editState.activeStructure());
        if (!target) {
            const std::optional<QString> calendar = m_calendars.defaultCalendar();
            if (!calendar || calendar == ids.autoId || calendar == ids.manualId)
                return {};
            return { QJsonObject {
                { u"kind"_s, u"busy"_s }, { u"calendarId"_s, *calendar }, { u"start"_s, start }, { u"end"_s, end } } };
        }
        const std::optional<QString> calendar
            = target->mode == u"manual"_s ? (ids.manualId ? ids.manualId : ids.autoId) : ids.autoId;
        if (!calendar)
            return {};
        QJsonObject record { { u"kind"_s, u"listing"_s }, { u"title"_s, target->eventName }, { u"start"_s, start },
            { u"end"_s, end } };
        if (ids.manualId)
            record.insert(u"calendarId"_s, calendar == ids.manualId ? u"manual"_s : u"auto"_s);
        return { record };
    }

    if (!drag.ref)
        return {};
    const EventRef& ref = *drag.ref;
    if ((ids.autoId && ref.calendarId == *ids.autoId) || (ids.manualId && ref.calendarId == *ids.manualId)) {
        const QString id
            = ids.manualId && ref.calendarId == *ids.manualId ? ref.calendarId + u'/' + ref.eventId : ref.eventId;
        return { QJsonObject {
            { u"kind"_s, u"listing"_s }, { u"id"_s, id }, { u"start"_s, start }, { u"end"_s, end } } };
    }
    return { QJsonObject { { u"kind"_s, u"busy"_s }, { u"id"_s, ref.eventId }, { u"calendarId"_s, ref.calendarId },
        { u"start"_s, start }, { u"end"_s, end } } };
}

void WorkbenchSection::drawLive(const QList<QJsonObject>& changes)
{
    if (!this->bench)
        return;
    CalendarModel& model = core();
    const std::optional<std::pair<QString, QString>> range = model.viewRange();
    if (!range)
        return;
    const std::optional<EditState> edit = m_editState.edit();
    QStringList ids;
    if (edit)
        ids.append(edit->structureId);
    else
        for (const StructureLayer& layer : model.layers())
            ids.append(layer.id());
    const auto rawStructures = m_structures.rawStructures();
    QList<Workbench::Entry> entries;
    for (const QString& id : std::as_const(ids)) {
        const auto raw = rawStructures.constFind(id);
        if (raw == rawStructures.constEnd())
            continue;
        const std::optional<QString> pageId = edit && edit->structureId == id ? edit->pageId : std::nullopt;
        // A structure whose stored record makes no body is left as the server drew it.
        try {
            entries.append(Workbench::Entry { id, AdminAPI::structureBody(*raw), pageId });
        } catch (const json::DecodeError&) {
        }
    }
    if (entries.isEmpty())
        return;
    this->drawing = true;
    drawLiveViews(this->bench, entries, range->first, range->second, changes, this->version);
}

QCoro::Task<void> WorkbenchSection::drawLiveViews(std::shared_ptr<Workbench> bench, QList<Workbench::Entry> entries,
    QString from, QString to, QList<QJsonObject> changes, int version)
{
    QPointer<CalendarModel> self(&core());
    QCoro::Task<Tried<QList<Workbench::View>>> drawing = tried(bench->views(entries, from, to, changes));
    Tried<QList<Workbench::View>> drawn = co_await std::move(drawing);
    if (!drawn && self && benchTimedOut(drawn.cause()))
        dropTimedOutBench(bench);
    const std::optional<QList<Workbench::View>> views = std::move(drawn).take();
    if (!self)
        co_return;
    if (views && this->version == version && this->bench == bench) {
        const std::optional<QString> listed = self->structures().draftStructure() ? self->structures().draftStructure()
                                                                                  : self->editState().activeStructure();
        const qsizetype count = std::min(entries.size(), views->size());
        for (qsizetype i = 0; i < count; ++i) {
            const Workbench::View& view = views->at(i);
            const Workbench::Entry& entry = entries.at(i);
            if (view.problem)
                continue;
            self->structures().showDrawing(entry.id, entry.id == listed ? view.listings : std::nullopt,
                view.open.value_or(QList<Span>()), entry.pageId ? view.slots : std::nullopt);
        }
    }
    // Whatever the outcome, the next waiting set goes out.
    this->drawing = false;
    if (this->next) {
        const QList<QJsonObject> next = *this->next;
        this->next.reset();
        drawLive(next);
    }
}
