// StructuresSection: the server data of structures, their lookups, and the
// commands that order, save, switch, rename, archive, delete and restore
// structures on the server.
#include "model/StructuresSection.h"

#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/EditStateSection.h"
#include "model/OverlaySection.h"
#include "model/ReachSection.h"
#include "model/SettingsDraftsSection.h"
#include "model/Tried.h"
#include "model/UndoSection.h"
#include "model/WorkbenchSection.h"
#include "model/WorkspacesSection.h"

#include "model/ServerScope.h"

#include <QCoroFuture>
#include <QPointer>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

using ServerCall = UndoSection::ServerCall;

/// Blanks at either end of a name: spaces and tabs; line breaks stay.
QString trimmedName(const QString& text)
{
    // The kept part is the half-open range [begin, end). For " \tA b " begin stops at 2 and end at
    // 5, so mid(2, 3) gives "A b" with its inner space. A text of blanks alone moves begin up to
    // end, and the result is empty.
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// The parameters are taken by value because the coroutine goes on after switchMode has returned,
// when references into its arguments would dangle. The model is held by QPointer for the same
// reason.
QCoro::Task<void> switchSteps(
    QPointer<CalendarModel> model, QString id, bool manual, QStringList order, StructuresSection::RawEdit setMode)
{
    if (!model)
        co_return;
    // Both requests are awaited inside the gathering, so a step recorded on
    // success joins it; a refused one records nothing.
    const std::function<QCoro::Task<void>()> body = [model, id, order, setMode]() -> QCoro::Task<void> {
        if (model && order != model->structures().order())
            co_await model->structures().settingOrder(order);
        // Checked again, as the model may have gone while the order was being saved. The answer of
        // settingOrder isn't used: the mode is saved whether or not the order was taken.
        if (model)
            co_await model->structures().savingStructure(id, setMode);
    };
    const QString name = manual ? u"Make Whole"_s : u"Make Divided"_s;
    // The body's captures live in the lambda object, so `body` has to outlast the gathering. This
    // frame holds it until the await returns.
    co_await model->undoHistory().asOneStep(name, body);
}

// Runs an "Availability Change" step and answers with its inverse. If a save turned A into B, the
// step holds A: running it sends A and gives a step holding B, so undo and redo are the same
// function with the bodies swapped.
QCoro::Task<std::optional<UndoStep>> runStructure(CalendarModel& model, QString id, QJsonObject raw)
{
    // rawStructures() returns a copy, so it is kept in a local: the iterator and cend() below must
    // belong to the same hash.
    const QHash<QString, QJsonObject> structures = model.structures().rawStructures();
    const auto before = structures.constFind(id);
    if (before == structures.cend())
        co_return std::nullopt;
    // Read before sending, since sendStructure overwrites the stored record and the inverse step
    // needs the one it replaced.
    const QJsonObject current = *before;
    QPointer<CalendarModel> guard(&model);
    // A body the server refused leaves nothing to reverse.
    const bool saved = co_await model.structures().sendStructure(id, raw, false);
    // `model` is a plain reference and may dangle after the await; from here on the guard is used.
    if (!saved || !guard)
        co_return std::nullopt;
    co_return guard->structures().structureStep(id, current);
}

} // namespace

StructuresSection::StructuresSection(CalendarModel& core)
    : ModelSection(core)
{
}

// ---- Server data ----

void StructuresSection::setRawStructures(const QHash<QString, QJsonObject>& raw)
{
    // An equal set of records isn't a change, so the field isn't marked.
    if (m_rawStructures == raw)
        return;
    m_rawStructures = raw;
    mark(ModelField::RawStructures);
}

void StructuresSection::storeRaw(const QString& id, const QJsonObject& raw)
{
    m_rawStructures.insert(id, raw);
    mark(ModelField::RawStructures);
}

void StructuresSection::setSlotCounts(const QHash<QString, SlotCount>& counts)
{
    // Counts have no equality: every store is a change.
    m_slotCounts = counts;
    mark(ModelField::SlotCounts);
}

void StructuresSection::setNewSlotsFor(const std::optional<QString>& id)
{
    if (m_newSlotsFor == id)
        return;
    m_newSlotsFor = id;
    mark(ModelField::NewSlotsFor);
}

