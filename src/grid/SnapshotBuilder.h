#pragma once

#include "base/Calendar.h"
#include "grid/GridDays.h"
#include "grid/GridInput.h"
#include "grid/GridLayout.h"
#include "grid/GridLooks.h"
#include "grid/GridSnapshot.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <deque>
#include <map>
#include <optional>
#include <vector>

/// The values the build takes that hold for the whole program rather than
/// for one model: the calendar (zone and first weekday), the event text size
/// and whether dark grounds are black. A build depends on nothing else than
/// these, its input and the scheme.
struct GridBuildSettings {
    Calendar calendar;
    EventTextSize eventTextSize = EventTextSize::Standard;
    bool blackDark = false;
};

/// Builds the grid's picture from its input in one pass, phase by phase:
/// the frame with the stripes, the timed events, the structures and the
/// rest. Reads the input only.
class SnapshotBuilder {
public:
    SnapshotBuilder(const GridInput& input, bool dark, const GridBuildSettings& settings);

    /// The picture, timed ("snapshot built") and greyed while the server is
    /// out of step with Google.
    static GridSnapshot snapshot(const GridInput& input, bool dark, const GridBuildSettings& settings);
    /// The picture as built, never greyed.
    GridSnapshot build();

    /// A span of time drawn over the grid as a card.
    struct Mark {
        QString key;
        QDateTime start;
        QDateTime end;
        bool disabled = false;
        bool selected = false;
    };
    /// The card items of `marks`, day by day; a later card of a day tucks
    /// under the earlier card that reaches its start.
    QList<GridItem> layoutMarks(
        const QList<Mark>& marks, const RGB& rgb, bool selecting, bool resizable, bool dashed = true) const;
    Mark optionMark(const Poll::Option& option) const;
    /// Keeps only the outlines and containers of a "manual" structure; none otherwise.
    static void keepMarquees(GridSnapshot& snapshot, const std::optional<Structure>& structure);

    const GridDays& days() const { return m_days; }
    const GridSnapshot& current() const { return s; }

private:
    // Frame
    void setTopLevel();
    GridRange gridRange(const PickedRange& range) const;
    void addPhaseMark(const QString& label);
    void writePhaseLog() const;
    // Stripes: which layers own stripes and take lanes, each day's lane
    // order, then each owner's stripes of its listings and open spans.
    void stripesPhase();
    struct StripeLayers {
        QList<const StructureLayer*> owners;
        QList<const StructureLayer*> lanes;
    };
    StripeLayers stripeLayers() const;
    /// Per day, the ids of the lane layers with a listing piece that day, in
    /// lane order; each day's lane count goes into the picture.
    QHash<int, QStringList> stripeDayOrder(const QList<const StructureLayer*>& laneLayers);
    struct SubLane {
        double from = 0;
        double to = 0;
        int lane = 0;
    };
    /// The edited structure's listing pieces packed into lanes within its own.
    struct SubLanes {
        QHash<QString, int> ofPiece;
        QHash<int, QList<SubLane>> byDay;
        int listingLane(const QString& pieceBase, const DayPiece& piece) const;
        int spanLane(const DayPiece& piece) const;
    };
    struct StripeOwner {
        QString id;
        RGB colour;
        const QHash<int, QStringList>& dayOrder;
        SubLanes subLanes;
    };
    void addOwnerStripes(const StructureLayer& layer, const QHash<int, QStringList>& dayOrder);
    SubLanes editedSubLanes(const StructureLayer& layer);
    void addStripes(
        const StripeOwner& owner, const QDateTime& start, const QDateTime& end, const QString& title, bool solid);
    // Timed events
    void eventsPhase();
    void addDraftItems();
    // Structures
    void structuresPhase();
    /// Plans a listing's block: its looks once, a cut for every day it reaches.
    void addBlock(const QString& key, const std::optional<QString>& structureId, const Listings::Listing& listing,
        const SharedEvent& event, const RGB& base, bool movable, const std::optional<EventRef>& ref);
    struct BlockCut {
        qsizetype plan = 0;
        DayPiece piece;
        QString key;
    };
    /// Makes the item of one cut of a planned block in `item`, a new item.
    void fillBlock(GridItem& item, const BlockCut& cut) const;
    std::pair<RGB, RGB> blockColours(const RGB& base) const;
    void tileOutlines(bool filled, const QHash<QString, int>& rank);
    void finishOutlines();
    void editColumnMarks();
    // Rest
    void allDayLanes();
    void ownBooking();
    void cardOverlay(const Structure& structure, bool selecting);
    void peekPreview();
    void bookingItems();
    void recedeEvents();
    void fitRuns();
    // Keys that are still repeated in one list get an occurrence suffix.
    void uniqueKeys();

