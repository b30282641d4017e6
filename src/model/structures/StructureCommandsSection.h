#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/structures/AvailabilityDialogs.h"
#include "model/structures/ConfigureDraft.h"
#include "model/undo/UndoStep.h"
#include "records/Structure.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>

class ServerScope;

/// The commands on structures (availabilities) and their booking pages:
/// saving, ordering, switching, renaming, archiving, deleting and restoring
/// structures with their undo steps, single page commands, and the
/// availability dialogs (configuration, catchphrase, new and deleted
/// availabilities, new bookable slots). The data they change is the
/// structures' (`StructuresSection`): the raw records, the order and the lines
/// of saves.
///
/// Each command that changes server data passes the edits-off gate and needs
/// a connection: without one it changes, records and sends nothing. Its local
/// change is made at once; its undo step is recorded once the server has taken
/// the change, so a refused change leaves nothing to undo. After a success or
/// a failure the structures are read again, so the views show the server's
/// state; a failure also becomes the error text.
class StructureCommandsSection final : private ModelSection {
public:
    explicit StructureCommandsSection(CalendarModel& core, ReachSection& reach, UndoSection& undoHistory,
        CalendarsSection& calendars, StructuresSection& structures, EditStateSection& editState,
        StructureSendsSection& structureSends, SettingsDraftsSection& settingsDrafts);

    // ---- Structure commands (the lines of saves are the structures') ----

    /// An edit of a structure's raw record, in place.
    using RawEdit = std::function<void(QJsonObject&)>;
    /// Edits the structure's raw record and saves it, with an "Availability
    /// Change" step; saves of one structure less than 1.5 s apart make one
    /// step. An edit that changes nothing records and sends nothing.
    void saveStructure(const QString& id, const RawEdit& change);
    /// `saveStructure`, answering once the server has taken the body (true) or not.
    QCoro::Task<bool> savingStructure(QString id, RawEdit change);
    /// Stores a structure's raw record and sends it (`StructureSendsSection`);
    /// records no step. With `renameEvents` the server renames the events made
    /// from the structure too, and the whole range is loaded again.
    void putStructure(const QString& id, const QJsonObject& body, bool renameEvents = false);
    /// Saves the full structure order as one undoable step named "Reorder".
    /// (The structures' plain `setOrder` setter keeps its name.) No edits-off gate.
    void setOrderCommand(const QStringList& order);
    /// `setOrderCommand`, answering once the server has taken the order.
    QCoro::Task<bool> settingOrder(QStringList order);
    /// Moves a structure to the manual or automatic calendar: its order and
    /// mode saved as one step, "Make Whole" or "Make Divided".
    void switchMode(const QString& id, bool manual, const QStringList& order);
    /// Records the "New Availability" step of a structure just made: undone
    /// it is archived, redone restored. Sends nothing itself; no gate.
    void recordMade(const QString& id);
    /// Saves the name trimmed of spaces and tabs; a blank name does nothing.
    void renameStructure(const QString& id, const QString& name);
    /// Archives the structure ("Archive", undoable) or deletes it for good;
    /// its open editor closes at once.
    void removeStructure(const QString& id, bool permanently);
    /// Restores an archived structure ("Restore", undoable).
    void restoreStructure(const QString& id);
    /// Deletes an archived structure for good, under `begun` (the scope of
    /// the question the user answered); a failure is the model's error.
    void deleteArchived(const ServerScope& begun, const QString& id);
    /// Deletes a booking page for good, under `begun`; a failure is the
    /// model's error.
    void deletePage(const ServerScope& begun, const QString& structureId, const QString& pageId);
    /// Applies a saved edit of structure `id` to the settings draft of that
    /// structure too, so the editor's unsaved values carry it.
    void carryIntoSettingsDraft(const QString& id, const RawEdit& change);

    // ---- Booking-page commands (StructureCommandsSection+Pages.cpp) ----

    /// Sends one page change {key: value} as an undoable step named `name`. No gate.
    void setPage(
        const QString& structureId, const QString& pageId, const QString& key, bool value, const QString& name);
    /// `setPage`, answering whether the server made the change: false without
    /// a connection or when the server refused it.
    QCoro::Task<bool> settingPage(QString structureId, QString pageId, QString key, bool value, QString name);
    /// Copies a page of the structure's record right after it, with a free
    /// slug and the title followed by " copy", and saves the record.
    void duplicatePage(const QString& structureId, const QString& pageId);

    // ---- Availability dialogs: configuration, catchphrase, new and deleted
    // availabilities, new bookable slots ----
    // Each command passes the edits-off gate first; the dialogs are the
    // window's (`AvailabilityDialogs`), and what they answer ends in the
    // structure commands, which send, record the undo step and re-read.

    void setAvailabilityDialogs(AvailabilityDialogs* dialogs) { m_availabilityDialogs = dialogs; }
    AvailabilityDialogs* availabilityDialogs() const { return m_availabilityDialogs; }
    /// Opens "Configuration" for the structure, from `draft` or, without one, from the structure.
    void askConfigure(const QString& structureId, const std::optional<ConfigureDraft>& draft);
    /// Saves the catchphrase (and the edit, when given) of a structure; with
    /// `renameEvents` the server renames its existing events too ("Rename Events").
    void saveEventName(
        const QString& structureId, const QString& name, bool renameEvents, const RawEdit& edit = RawEdit());
    /// Offers to create the availability calendars when the account lacks them, then "Create Availability".
    void askNewStructure(bool manual, std::function<void(const Structure&)> made);
    /// Creates a structure on the server, re-reads the structures and records
    /// "New Availability"; the model's copy of it. Throws what the server call throws.
    QCoro::Task<Structure> newStructure(QString name, QString eventName, bool manual);
    /// Asks whether to delete or archive the structure (a resource's: delete its resource).
    void askDeleteStructure(const Structure& structure);
    /// Opens "Create Bookable Slots" for the structure.
    void askNewSlots(const QString& structureId);
    /// Appends a booking page with default settings, named `name` trimmed of
    /// tabs and space separators (line breaks stay), to the structure and saves it.
    void createPage(const QString& structureId, const QString& name);
    /// The record of a new booking page titled `title` (trimmed), its lengths
    /// those of `firstAuto` (the first page's "auto"), its address free among `taken`.
    static QJsonObject newPageRecord(const QString& title, const QJsonObject& firstAuto, const QSet<QString>& taken);
    /// Whether the account lacks its availability calendars: Google connected,
    /// no reconnection needed, no availability calendar.
    bool lacksAvailabilityCalendars() const;

    /// "Rename Events": puts `raw` back with renaming, and gives the step that puts back what it replaced.
    static UndoStep renamingStep(const QString& structureId, const QJsonObject& raw);

private:
    void saveConfigure(const QString& structureId, const ConfigureDraft& draft);
    void showNewStructure(bool manual, std::function<void(const Structure&)> made);
    QCoro::Task<void> offerAvailabilityCalendars(bool manual, std::function<void(const Structure&)> made);
    void hideDialogs();

    AvailabilityDialogs* m_availabilityDialogs = nullptr;

    // The sections below this one that it calls.
    ReachSection& m_reach;
    UndoSection& m_undoHistory;
    CalendarsSection& m_calendars;
    StructuresSection& m_structures;
    EditStateSection& m_editState;
    StructureSendsSection& m_structureSends;
    SettingsDraftsSection& m_settingsDrafts;
};