void StructuresSection::setOrder(const QStringList& order)
{
    store(m_order, order, ModelField::Order);
}

void StructuresSection::setLinksOrder(const QStringList& order)
{
    store(m_linksOrder, order, ModelField::LinksOrder);
}

void StructuresSection::setPrivateLinks(const QList<PrivateLink>& links)
{
    store(m_privateLinks, links, ModelField::PrivateLinks);
}

void StructuresSection::setPageSlots(const QList<Span>& slots)
{
    store(m_pageSlots, slots, ModelField::PageSlots);
}

void StructuresSection::setHoveredStructureId(const std::optional<QString>& id)
{
    store(m_hoveredStructureId, id, ModelField::HoveredStructureId);
}

void StructuresSection::setDraftStructure(const std::optional<QString>& id)
{
    store(m_draftStructure, id, ModelField::DraftStructure);
}

// ---- Lookups ----

QList<Structure> StructuresSection::list() const
{
    const std::optional<Overview> overview = core().overview();
    if (!overview)
        return {};
    const QStringList order = this->order();
    QHash<QString, qsizetype> position;
    // The first place of a repeated id counts: ["b", "a", "b"] gives b = 0 and a = 1. Without the
    // check insert() would overwrite b with 2 and put it after a.
    for (qsizetype i = 0; i < order.size(); ++i)
        if (!position.contains(order.at(i)))
            position.insert(order.at(i), i);
    QList<Structure> live;
    // Deleted structures alone are dropped here; structuresUnder() has its own test for archived
    // ones.
    for (const Structure& structure : overview->sites)
        if (!structure.isDeleted())
            live.append(structure);
    // An id the order doesn't name gets the highest rank, so it comes after the ordered ones. With
    // the order [b, a] and further structures named Zed and Amy, the list is b, a, Amy, Zed.
    const auto rank = [&](const Structure& structure) {
        return position.value(structure.id, std::numeric_limits<qsizetype>::max());
    };
    // Stable, so structures equal in both rank and name keep the order they have in the overview.
    std::stable_sort(live.begin(), live.end(), [&](const Structure& a, const Structure& b) {
        const qsizetype ra = rank(a);
        const qsizetype rb = rank(b);
        return ra != rb ? ra < rb : a.name < b.name;
    });
    return live;
}

QSet<QString> StructuresSection::bookingsCalendarIds() const
{
    const std::optional<GoogleStatus>& google = core().calendars().google();
    QSet<QString> ids = core().workspaces().bookingsCalendarIds();
    if (google) {
        // The single calendar and the list are both read; the set absorbs an id that appears in
        // both.
        if (google->bookingsCalendar)
            ids.insert(google->bookingsCalendar->id);
        if (google->bookingsCalendars)
            for (const GoogleStatus::Calendar& calendar : *google->bookingsCalendars)
                ids.insert(calendar.id);
    }
    for (const Structure& structure : list()) {
        if (structure.bookingsCalendarId)
            ids.insert(*structure.bookingsCalendarId);
        for (const AdminPage& page : structure.pages)
            if (page.bookingsCalendarId)
                ids.insert(*page.bookingsCalendarId);
    }
    return ids;
}

QList<Structure> StructuresSection::structuresUnder(const QString& calendarId) const
{
    const CalendarsSection::AvailabilityIds ids = core().calendars().availabilityIds();
    QList<Structure> under;
    for (const Structure& structure : list()) {
        if (structure.status == u"archived"_s || structure.resourceId)
            continue;
        // A manual structure falls back to the automatic calendar when there is no manual one.
        // With only autoId "x", structures of either mode are under "x"; with neither id, nothing
        // matches.
        const std::optional<QString> calendar
            = structure.mode == u"manual"_s ? (ids.manualId ? ids.manualId : ids.autoId) : ids.autoId;
        if (calendar && *calendar == calendarId)
            under.append(structure);
    }
    return under;
}

std::optional<Structure> StructuresSection::structure(const std::optional<QString>& id) const
{
    if (!id)
        return std::nullopt;
    const std::optional<Overview> overview = core().overview();
    if (overview)
        for (const Structure& structure : overview->sites)
            if (structure.id == *id && !structure.isDeleted())
                return structure;
    // Reached also when there is no overview, or when the overview's entry with this id is
    // deleted.
    for (const StructureLayer& layer : core().workspaces().layers())
        if (layer.id() == *id)
            return layer.structure;
    return std::nullopt;
}

