#pragma once

#include "base/Calendar.h"
#include "base/Defaults.h"
#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/core/ModelTask.h"
#include "model/core/ServerScope.h"
#include "model/range/RangePanelState.h"
#include "model/range/RangeRow.h"
#include "model/range/TimeChoice.h"
#include "records/AdminPage.h"
#include "records/PickedRange.h"
#include "records/PrivateLink.h"
#include "records/Span.h"
#include "records/Structure.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <utility>

/// The range panel beside picked time ranges: its state (`RangePanelState`)
/// and the model side of its rows: when it shows and where, typing over a
/// picked range, the menu for a picked time, the rows with their keyboard
/// stepping, the page chosen for the slot actions, the availability and
/// slots messages, private links, which resources are free over a picked
/// range, and the one-line text of a range.
class RangePanelSection final : public RangePanelState, private ModelSection {
public:
    RangePanelSection(CalendarModel& core, Defaults defaults, PickedRangesSection& pickedRanges,
        EditCursorSection& editCursor, ReachSection& reach, StructuresSection& structures, EditStateSection& editState,
        PeeksSection& peeks, WorkspacesSection& workspaces, GridDraftsSection& gridDrafts, GridEditsSection& gridEdits,
        NavigationSection& navigation);

    // ---- Range text (RangePanelSection+Text.cpp) ----

    /// A picked range as one line: "09:00→10:30, Mar 5" for times, "Mar 30→Apr 2"
    /// for whole days (`days`). `end` is excluded, so an end at midnight ends
    /// on the day before. In a 12-hour locale each clock carries its AM/PM marker.
    QString rangeText(const QDateTime& start, const QDateTime& end, bool days = false) const;

    // ---- Shown and placed, rows, the slots page (RangePanelSection.cpp) ----

    /// Whether the range panel is shown: nothing edited, no own booking, and
    /// either a picked range with nothing selected while a click picks a
    /// time, or the selection is the draft the panel turned into.
    bool rangePanelShown() const;
    /// What the panel stands beside: the selection's rectangle, else the
    /// picked range's, else the zero rectangle (screen coordinates).
    QRectF rangePanelRect() const;
    /// Turns the picked range into a new-event draft whose title starts with `text`.
    void typeOverRange(const QString& text);
    /// The menu for a picked time: new event, polls, paste.
    QList<TimeChoice> timeChoices(const QDateTime& start, const std::optional<PickedRange>& inRange, bool wholeDays,
        std::function<QRectF()> rect);
    /// The key the panel files what it learns of a picked range under.
    static QString rangeKey(const Span& range);
    /// The picked ranges, in the order picked, as spans.
    QList<Span> pickedSpans() const;
    /// The picked ranges that are not whole days, earliest first.
    QList<Span> timedPickedSpans() const;
    /// The panel's actions for the picked ranges; none when none is picked.
    std::optional<RangeRows> rangeRows();
    /// Lights the row `step` places down (negative: up) among the actionable rows.
    void stepRangeRow(int step);
    /// Runs the lit row; false when none ran.
    bool runRangeRow();

    /// A structure offered on the panel with its live pages.
    struct StructurePages {
        Structure structure;
        QList<AdminPage> pages;
    };
    /// The structures (not resources) with live pages, each with those pages.
    QList<StructurePages> slotsByAvailability() const;
    /// The saved pick's structure and live page, when it still names one.
    std::optional<std::pair<Structure, AdminPage>> rangeSlotsPage() const;
    /// The saved pick while it names a live page.
    std::optional<RangeSlotsPick> rangeSlotsPick() const;
    void setRangeSlotsPick(const std::optional<RangeSlotsPick>& pick);
    /// Shows (or removes) the picked page's slots as the preview over the calendar.
    void previewRangeSlots(bool on);

    // ---- Messages, private links, free resources (RangePanelSection+Actions.cpp) ----

    /// Copies the open times of the offered structures inside the ranges.
    void copyAvailabilityMessage(const QList<Span>& ranges);
    /// Copies the picked page's slots inside the ranges, with its link.
    void copySlotsMessage(const QList<Span>& ranges);
    /// The day keys that cover a range: its first day and the day after its last.
    static std::pair<QString, QString> rangeDays(const Span& range, const Calendar& calendar);
    /// The parts of the slots inside the ranges at least `minutes` (at least one) long, by start.
    static QList<Span> parts(const QList<Span>& slots, const QList<Span>& within, qint64 minutes);

    /// Creates a private booking link of the picked page for the ranges and copies it.
    void createPrivateLink(const QList<Span>& ranges);
    /// One item of the menu of private links: its title and the token it shows.
    struct PrivateLinkItem {
        QString title;
        QString token;
    };
    /// The items for the loaded links among `tokens`, in their order; none when none is loaded.
    std::optional<QList<PrivateLinkItem>> privateLinkMenu(const QStringList& tokens) const;
    /// Reveals a loaded link in the links sheet.
    void showPrivateLink(const QString& token);
    /// Asks, then deletes a private link.
    void askDeletePrivateLink(const PrivateLink& link);

    /// Learns which resources are free over the whole range, at most
    /// `freeResourceRequests` requests at a time. A cancelled search writes
    /// nothing; a resource whose request failed stays unknown.
    QCoro::Task<void> findFreeResources(Span range, std::optional<ModelTask> task = std::nullopt);
    static constexpr int freeResourceRequests = 6;
    /// The search the panel's list keeps going while it shows: each picked
    /// range in turn, one after the other, under the scope it began in (it
    /// throws `ScopeEnded` once that ended). It runs until `shown` is
    /// cancelled (the list went), the picked ranges change or the answers are
    /// dropped; a run begun later replaces it. A stopped run writes nothing.
    QCoro::Task<void> searchFreeResources(ModelTask shown);
    /// After a drop: the list still shown searches its ranges afresh; nothing
    /// while no list shows.
    QCoro::Task<void> searchFreeResourcesAgain();
    /// Whether free spans, chained from the range's start, cover it without a gap.
    static bool coversRange(QList<Span> free, const Span& range);

private:
    QCoro::Task<void> runAvailabilityCopy(
        ServerScope begun, QStringList structures, QString from, QString to, QList<Span> ranges, quint64 copy);
    QCoro::Task<void> runSlotsCopy(ServerScope begun, RangeSlotsPick pick, QString from, QString to, QList<Span> ranges,
        std::optional<qint64> partMinutes, std::optional<QString> link, quint64 copy);
    /// Copies a message unless a later copy began meanwhile; an empty one copies nothing.
    void finishRangeCopy(const QString& text, quint64 copy);
    QCoro::Task<void> runCreatePrivateLink(ServerScope begun, RangeSlotsPick pick, QList<Span> ranges);
    QCoro::Task<void> runDeletePrivateLink(PrivateLink link);

    /// Stops the list's run when the picked ranges are no longer its own.
    void followPickedRanges();

    /// Counts the message copies begun: a later one supersedes one in flight.
    quint64 m_rangeCopies = 0;
    /// The shown list whose search runs (cancelled once it went), the run and its ranges.
    std::optional<ModelTask> m_freeList;
    std::optional<ModelTask> m_freeRun;
    QList<Span> m_freeRunRanges;

    // The sections below this one that it calls.
    PickedRangesSection& m_pickedRanges;
    EditCursorSection& m_editCursor;
    ReachSection& m_reach;
    StructuresSection& m_structures;
    EditStateSection& m_editState;
    PeeksSection& m_peeks;
    WorkspacesSection& m_workspaces;
    GridDraftsSection& m_gridDrafts;
    GridEditsSection& m_gridEdits;
    NavigationSection& m_navigation;
};
