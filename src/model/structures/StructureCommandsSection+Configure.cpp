// StructureCommandsSection: the configuration dialog of a structure (its catchphrase and
// mode), the question that follows a changed catchphrase, and the renaming of
// the structure's events with its undo step.
#include "model/structures/StructureCommandsSection.h"

#include "base/BlankText.h"
#include "model/structures/StructureSendsSection.h"

#include "model/core/CalendarModel.h"
#include "model/reach/ReachSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructuresSection.h"
#include "model/undo/UndoSection.h"

#include <QPointer>

using namespace Qt::StringLiterals;

void StructureCommandsSection::hideDialogs()
{
    if (m_availabilityDialogs)
        m_availabilityDialogs->hide();
}

void StructureCommandsSection::askConfigure(const QString& structureId, const std::optional<ConfigureDraft>& draft)
{
    if (m_reach.editsRefused())
        return;
    const std::optional<Structure> found = m_structures.structure(structureId);
    if (!found || !m_availabilityDialogs)
        return;
    // Saved on the server and account it was asked on, or nowhere.
    const ServerScope asked = core().scope();
    const QString id = structureId;
    m_availabilityDialogs->showConfigure(draft.value_or(ConfigureDraft(*found)), [asked, id](ConfigureDraft edited) {
        if (CalendarModel* model = asked.model())
            model->structureCommands().saveConfigure(id, edited);
    });
}

void StructureCommandsSection::saveConfigure(const QString& structureId, const ConfigureDraft& draft)
{
    const std::optional<Structure> found = m_structures.structure(structureId);
    if (!found) {
        hideDialogs();
        return;
    }
    const ConfigureDraft base(*found);
    const RawEdit edit = [draft, base](QJsonObject& raw) { draft.apply(raw, base); };
    const QString old = found->eventName;
    const QString trimmed = trimmedBlanks(draft.eventName);
    const QString next = trimmed.isEmpty() ? old : trimmed;
    const QString id = structureId;

    // Events keep being recognised when nothing but the letter case changed.
    if (next == old || old.isEmpty() || next.toLower() == old.toLower()) {
        hideDialogs();
        saveStructure(id, [edit, next](QJsonObject& raw) {
            edit(raw);
            raw.insert(u"eventName"_s, next);
        });
        return;
    }
    if (!m_availabilityDialogs)
        return;
    // The answer acts on the server and account it was asked on, or nowhere.
    const ServerScope asked = core().scope();
    // Backing out of the question brings the dialog back as the user left it.
    const std::function<void()> back = [asked, id, draft] {
        if (CalendarModel* model = asked.model())
            model->structureCommands().askConfigure(id, draft);
    };
    m_availabilityDialogs->showCatchphrase(
        old, next,
        [asked, id, next, edit, back](std::optional<bool> rename) {
            if (!rename) {
                back();
                return;
            }
            CalendarModel* model = asked.model();
            if (!model)
                return;
            model->structureCommands().hideDialogs();
            model->structureCommands().saveEventName(id, next, *rename, edit);
        },
        back);
}

void StructureCommandsSection::saveEventName(
    const QString& structureId, const QString& name, bool renameEvents, const RawEdit& edit)
{
    const QString id = structureId;
    const QString eventName = name;
    const RawEdit change = [edit, eventName](QJsonObject& raw) {
        if (edit)
            edit(raw);
        raw.insert(u"eventName"_s, eventName);
    };
    if (!renameEvents) {
        saveStructure(id, change);
        return;
    }
    // A rename that cannot be sent records no step.
    if (m_reach.editsRefused() || !core().connection())
        return;
    const QHash<QString, QJsonObject> records = m_structures.rawStructures();
    const auto found = records.constFind(id);
    if (found == records.cend())
        return;
    const QJsonObject before = *found;
    QJsonObject after = before;
    change(after);
    // The open draft takes the new catchphrase in both its records, so it
    // neither loses it nor offers it again as unsaved.
    if (m_settingsDrafts.settingsDraft()
        && m_settingsDrafts.settingsDraft()->target == SettingsDraft::Target::structure(id)) {
        SettingsDraft draft = *m_settingsDrafts.settingsDraft();
        change(draft.base);
        change(draft.raw);
        m_settingsDrafts.setSettingsDraft(draft);
    }
    m_undoHistory.record(renamingStep(id, before));
    putStructure(id, after, true);
}

UndoStep StructureCommandsSection::renamingStep(const QString& structureId, const QJsonObject& raw)
{
    return StructureSendsSection::sendingStep(u"Rename Events"_s, structureId, raw, true);
}
