#pragma once

// What the model tells its views: the tracked fields and a set of them.
// Kept apart from the model so a section's header and a view's observer can
// name fields without reading the whole model.

#include <QMetaType>
#include <QtGlobal>

#include <array>
#include <bit>
#include <cstddef>
#include <initializer_list>

/// The tracked properties, one field each.
enum class ModelField : quint8 {
    // core
    Loading,
    LoadVersion,
    LoadedRange,
    Generation,
    PastBefore,
    Refreshing,
    // the stores the model owns; each marks its field when it changes
    Workspaces,
    People,
    Workbench,
    Notifications,
    // connection
    Connection,
    ConnectShown,
    // the server's reachability (the shared `ServerReach`'s, marked only on a real change)
    Offline,
    GoogleLapse,
    // navigation
    DayCount,
    Month,
    ViewingFirst,
    MiniMonth,
    Anchor,
    HourHeight,
    ScrollKey,
    VideoCallStatus,
    FirstWeekday,
    // width classes, sidebar, docking
    SidebarShown,
    SidebarFollowsEdit,
    SidebarReveal,
    EditReveal,
    EditorDockRoom,
    CalendarFrame,
    WidthClass,
    SidebarInstant,
    // sheets and messages
    Sheet,
    BookingToShow,
    LinkToShow,
    StructureListShown,
    Leaving,
    Tip,
    Toast,
    Error,
    // undo
    UndoVersion,
    // overlay and picks
    OverlayHeld,
    CommandHeld,
    ShiftHeld,
    OverlayLatched,
    ShownStructures,
    HoverStructures,
    LastPickedStructure,
    // layers and peeks
    PeekPreview,
    PeekPillsHidden,
    PeekStructure,
    // local display preferences
    StyleVersion,
    EventTextSize,
    BlackDark,
    TranslucentSidebar,
    ExtraRoundedCorners,
    Appearance,
    // server-synced display preferences, avoid-overlap
    HiddenCalendars,
    SidebarHidden,
    HiddenStructures,
    CalendarOrder,
    HiddenFolded,
    AvoidOverlap,
    // calendars
    CalendarInfos,
    Google,
    // each read of the Google status and the account's calendars, changed or not
    GoogleRead,
    ICloud,
    // the calendars the shown account leaves out, as asked for in this session
    CalendarsLeftOut,
    ActiveCalendar,
    SeenCalendars,
    DraftCalendar,
    // server data and structures
    SlotCounts,
    Overview,
    RawStructures,
    // each read of the structures from the server, changed or not
    StructuresRead,
    Order,
    LinksOrder,
    Events,
    Layers,
    Polls,
    PrivateLinks,
    PageSlots,
    NewSlotsFor,
    HoveredStructureId,
    DraftStructure,
    // edit state
    Edit,
    LastStructureId,
    SettingsDraft,
    MarkToolbar,
    SelectedOptions,
    ActiveStructure,
    OwnBooking,
    EditLength,
    // grid draft and ranges
    Selection,
    Picked,
    DraftPreview,
    DraftStartsAllDay,
    DraftUnplaced,
    DraftMove,
    Reveal,
    Dropped,
    EditCursor,
    EditRanges,
    // range panel: its own state (lit row, slots pick, typing, free resources)
    RangePanel,
    // poll draft
    PollDraft,
    QuickPollColors,
    PollDraftWithin,
    // edit queue
    StuckEdits,

    FieldCount
};

/// A set of tracked fields that changed. Usable in constant expressions,
/// so the inputs of a derived value are constants beside it.
class ModelChanges {
public:
    constexpr ModelChanges() = default;
    constexpr ModelChanges(ModelField field) { set(field); }
    constexpr ModelChanges(std::initializer_list<ModelField> fields)
    {
        for (ModelField field : fields)
            set(field);
    }

    constexpr bool has(ModelField field) const { return (m_words[word(field)] & bit(field)) != 0; }
    constexpr bool intersects(const ModelChanges& other) const
    {
        for (std::size_t i = 0; i < m_words.size(); ++i)
            if ((m_words[i] & other.m_words[i]) != 0)
                return true;
        return false;
    }
    constexpr bool isEmpty() const
    {
        for (quint64 w : m_words)
            if (w != 0)
                return false;
        return true;
    }
    /// Calls `action` with each field of the set, in the fields' order.
    template <typename Action> constexpr void forEach(Action action) const
    {
        for (std::size_t i = 0; i < m_words.size(); ++i)
            for (quint64 w = m_words[i]; w != 0; w &= w - 1)
                action(ModelField(i * 64 + std::size_t(std::countr_zero(w))));
    }
    constexpr int size() const
    {
        int count = 0;
        for (quint64 w : m_words)
            count += std::popcount(w);
        return count;
    }

    constexpr ModelChanges& operator|=(const ModelChanges& other)
    {
        for (std::size_t i = 0; i < m_words.size(); ++i)
            m_words[i] |= other.m_words[i];
        return *this;
    }
    friend constexpr ModelChanges operator|(ModelChanges a, const ModelChanges& b) { return a |= b; }
    friend constexpr bool operator==(const ModelChanges&, const ModelChanges&) = default;

private:
    static constexpr std::size_t count = std::size_t(ModelField::FieldCount);
    static constexpr std::size_t word(ModelField field) { return std::size_t(field) / 64; }
    static constexpr quint64 bit(ModelField field) { return quint64(1) << (std::size_t(field) % 64); }
    constexpr void set(ModelField field) { m_words[word(field)] |= bit(field); }

    std::array<quint64, (count + 63) / 64> m_words {};
};

Q_DECLARE_METATYPE(ModelChanges)