    QList<Span> openSpans(const StructureLayer& layer) const;
    /// The day pieces of a range, cut once per build: a listing is cut for its
    /// stripe lane, its stripe, its block and its frame.
    const QList<DayPiece> pieces(const QDateTime& start, const QDateTime& end);
    QString seconds(const QDateTime& date) const;
    QString eventIdText(const CalendarEvent& event) const;
    static QString pieceKey(const QString& base, const DayPiece& piece);
    /// An event's item on one day: its key, place, times and texts; the caller colours it.
    static GridItem eventPiece(
        const SharedEvent& event, const QString& key, const DayPiece& piece, const QString& title, const QString& time);
    /// A shown event as the items share it: it lives as long as the list it is in.
    SharedEvent shared(const CalendarEvent* event) const
    {
        return SharedEvent(std::shared_ptr<const CalendarEvent>(m_shown, event));
    }

    const GridInput& in;
    const bool m_dark;
    const GridBuildSettings m_settings;
    const GridDays m_days;
    const RGB m_surface;
    GridSnapshot s;
    double m_buildStart = 0;
    // The input's shown events, shared (not copied) with it: items point into this list.
    std::shared_ptr<const QList<CalendarEvent>> m_shown;
    QList<const CalendarEvent*> m_windowEvents;
    QHash<std::pair<qint64, qint64>, QList<DayPiece>> m_pieces;
    struct PhaseMark {
        QString label;
        double time = 0;
    };
    QList<PhaseMark> m_phaseMarks;
    bool m_pageOrPoll = false;
    bool m_noBlocks = false;
    bool m_keepStripes = false;
    RGB m_ink;
    std::optional<QString> m_editedId;
    QHash<QString, int> m_stripeLaneOf;
    // Timed events phase: the items of every day in one list, sorted by day once.
    QList<GridItem> m_timed;
    /// The looks the past events (by their keys) would have were they not
    /// past, for their look while the events recede (recedeEvents).
    QHash<QString, gridlooks::EventLook> m_presentLooks;
    QSet<QString> m_seenKeys;
    // Structures phase
    EventStyle m_style = EventStyle::Classic;
    QHash<QString, int> m_structureOrder;
    std::optional<QString> m_structureViewId;
    // A listing's block as every day's piece of it is drawn. Blocks are
    // planned first and their items made in their final place, day by day:
    // an item is large, and moving each through a list of its own cost more
    // than making it.
    struct BlockPlan {
        QString key;
        std::optional<QString> structureId;
        const Listings::Listing* listing = nullptr;
        SharedEvent event;
        RGB base;
        RGB fill;
        RGB text;
        std::optional<RGB> bar;
        QString time;
        QString laneBase; ///< the key of its stripe's lane, less the day, when drawn in that lane
        std::optional<EventRef> ref;
        int rank = 0;
        bool movable = false;
        bool selected = false;
        bool edited = false;
        bool stripeEdit = false;
        bool lifted = false;
    };
    QList<BlockPlan> m_blockPlans;
    // The planned blocks' day pieces, in the order they were planned.
    std::vector<BlockCut> m_blockCuts;
    // Listings made for availability events, kept where the plans point at them.
    std::deque<Listings::Listing> m_eventListings;
};