void StructuresSection::touchedStructureEvent(const EventRef& ref)
{
    CalendarModel& model = core();
    // Independent of the structure checks below: the calendar can be held and a structure as well.
    if (model.calendars().activeCalendar() && *model.calendars().activeCalendar() == ref.calendarId
        && model.calendars().isAvailabilityCalendar(ref.calendarId))
        model.overlay().holdCalendar();
    // While structures are picked, the pick is held whichever event was touched, and the active
    // structure's layer isn't searched.
    if (model.overlay().shownStructures()) {
        model.overlay().holdStructure();
        return;
    }
    const std::optional<QString> active = model.editState().activeStructure();
    if (!active)
        return;
    const QList<StructureLayer> layers = model.layers();
    for (const StructureLayer& layer : layers) {
        if (layer.id() != *active)
            continue;
        const bool listed = std::any_of(layer.listings.cbegin(), layer.listings.cend(),
            [&](const Listings::Listing& listing) { return listing.eventId == ref.eventId; });
        if (listed)
            model.overlay().holdStructure();
        // The first layer with the active id settles the matter, whether or not it lists the
        // event.
        return;
    }
}

// ---- Saving a structure ----

void StructuresSection::saveStructure(const QString& id, const RawEdit& change)
{
    // The task is dropped on purpose. A QCoro task starts at once and runs on without its handle,
    // so the local record has already changed when this returns; the answer from the server is not
    // reported to the caller.
    savingStructure(id, change);
}

// `change` may run up to three times, on the record and on the settings draft's `base` and `raw`,
// so it should depend on nothing but the object it is given. The key passed with the step contains
// the id, which keeps saves of different structures from merging.
QCoro::Task<bool> StructuresSection::savingStructure(QString id, RawEdit change)
{
    // An empty std::function would throw when called, so it is refused together with the gates.
    if (core().reach().editsRefused() || !core().connection() || !change)
        co_return false;
    const auto found = m_rawStructures.constFind(id);
    if (found == m_rawStructures.cend())
        co_return false;
    // A copy, not a reference: sendStructure inserts into the hash, which may invalidate `found`,
    // and the undo step needs the old body afterwards.
    const QJsonObject before = *found;
    QJsonObject after = before;
    change(after);
    // Deep equality, numbers by their value.
    if (after == before)
        co_return false;
    const ServerScope begun = core().scope();
    // Started here but awaited further down. It runs up to its first suspension, so the record is
    // stored by the next line and the draft is updated without waiting for the server.
    QCoro::Task<bool> sending = sendStructure(id, after, false);
    // Once the body is taken here (a record the server's body can't be made
    // from is not), the editor's unsaved values carry the change too.
    if (m_rawStructures.value(id) == after)
        carryIntoSettingsDraft(id, change);
    const bool saved = co_await std::move(sending);
    if (!saved || begun.ended())
        co_return false;
    // The merge of saves less than 1.5 s apart is measured here, as each is
    // taken: the first step stays and puts back the body from before it.
    begun->undoHistory().record(structureStep(id, before), u"structure:"_s + id);
    co_return true;
}

void StructuresSection::carryIntoSettingsDraft(const QString& id, const RawEdit& change)
{
    // The editor's unsaved values of this structure carry the saved change too.
    if (!core().settingsDrafts().settingsDraft()
        || core().settingsDrafts().settingsDraft()->target != SettingsDraft::Target::structure(id))
        return;
    // A copy is edited and handed back whole through the setter.
    SettingsDraft draft = *core().settingsDrafts().settingsDraft();
    // Applied to `base` as well as `raw`, so the saved change doesn't appear as a difference
    // between them. After a rename from A to B both say B, while other unsaved values in `raw`
    // stay.
    change(draft.base);
    change(draft.raw);
    core().settingsDrafts().setSettingsDraft(draft);
}

void StructuresSection::putStructure(const QString& id, const QJsonObject& body, bool renameEvents)
{
    sendStructure(id, body, renameEvents);
}

UndoStep StructuresSection::structureStep(const QString& id, const QJsonObject& raw)
{
    // The step keeps its own copies of id and raw, as it may run long after this call, and gets
    // the model as an argument when it runs.
    return UndoStep { u"Availability Change"_s, [=](CalendarModel& model) { return runStructure(model, id, raw); } };
}

