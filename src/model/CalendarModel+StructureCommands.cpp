// CalendarModel: the commands that order, save, switch, rename, archive,
// delete and restore structures on the server.
#include "model/CalendarModel.h"
#include "model/WorkbenchSection.h"

#include "model/ServerScope.h"

#include <QCoroFuture>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

using ServerCall = CalendarModel::ServerCall;

/// Blanks at either end of a name: spaces and tabs; line breaks stay.
QString trimmedName(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QCoro::Task<void> switchSteps(
    QPointer<CalendarModel> model, QString id, bool manual, QStringList order, CalendarModel::RawEdit setMode)
{
    if (!model)
        co_return;
    // Both requests are awaited inside the gathering, so a step recorded on
    // success joins it; a refused one records nothing.
    const std::function<QCoro::Task<void>()> body = [model, id, order, setMode]() -> QCoro::Task<void> {
        if (model && order != model->order())
            co_await model->settingOrder(order);
        if (model)
            co_await model->savingStructure(id, setMode);
    };
    const QString name = manual ? u"Make Whole"_s : u"Make Divided"_s;
    co_await model->asOneStep(name, body);
}

} // namespace

// ---- Saving a structure ----

void CalendarModel::saveStructure(const QString& id, const RawEdit& change)
{
    savingStructure(id, change);
}

QCoro::Task<bool> CalendarModel::savingStructure(QString id, RawEdit change)
{
    if (editsRefused() || !m_connection || !change)
        co_return false;
    const auto found = m_rawStructures.constFind(id);
    if (found == m_rawStructures.cend())
        co_return false;
    const QJsonObject before = *found;
    QJsonObject after = before;
    change(after);
    // Deep equality, numbers by their value.
    if (after == before)
        co_return false;
    const ServerScope begun = scope();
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
    begun->record(begun->structureStep(id, before), u"structure:"_s + id);
    co_return true;
}

void CalendarModel::carryIntoSettingsDraft(const QString& id, const RawEdit& change)
{
    // The editor's unsaved values of this structure carry the saved change too.
    if (!m_settingsDraft || m_settingsDraft->target != SettingsDraft::Target::structure(id))
        return;
    SettingsDraft draft = *m_settingsDraft;
    change(draft.base);
    change(draft.raw);
    setSettingsDraft(draft);
}

void CalendarModel::putStructure(const QString& id, const QJsonObject& body, bool renameEvents)
{
    sendStructure(id, body, renameEvents);
}

QCoro::Task<bool> CalendarModel::sendStructure(QString id, QJsonObject body, bool renameEvents)
{
    if (editsRefused() || !m_connection)
        co_return false;
    // A record the server's body can't be made from changes nothing here.
    QJsonObject request;
    try {
        request = AdminAPI::structureBody(body);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        setError(failureText(std::current_exception()));
        co_return false;
    }
    m_rawStructures.insert(id, body);
    markChanged(Field::RawStructures);
    if (const std::optional<std::pair<QString, QString>> view = viewRange())
        workbench().drawLocally(id, request, view->first, view->second);

    const ServerScope begun = scope();
    const StructureSaves::Turn turn = m_structureSaves.join(id);
    struct TurnEnd {
        QPointer<CalendarModel> model;
        QString id;
        std::shared_ptr<QPromise<void>> done;
        ~TurnEnd()
        {
            if (model)
                model->structureSaves().leave(id, done);
            else
                done->finish();
        }
    } turnEnd { this, id, turn.done };
    if (turn.ahead) {
        co_await *turn.ahead;
        if (begun.ended())
            co_return false;
    }

    const AdminAPI api = begun.api();
    try {
        if (renameEvents)
            co_await api.patchStructureRenamingEvents(id, request);
        else
            co_await api.patchStructure(id, request);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        if (!begun.ended())
            begun->stepFailed(failureText(std::current_exception()));
        co_return false;
    }
    if (begun.ended())
        co_return false;
    if (renameEvents) {
        // The renamed events are read with the whole range.
        co_await begun->reload();
        if (begun.ended())
            co_return true;
    }
    begun->refreshStructures();
    co_return true;
}

// ---- Order and mode ----

void CalendarModel::setOrderCommand(const QStringList& order)
{
    settingOrder(order);
}

QCoro::Task<bool> CalendarModel::settingOrder(QStringList order)
{
    // No edits-off gate; without a connection nothing changes.
    if (!m_connection)
        co_return false;
    const QStringList before = m_order;
    if (order == before)
        co_return false;
    setOrder(order);
    const ServerCall save = [order](AdminAPI api) -> QCoro::Task<void> { co_await api.saveStructuresOrder(order); };
    const ServerCall back = [before](AdminAPI api) -> QCoro::Task<void> { co_await api.saveStructuresOrder(before); };
    co_return co_await performing(u"Reorder"_s, save, back);
}

void CalendarModel::switchMode(const QString& id, bool manual, const QStringList& order)
{
    if (editsRefused() || !m_connection)
        return;
    const QString mode = manual ? u"manual"_s : u"auto"_s;
    if (m_overview) {
        Overview overview = *m_overview;
        bool found = false;
        for (Structure& structure : overview.sites)
            if (structure.id == id) {
                structure.mode = mode;
                found = true;
            }
        if (found)
            setOverview(overview);
    }
    const RawEdit setMode = [mode](QJsonObject& raw) { raw.insert(u"mode"_s, mode); };
    switchSteps(this, id, manual, order, setMode);
}

// ---- Made, renamed, archived, deleted, restored ----

void CalendarModel::recordMade(const QString& id)
{
    const ServerCall archive = [id](AdminAPI api) -> QCoro::Task<void> { co_await api.deleteStructure(id, false); };
    const ServerCall restore = [id](AdminAPI api) -> QCoro::Task<void> { co_await api.restoreStructure(id); };
    record(serverStep(u"New Availability"_s, archive, restore));
}

void CalendarModel::renameStructure(const QString& id, const QString& name)
{
    if (editsRefused() || !m_connection)
        return;
    const QString trimmed = trimmedName(name);
    if (trimmed.isEmpty())
        return;
    saveStructure(id, [trimmed](QJsonObject& raw) { raw.insert(u"name"_s, trimmed); });
}

void CalendarModel::removeStructure(const QString& id, bool permanently)
{
    if (editsRefused() || !m_connection)
        return;
    // Closed at once, without asking about a draft: the structure is going.
    if (m_edit && m_edit->structureId == id)
        assignEdit(std::nullopt);
    if (permanently) {
        perform([id](AdminAPI api) -> QCoro::Task<void> { co_await api.deleteStructure(id, true); });
        return;
    }
    const ServerCall archive = [id](AdminAPI api) -> QCoro::Task<void> { co_await api.deleteStructure(id, false); };
    const ServerCall restore = [id](AdminAPI api) -> QCoro::Task<void> { co_await api.restoreStructure(id); };
    perform(u"Archive"_s, archive, restore);
}

void CalendarModel::restoreStructure(const QString& id)
{
    if (editsRefused() || !m_connection)
        return;
    const ServerCall restore = [id](AdminAPI api) -> QCoro::Task<void> { co_await api.restoreStructure(id); };
    const ServerCall archive = [id](AdminAPI api) -> QCoro::Task<void> { co_await api.deleteStructure(id, false); };
    perform(u"Restore"_s, restore, archive);
}
