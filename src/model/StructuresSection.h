#pragma once

#include "model/AvailabilityDialogs.h"
#include "model/ConfigureDraft.h"
#include "model/ModelSection.h"
#include "model/SlotCount.h"
#include "model/StructureSaves.h"
#include "model/UndoStep.h"
#include "records/AdminPage.h"
#include "records/EventRef.h"
#include "records/Length.h"
#include "records/Listings.h"
#include "records/PrivateLink.h"
#include "records/Span.h"
#include "records/Structure.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>

class ServerScope;

/// Structures (availabilities) and their booking pages: the raw records and
/// the structure list the model holds, the lines of saves and the age of page
/// preview answers (`StructureSaves`), and the commands on them: saving,
/// ordering, switching, renaming, archiving, deleting and restoring
/// structures; single page commands, slot counts and page previews; the
/// owner's own booking of a page; and the availability dialogs
/// (configuration, catchphrase, new and deleted availabilities, new bookable
/// slots).
///
/// Each command that changes server data passes the edits-off gate and needs
/// a connection: without one it changes, records and sends nothing. Its local
/// change is made at once; its undo step is recorded once the server has taken
/// the change, so a refused change leaves nothing to undo. After a success or
/// a failure the structures are read again, so the views show the server's
/// state; a failure also becomes the error text.
class StructuresSection final : public StructureSaves, private ModelSection {
public:
    explicit StructuresSection(CalendarModel& core);

    // ---- Server data of structures ----

    QHash<QString, QJsonObject> rawStructures() const { return m_rawStructures; }
    void setRawStructures(const QHash<QString, QJsonObject>& raw);
    /// Stores one structure's raw record, changed or not, as a save does before it sends.
    void storeRaw(const QString& id, const QJsonObject& raw);
    QHash<QString, SlotCount> slotCounts() const { return m_slotCounts; }
    void setSlotCounts(const QHash<QString, SlotCount>& counts);
    std::optional<QString> newSlotsFor() const { return m_newSlotsFor; }
    void setNewSlotsFor(const std::optional<QString>& id);
    /// The structures' order, as the server keeps it.
    QStringList order() const { return m_order; }
    void setOrder(const QStringList& order);
    /// The order of the links page's cards, as the server keeps it.
    QStringList linksOrder() const { return m_linksOrder; }
    void setLinksOrder(const QStringList& order);
    QList<PrivateLink> privateLinks() const { return m_privateLinks; }
    void setPrivateLinks(const QList<PrivateLink>& links);
    /// The bookable slots of the edited page over the laid-out days.
    QList<Span> pageSlots() const { return m_pageSlots; }
    void setPageSlots(const QList<Span>& slots);
    std::optional<QString> hoveredStructureId() const { return m_hoveredStructureId; }
    void setHoveredStructureId(const std::optional<QString>& id);
    /// The structure a draft of an availability's editor belongs to.
    std::optional<QString> draftStructure() const { return m_draftStructure; }
    void setDraftStructure(const std::optional<QString>& id);
    /// Reads the private links; a failure changes nothing.
    QCoro::Task<void> loadPrivateLinks();
    /// Reads the own booking's slots over the laid-out days; an answer for a
    /// booking since ended or changed is dropped, a failure becomes the error text.
    QCoro::Task<void> loadBookingSlots();

    /// The structures that are not deleted, in display order.
    QList<Structure> list() const;
    /// The account's own, not archived structures whose availability lives in `calendarId`.
    QList<Structure> structuresUnder(const QString& calendarId) const;
    /// The calendars bookings go to: the workspaces', the server's and those
    /// of the structures and their pages.
    QSet<QString> bookingsCalendarIds() const;
    /// The structure with this id that is not deleted, else the resource layer's structure; none for none.
    std::optional<Structure> structure(const std::optional<QString>& id) const;
    /// An edit touched an event of a structure: the calendar pick, the
    /// structure pick or the active structure's layer holds for a while.
    void touchedStructureEvent(const EventRef& ref);

    // ---- Structure commands (the lines of saves in StructureSaves) ----