QCoro::Task<bool> StructuresSection::sendStructure(QString id, QJsonObject body, bool renameEvents)
{
    // Checked here too, because runStructure and putStructure arrive without passing a gate of
    // their own.
    if (core().reach().editsRefused() || !core().connection())
        co_return false;
    // A record the server's body can't be made from changes nothing here.
    QJsonObject request;
    // ScopeEnded must be caught before the general handler. It goes on to whoever awaits the task,
    // while other failures become the error text.
    try {
        request = AdminAPI::structureBody(body);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        core().setError(CalendarModel::failureText(std::current_exception()));
        co_return false;
    }
    // Stored before waiting in line, so a later save builds on this one. If a mode change follows
    // a rename still under way, its body already holds the new name and doesn't undo it on the
    // server.
    storeRaw(id, body);
    if (const std::optional<std::pair<QString, QString>> view = core().viewRange())
        core().workbench().drawLocally(id, request, view->first, view->second);

    const ServerScope begun = core().scope();
    // Joined before the first suspension, so the places in line follow the order of the calls.
    const StructureSaves::Turn turn = join(id);
    // Gives up the turn on every way out, including early returns and exceptions. Without it the
    // next save of this structure would wait forever.
    struct TurnEnd {
        QPointer<CalendarModel> model;
        QString id;
        std::shared_ptr<QPromise<void>> done;
        ~TurnEnd()
        {
            // With the model gone there is no line to leave, so the promise is finished directly
            // to let a waiting save go on.
            if (model)
                model->structures().leave(id, done);
            else
                done->finish();
        }
    } turnEnd { &core(), id, turn.done };
    if (turn.ahead) {
        co_await *turn.ahead;
        // The scope may end during the wait. The body is then not sent, and turnEnd still frees
        // the line.
        if (begun.ended())
            co_return false;
    }

    const AdminAPI api = begun.api();
    // Calling a QCoro task starts it, so this has to stay below the wait; above it, two saves of
    // one structure could overlap.
    QCoro::Task<void> patch
        = renameEvents ? api.patchStructureRenamingEvents(id, request) : api.patchStructure(id, request);
    if (const Tried<void> outcome = co_await tried(begun, std::move(patch)); !outcome) {
        begun->undoHistory().stepFailed(outcome.failure());
        co_return false;
    }
    if (renameEvents) {
        // The renamed events are read with the whole range.
        co_await begun->reload();
        // Still true, because the server had taken the body before the scope ended; just the
        // refresh is left out.
        if (begun.ended())
            co_return true;
    }
    // Not awaited: the answer tells that the body was taken, not that the structures have been
    // read again.
    begun->refreshStructures();
    co_return true;
}

// ---- Order and mode ----

void StructuresSection::setOrderCommand(const QStringList& order)
{
    settingOrder(order);
}

QCoro::Task<bool> StructuresSection::settingOrder(QStringList order)
{
    // No edits-off gate; without a connection nothing changes.
    if (!core().connection())
        co_return false;
    // The parameter hides the method of the same name, hence `this->`. It is read before
    // setOrder() replaces the value, as the way back needs it.
    const QStringList before = this->order();
    if (order == before)
        co_return false;
    // Both calls carry a whole order, not a difference: after moving [a, b] to [b, a], `save`
    // sends [b, a] and `back` sends [a, b].
    setOrder(order);
    const ServerCall save = [order](AdminAPI api) -> QCoro::Task<void> { co_await api.saveStructuresOrder(order); };
    const ServerCall back = [before](AdminAPI api) -> QCoro::Task<void> { co_await api.saveStructuresOrder(before); };
    co_return co_await core().undoHistory().performing(u"Reorder"_s, save, back);
}