    /// An edit of a structure's raw record, in place.
    using RawEdit = std::function<void(QJsonObject&)>;
    /// Edits the structure's raw record and saves it, with an "Availability
    /// Change" step; saves of one structure less than 1.5 s apart make one
    /// step. An edit that changes nothing records and sends nothing.
    void saveStructure(const QString& id, const RawEdit& change);
    /// `saveStructure`, answering once the server has taken the body (true) or not.
    QCoro::Task<bool> savingStructure(QString id, RawEdit change);
    /// Stores a structure's raw record and sends it; records no step. With
    /// `renameEvents` the server renames the events made from the structure
    /// too, and the whole range is loaded again.
    void putStructure(const QString& id, const QJsonObject& body, bool renameEvents = false);
    /// `putStructure`, answering whether the server took the body. Saves of
    /// one structure go out one at a time, in the order they were asked for.
    QCoro::Task<bool> sendStructure(QString id, QJsonObject body, bool renameEvents = false);
    /// "Availability Change": puts the structure's raw settings back.
    UndoStep structureStep(const QString& id, const QJsonObject& raw);
    /// Saves the full structure order as one undoable step named "Reorder".
    /// (The plain `setOrder` setter keeps its name.) No edits-off gate.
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

    // ---- Booking-page commands, slot counts and page previews ----

    /// Sends one page change {key: value} as an undoable step named `name`. No gate.
    void setPage(
        const QString& structureId, const QString& pageId, const QString& key, bool value, const QString& name);
    /// `setPage`, answering whether the server made the change: false without
    /// a connection or when the server refused it.
    QCoro::Task<bool> settingPage(QString structureId, QString pageId, QString key, bool value, QString name);
    /// Copies a page of the structure's record right after it, with a free
    /// slug and the title followed by " copy", and saves the record.
    void duplicatePage(const QString& structureId, const QString& pageId);
    /// Shows a drawing of a structure's availability in its layer over the
    /// laid-out days: its listings (when given) and open spans, and the
    /// edited page's slots (when given).
    void showDrawing(const QString& structureId, const std::optional<QList<Listings::Listing>>& listings,
        const QList<Span>& open, const std::optional<QList<Span>>& slots);
    /// Counts the bookable times of the live pages of one structure, or of
    /// all, for the coming year into `slotCounts`; six requests at a time.
    QCoro::Task<void> countSlots(std::optional<Structure> structure = std::nullopt);
    /// At most this many slot counts are asked for at once.
    static constexpr int slotCountsAtOnce = 6;

    // ---- The owner's own booking ----
    // No edits-off gate: nothing of the model's data changes before the
    // server has taken the booking. The own booking itself is the model's
    // tracked `ownBooking`.

    /// Starts booking one of the owner's own pages from the calendar: closes
    /// the sheet, the editor, the selection and the poll draft and loads the
    /// page's slots for its default length. Leaves an editor with a settings draft first.
    void startBooking(const AdminPage& page, const QString& structureId);
    /// The form's length choice: a different length drops the chosen slot and loads the slots again.
    void setBookingLength(const Length& length);
    /// Chooses the slot starting less than 30 s from `start`; none when no slot does.
    void chooseBookingSlot(const QDateTime& start);
    /// Books the chosen slot; true once booked (the own booking ends, "Booked"
    /// shows, queued edits go out and the view is read again). A failure
    /// becomes the error text and keeps the booking as it was.
    QCoro::Task<bool> confirmBooking(QString name, QString email, QString phone, QString notes);
    /// Ends the own booking and turns its chosen slot into a selected new-event draft.
    void bookAsEvent();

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
    /// Appends a booking page with default settings, named `name`, to the structure and saves it.
    void createPage(const QString& structureId, const QString& name);
    /// The record of a new booking page titled `title` (trimmed), its lengths
    /// those of `firstAuto` (the first page's "auto"), its address free among `taken`.
    static QJsonObject newPageRecord(const QString& title, const QJsonObject& firstAuto, const QSet<QString>& taken);
    /// Whether the account lacks its availability calendars: Google connected,
    /// no reconnection needed, no availability calendar.
    bool lacksAvailabilityCalendars() const;

    /// "Rename Events": puts `raw` back with renaming, and gives the step that puts back what it replaced.
    UndoStep renamingStep(const QString& structureId, const QJsonObject& raw);

private:
    void saveConfigure(const QString& structureId, const ConfigureDraft& draft);
    void showNewStructure(bool manual, std::function<void(const Structure&)> made);
    QCoro::Task<void> offerAvailabilityCalendars(bool manual, std::function<void(const Structure&)> made);
    void hideDialogs();

    QHash<QString, QJsonObject> m_rawStructures;
    QHash<QString, SlotCount> m_slotCounts;
    std::optional<QString> m_newSlotsFor;
    QStringList m_order;
    QStringList m_linksOrder;
    QList<PrivateLink> m_privateLinks;
    QList<Span> m_pageSlots;
    std::optional<QString> m_hoveredStructureId;
    std::optional<QString> m_draftStructure;
    AvailabilityDialogs* m_availabilityDialogs = nullptr;
};