void StructuresSection::switchMode(const QString& id, bool manual, const QStringList& order)
{
    // The edits-off gate is needed at this point because settingOrder has none; without it the
    // order would be saved even while edits are refused.
    if (core().reach().editsRefused() || !core().connection())
        return;
    const QString mode = manual ? u"manual"_s : u"auto"_s;
    // The overview's copy changes first, so structuresUnder() finds the structure by its new mode
    // before the server answers. An id not in the overview leaves it unset.
    if (core().overview()) {
        Overview overview = *core().overview();
        bool found = false;
        for (Structure& structure : overview.sites)
            if (structure.id == id) {
                structure.mode = mode;
                found = true;
            }
        if (found)
            core().setOverview(overview);
    }
    // Replaces one key and leaves the rest of the record as it is. If the record already has this
    // mode, savingStructure sends nothing.
    const RawEdit setMode = [mode](QJsonObject& raw) { raw.insert(u"mode"_s, mode); };
    switchSteps(&core(), id, manual, order, setMode);
}

// ---- Made, renamed, archived, deleted, restored ----

void StructuresSection::recordMade(const QString& id)
{
    // With false deleteStructure archives, which restoreStructure can reverse; with true it
    // deletes for good.
    const ServerCall archive = [id](AdminAPI api) -> QCoro::Task<void> { co_await api.deleteStructure(id, false); };
    const ServerCall restore = [id](AdminAPI api) -> QCoro::Task<void> { co_await api.restoreStructure(id); };
    core().undoHistory().record(core().undoHistory().serverStep(u"New Availability"_s, archive, restore));
}

void StructuresSection::renameStructure(const QString& id, const QString& name)
{
    if (core().reach().editsRefused() || !core().connection())
        return;
    const QString trimmed = trimmedName(name);
    if (trimmed.isEmpty())
        return;
    // Typing "Hall " for a structure already named "Hall" gives an equal record, so
    // savingStructure sends and records nothing.
    saveStructure(id, [trimmed](QJsonObject& raw) { raw.insert(u"name"_s, trimmed); });
}

void StructuresSection::removeStructure(const QString& id, bool permanently)
{
    if (core().reach().editsRefused() || !core().connection())
        return;
    // Closed at once, without asking about a draft: the structure is going.
    if (core().editState().edit() && core().editState().edit()->structureId == id)
        core().editState().assignEdit(std::nullopt);
    // Deleting for good has no reverse call, so perform() gets neither a step name nor a way back.
    if (permanently) {
        core().undoHistory().perform(
            [id](AdminAPI api) -> QCoro::Task<void> { co_await api.deleteStructure(id, true); });
        return;
    }
    const ServerCall archive = [id](AdminAPI api) -> QCoro::Task<void> { co_await api.deleteStructure(id, false); };
    const ServerCall restore = [id](AdminAPI api) -> QCoro::Task<void> { co_await api.restoreStructure(id); };
    core().undoHistory().perform(u"Archive"_s, archive, restore);
}

void StructuresSection::restoreStructure(const QString& id)
{
    if (core().reach().editsRefused() || !core().connection())
        return;
    // The same two calls as in archiving, with their roles swapped: undoing a restore archives the
    // structure again.
    const ServerCall restore = [id](AdminAPI api) -> QCoro::Task<void> { co_await api.restoreStructure(id); };
    const ServerCall archive = [id](AdminAPI api) -> QCoro::Task<void> { co_await api.deleteStructure(id, false); };
    core().undoHistory().perform(u"Restore"_s, restore, archive);
}

void StructuresSection::deleteArchived(const ServerScope& begun, const QString& id)
{
    // Runs under the scope passed in rather than a fresh one, so the deletion stays tied to the
    // session in which the question was asked.
    core().undoHistory().performed(
        begun, [id](AdminAPI api) -> QCoro::Task<void> { co_await api.deleteStructure(id, true); });
}

void StructuresSection::deletePage(const ServerScope& begun, const QString& structureId, const QString& pageId)
{
    // Both ids are captured by value, since the call may outlive the references passed in.
    core().undoHistory().performed(begun,
        [structureId, pageId](AdminAPI api) -> QCoro::Task<void> { co_await api.deletePage(structureId, pageId); });
}

// ---- Private links ----

QCoro::Task<void> StructuresSection::loadPrivateLinks()
{
    if (!core().connection())
        co_return;
    QPointer<CalendarModel> self(&core());
    const ServerScope begun = core().scope();
    // The list is replaced only on success; after a failure the links read earlier stay, and no
    // error text is set here.
    if (const Tried<QList<PrivateLink>> links = co_await tried(begun, begun.api().privateLinks()))
        self->structures().setPrivateLinks(*links);
}
