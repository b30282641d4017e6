#pragma once

// The event card's state: what one selection of the canvas shows and edits,
// its derived facts and every operation of the card. No widget: the card's
// view (`InspectorCard`) lays out rows from it and calls its operations.

#include "model/core/CalendarModel.h"
#include "model/core/ServerScope.h"
#include "model/grid/DraftPreview.h"
#include "model/grid/DraftReading.h"
#include "model/grid/Selection.h"
#include "phrase/RepeatRule.h"
#include "phrase/TextRange.h"
#include "records/CalendarEvent.h"
#include "records/CalendarInfo.h"
#include "records/EventDetail.h"
#include "records/EventRef.h"
#include "records/Poll.h"
#include "records/Workspace.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QUrl>

#include <QCoroTask>

#include <bitset>
#include <functional>
#include <optional>

class QWidget;
class ShownCard;

class InspectorView : public QObject {
    Q_OBJECT

public:
    /// The fields a change report names.
    enum Field {
        DetailField,
        TitleField,
        TimesField, ///< start, end, allDay, timedBefore
        ZoneField,
        CalendarField,
        RuleField,
        LocationField,
        NotesField,
        DraftLookField, ///< draftColour, draftFree, draftVisibility, hoveredColour
        GuestField,
        HeightField,
        FocusField,
        SelectionField,
        FieldCount
    };
    using Changes = std::bitset<FieldCount>;

    /// A start and an end.
    struct Times {
        QDateTime start;
        QDateTime end;
        friend bool operator==(const Times&, const Times&) = default;
    };

    /// One entry of a pop-up menu: its title, its check mark and what choosing it does.
    struct MenuItem {
        QString title;
        bool on = false;
        std::function<void()> action;
    };

    /// One piece of the detail section: its name, what it shows as text (a
    /// piece whose key is unchanged is kept, not built again), its group
    /// (the first and last groups are spaced apart from the others) and how
    /// its widget is built.
    /// A row is built for the event the card shows: it is kept while its key
    /// is unchanged and the card still shows that event, and its closures reach
    /// the card through a `ShownCard`. A row that shows nothing of the event
    /// (a divider) says so and is kept across events too.
    struct DetailRow {
        enum class Group { First, Middle, Last };
        QString name;
        QString key;
        Group group = Group::Middle;
        std::function<QWidget*()> build;
        bool acrossEvents = false;
    };

    /// The calendar row as it is drawn now.
    struct CalendarRow {
        std::optional<QString> currentId;
        std::optional<CalendarInfo> current;
        QString name;
        RGB colour;
        QList<CalendarInfo> options;
        bool canChoose = false;
    };

    /// A card for `selection`; nothing is read from it until `appear()`.
    InspectorView(CalendarModel& model, Selection selection, std::optional<EventDetail> initialDetail = std::nullopt,
        QObject* parent = nullptr);
    /// A times save still waiting is sent now.
    ~InspectorView() override;

    CalendarModel& model() const { return *m_model; }

    // ---- Lifecycle (the card's triggers) ----

    /// The card comes on screen: fills its fields, reads the video-call status
    /// once when the model has none, and starts the detail fetch for the key.
    void appear();
    /// The host hands the card another selection: the same key under the
    /// same scope only follows the item's span; a new key, or the same key
    /// of another server or account, is `retarget` without a detail in hand.
    void setSelection(const Selection& selection);
    /// The host hands a kept card another event, with the detail in hand for
    /// it: what the card leaves is saved or sent as when it closes, and the
    /// card starts over for the event as a new card would. The same key
    /// under the same scope is `setSelection`.
    void retarget(const Selection& selection, std::optional<EventDetail> initialDetail);
    /// Which of the events handed to the card in turn it shows: a request
    /// begun for one event touches the card only while it still shows that one.
    quint64 shownEvent() const { return m_shownEvent; }
    /// The server scope the shown item belongs to: the one current when it
    /// was handed to the card. Once it has ended (another server or account,
    /// a sign-out) the card sends nothing more, whatever still waits.
    const ServerScope& scope() const { return m_scope; }
    /// The card for what is made for the event it shows now (see `ShownCard`).
    ShownCard shownCard();
    /// Whether `selection` is the item shown, under the model's scope.
    bool showing(const Selection& selection) const;
    /// The measured height; a change places the panel again on the next turn.
    void setHeight(double height);

    // ---- Fields ----

    const Selection& selection() const { return m_selection; }
    const std::optional<EventDetail>& initialDetail() const { return m_initialDetail; }
    const std::optional<EventDetail>& detail() const { return m_detail; }
    const QString& title() const { return m_title; }
    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    bool allDay() const { return m_allDay; }
    std::optional<Times> timedBefore() const { return m_timedBefore; }
    QTimeZone zone() const { return m_zone; }
    bool zoneChanged() const { return m_zoneChanged; }
    std::optional<QString> hoveredColour() const { return m_hoveredColour; }
    std::optional<QString> calendarId() const { return m_calendarId; }
    std::optional<RepeatRule> draftRule() const { return m_draftRule; }
    const QString& location() const { return m_location; }
    const QString& notes() const { return m_notes; }
    /// Whether a times save waits.
    bool timesSaveWaiting() const { return m_timesSave.has_value(); }
    std::optional<QString> draftColour() const { return m_draftColour; }
    bool draftFree() const { return m_draftFree; }
    const QString& draftVisibility() const { return m_draftVisibility; }
    const QString& guest() const { return m_guest; }
    double height() const { return m_height; }
    bool titleFocused() const { return m_titleFocused; }

    // Two-way bindings of the text fields and the draft's looks.
    void setTitle(const QString& title);
    void setTitleFocused(bool focused);
    void setLocation(const QString& location);
    void setLocationFocused(bool focused);
    void setNotes(const QString& notes);
    void setNotesFocused(bool focused);
    void setGuest(const QString& guest);
    void setHoveredColour(const std::optional<QString>& colour);
    void setDraftColour(const std::optional<QString>& colour);
    void setDraftFree(bool free);
    void setDraftVisibility(const QString& visibility);

    // ---- Facts, computed on every read ----

    std::optional<CalendarEvent> event() const;
    std::optional<EventRef> ref() const;
    bool isDraft() const { return m_selection.isDraft(); }
    bool isListingSlot() const { return std::holds_alternative<Selection::Structure>(m_selection.item); }
    bool pollable() const;
    bool restricted() const;
    bool editable() const;
    QString originalTitle() const;
    Times span() const;
    /// The poll and option a held time of the card's event stands for.
    std::optional<std::pair<Poll, Poll::Option>> held() const;

    /// The draft as the card holds it now.
    DraftPreview draftNow() const;

    // ---- Detail and reset ----

    /// Fills every editable field from the selection and the detail in hand.
    void reset();
    /// Fetches the event's detail; an answer for a key no longer shown is dropped.
    QCoro::Task<void> loadDetail();

    // ---- Header and title ----

    /// Whether the header shows "Delete".
    bool showsDelete() const { return editable() && !isDraft() && ref().has_value(); }
    void deleteEvent();
    void close();
    /// Sends a changed title of an event; creates a draft.
    void saveTitle();

    // ---- Detail rows (CardView+Details.cpp) ----

    /// The detail rows of a loaded event, in order.
    QList<DetailRow> details(const EventDetail& detail);
    /// Saves the typed location with `resource` (none: no resource), after
    /// asking to drop or make a resource booking where that changes.
    void saveLocation(const std::optional<Resource>& resource);
    /// The location field went away: a changed text is saved with the
    /// resource it names.
    void locationFieldGone();
    /// The description field lost the focus: a changed text is saved.
    void saveNotes();
    /// The visibility options as menu entries, the current one checked;
    /// choosing another calls `onChange` with its raw value.
    static QList<MenuItem> visibilityItems(const QString& value, std::function<void(const QString&)> onChange);
    /// The visibility menu's face; a click pops up `visibilityItems`.
    static QWidget* visibilityMenu(const QString& value, std::function<void(const QString&)> onChange);

    // ---- Guests, video, colour, reminders and draft rows ----
    // (CardView+Guests.cpp, +Video.cpp, +Colours.cpp, +Reminders.cpp, +Draft.cpp)

    QList<DetailRow> participantsRows(const EventDetail& detail);
    QList<DetailRow> videoRows(const EventDetail& detail);
    QList<DetailRow> colourRow(const EventDetail& detail);
    QList<DetailRow> notificationsRow(const EventDetail& detail);
    /// The rows of a new draft.
    QList<DetailRow> draftDetails();

    // ---- Saving detail edits (CardView+Save.cpp) ----

    /// Saves one property patch of the shown event (a JSON null is a value,
    /// not a missing key): the detail shows it at once, the model queues it
    /// with its undo and the detail is read again. Nothing for a draft.
    void save(const QJsonObject& props, bool notify = false);
    /// Makes the draft an event (its title must not be blank).
    void create();

    // ---- When rows ----

    /// The user's calendar placed in the card's zone.
    Calendar zoned() const;
    /// Midnight of an all-day card's last day; never before `start`.
    QDateTime lastDay() const;
    bool spansDays() const;
    /// The days the day fields' month grids shade: from the start to the
    /// last second before the end (an all-day card: its first to its last
    /// day), both included; never backwards.
    std::pair<QDateTime, QDateTime> daySpan() const;
    QString durationText() const;
    /// The read-only texts of the when rows, one per line (the zone line not included).
    QStringList readOnlyTimes() const;

    void moveDay(const QDateTime& day);
    void moveEndDay(const QDateTime& day);
    void setStart(const QDateTime& start);
    void setEnd(const QDateTime& end);
    void typedStart(const QString& text);
    void typedEnd(const QString& text);
    std::optional<QDateTime> endOnItsDay(const QString& text) const;
    void setZone(const QTimeZone& zone);
    void moveAllDay(const std::optional<QDateTime>& first, const std::optional<QDateTime>& last);
    /// Shows the card's times on the grid at once and sends them after a quiet moment.
    void saveTimes();
    /// Whether the all-day switch shows.
    bool showsAllDaySwitch() const { return isDraft() || m_detail.has_value(); }
    void setAllDay(bool on);

    // ---- Repeat ----

    std::optional<RepeatRule> currentRule() const;
    /// Whether the repeat row takes no changes.
    bool repeatDisabled() const;
    void setRule(const std::optional<RepeatRule>& rule);

    // ---- Calendar ----

    CalendarRow calendarRow() const;
    /// The menu entries of the calendar row: shown calendars, then hidden ones.
    std::pair<QList<MenuItem>, QList<MenuItem>> calendarMenu();
    void moveTo(const QString& calendar, const std::optional<QString>& from);

    // ---- Held poll slot ----

    /// Whether "Confirm time" takes a click.
    bool canConfirm(const Poll::Option& option) const;
    /// Settles the poll on the option and closes the card at once.
    void confirmTime(const Poll& poll, const Poll::Option& option);

    // ---- The draft's typed title (CardView+Phrase.cpp) ----

    /// The reading of the draft's typed title.
    const DraftReading& reading() const { return m_reading; }
    /// The phrase last read from the draft's title.
    const std::optional<EventPhrase>& phrase() const { return m_reading.phrase; }
    /// The recognised words of the typed title, in the phrase's order.
    QList<TextRange> marks() const;
    /// Looks up a place typed into the draft's title half a second after the
    /// typing that named it; what is found replaces the typed place in the
    /// location while the location still reads as typed.
    void lookUpTypedPlace();

    // ---- Participants (CardView+Guests.cpp) ----

    /// The addresses in the add field's text: the pieces between commas and
    /// spaces that hold an "@", in typed order.
    static QStringList typedAddresses(const QString& typed);
    /// `guests` with `addresses` appended, each unless an address equal
    /// ignoring case is there already; an empty list first takes the
    /// organiser's address, else the id of the primary calendar of `calendars`.
    static QList<EventDetail::Attendee> withAddresses(QList<EventDetail::Attendee> guests,
        const std::optional<EventDetail::Organizer>& organizer, const QList<CalendarInfo>& calendars,
        const QStringList& addresses);
    /// The "attendees" value of a participant list: "email", and "optional"
    /// only for optional guests.
    static QJsonArray attendeesValue(const QList<EventDetail::Attendee>& guests);
    /// The user's own participant line when it is asked to answer (present,
    /// and not the organiser).
    static std::optional<EventDetail::Attendee> answering(const EventDetail& detail);
    /// Whether the participants row shows its poll button.
    bool showsPollButton() const { return !m_allDay && pollable(); }
    /// Adds the typed addresses to the detail's participants, once the user
    /// chose whether to tell them; the field is emptied only then.
    void addGuests();
    /// Sends the participants without every entry of exactly this address.
    void removeGuest(const QString& email);
    /// Asks whether to tell the guests, then sends `guests` as the new list.
    void setGuests(const QList<EventDetail::Attendee>& guests, bool inviting = false);
    /// true to tell the guests, false not to, none to cancel.
    QCoro::Task<std::optional<bool>> askNotify(bool inviting);
    /// Sends the user's answer to the invitation; the guests are always told.
    void respond(const QString& response);
    /// Asks for a poll over the card's times, from the shown event.
    void pollFromEvent();

    // ---- Video call (CardView+Video.cpp) ----

    enum class VideoKind { meet, zoom };
    /// The event's conference link: the text as stored and its parsed address.
    struct VideoLink {
        VideoKind kind = VideoKind::meet;
        QString text;
        QUrl url;
    };
    /// The Meet link when it parses as an address, else the Zoom link when it does.
    static std::optional<VideoLink> videoLink(const EventDetail& detail);
    /// Whether "Join" may hand the address to the desktop: links are written
    /// by other people, so only https, or http on a loopback host.
    static bool joinable(const QUrl& url);
    /// The add menu's entries from the model's Zoom status of this moment.
    QList<MenuItem> videoMenu();
    /// The add menu closed: reads the Zoom status again for its next opening.
    void videoMenuClosed();
    /// Opens a joinable link in the default handler; anything else is refused.
    bool join(const VideoLink& link);
    void copyLink(const VideoLink& link);
    /// Asks the server to attach (`on`) or drop a conference of that kind.
    void setVideo(VideoKind kind, bool on);

    // ---- Colour (CardView+Colours.cpp) ----

    /// One colour swatch: its fill, its mark, its tooltip (also its identity
    /// for the shared hover) and what a click does.
    struct Swatch {
        RGB colour;
        bool on = false;
        QString tip;
        std::function<void()> action;
    };
    /// The event's swatches: its calendar's colour, the eleven event colours
    /// and, while it has no colour id, the label colour set elsewhere.
    QList<Swatch> colourSwatches(const EventDetail& detail) const;
    /// The draft's swatches: its calendar's colour and the eleven event colours.
    QList<Swatch> draftSwatches() const;
    /// The colour of the draft's calendar; the fallback grey when unknown.
    RGB draftCalendarColour() const;
    /// Saves an event colour id, or none for the calendar's colour.
    void chooseColour(const std::optional<QString>& id);

    // ---- Notifications (CardView+Reminders.cpp) ----

    /// "At time of event", "2 hours before", "1 week before (email)", ….
    static QString reminderText(const EventDetail::Reminder& reminder);
    /// The reminders the row lists: the calendar's defaults while the event
    /// uses them, else its own.
    static QList<EventDetail::Reminder> shownReminders(const EventDetail& detail);
    /// Saves `reminders` as the event's own.
    void setReminders(const QList<EventDetail::Reminder>& reminders);
    /// The add menu; an entry with an empty title is a divider.
    QList<MenuItem> reminderMenu(const EventDetail& detail);

    // ---- The draft's rows (CardView+Draft.cpp) ----

    /// Whether the draft's people row offers a poll: timed, and no editor open.
    bool draftOffersPoll() const;
    /// Asks for a poll over the draft's times; the draft goes once it is confirmed.
    void draftPoll();

Q_SIGNALS:
    /// The fields that changed in the last event-loop turn.
    void changed(InspectorView::Changes changes);
    /// The card asks the panel host to fit itself; emitted on the turn after a height change.
    void fitRequested();

private:
    /// A times save waiting for its quiet moment.
    struct PendingTimes {
        EventRef ref;
        Times times;
        /// The event's times before the burst, put back when the save is refused.
        Times before;
        /// The scope the times were set in; nothing goes out once it has ended.
        ServerScope scope;
    };

    void mark(Field field);
    void setTimes(const QDateTime& start, const QDateTime& end);
    void followSpan();
    /// The event's times as the model shows them now.
    Times modelTimes(const EventRef& ref) const;
    /// Sends a waiting times save now; awaitable, so a later change of the
    /// same event cannot land before it.
    QCoro::Task<void> flushTimes();
    /// Sends a waiting times save of `card` first, then whether a change
    /// begun in `scope` may still go out: the model is there and the scope
    /// has not ended.
    static QCoro::Task<bool> readyAfterTimes(
        QPointer<CalendarModel> model, QPointer<InspectorView> card, ServerScope scope);
    static QCoro::Task<void> sendTimes(QPointer<CalendarModel> model, QPointer<InspectorView> card,
        PendingTimes pending, std::optional<QString> zoneId);
    QCoro::Task<void> waitAndSendTimes(quint64 generation);
    /// Sends a waiting times save now, without the card: it is for the event the card leaves.
    void sendWaitingTimes();
    void startDetailTask();

    // The detail rows' pieces, for events and drafts.
    DetailRow bookingRow(const CalendarEvent& shown);
    DetailRow locationRow(const std::optional<EventDetail>& detail);
    DetailRow descriptionRow(const std::optional<EventDetail>& detail, std::function<void()> onSave);
    DetailRow freeBusyRow(const EventDetail& detail);
    static DetailRow dividerRow(const QString& name);
    static QCoro::Task<void> askAndSaveLocation(QPointer<CalendarModel> model, QPointer<InspectorView> card,
        quint64 shown, EventRef ref, std::optional<Resource> resource, QString kept, std::optional<EventDetail> detail,
        ServerScope scope);

    // A save: the shown fields before it and as it wrote them, put back when
    // the model refuses the change.
    struct ShownFields {
        bool free = false;
        QString visibility;
        std::optional<QString> colorId;
        QString location;
        QString description;

        static ShownFields of(const EventDetail& detail);
        /// Writes the patch's values of the five fields into `detail`.
        static void write(EventDetail& detail, const QJsonObject& props);
        /// Puts back the fields `props` wrote (this holds what they were),
        /// each only while it still shows `written`: a later save or reading
        /// owns it otherwise.
        void putBack(EventDetail& detail, const QJsonObject& props, const ShownFields& written) const;
    };
    /// The undo of a patch against `detail`, with the resource the old location names.
    static std::optional<QJsonObject> undoFor(
        CalendarModel& model, const QJsonObject& props, bool notify, const std::optional<EventDetail>& detail);
    static QCoro::Task<void> sendSave(QPointer<CalendarModel> model, QPointer<InspectorView> card, quint64 shown,
        EventRef ref, QJsonObject props, bool notify, std::optional<QJsonObject> undo,
        std::optional<ShownFields> before, std::optional<ShownFields> written);

    // The draft's typed title: the reading, the times last seen by the
    // times watcher, and the generation of the latest place lookup.
    void readTypedTitle(const QString& text);
    void watchDraftTimes();
    QCoro::Task<void> waitAndLookUp(quint64 generation, QString place);
    DraftReading m_reading;
    std::optional<DraftReading::Times> m_lastDraftTimes;
    quint64 m_placeLookup = 0;

    QPointer<CalendarModel> m_model;
    ServerScope m_scope;
    Selection m_selection;
    std::optional<EventDetail> m_initialDetail;
    std::optional<EventDetail> m_detail;
    QString m_title;
    QDateTime m_start;
    QDateTime m_end;
    bool m_allDay = false;
    std::optional<Times> m_timedBefore;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    bool m_zoneChanged = false;
    std::optional<QString> m_hoveredColour;
    std::optional<QString> m_calendarId;
    std::optional<RepeatRule> m_draftRule;
    QString m_location;
    QString m_notes;
    std::optional<PendingTimes> m_timesSave;
    quint64 m_timesGeneration = 0;
    std::optional<QString> m_draftColour;
    bool m_draftFree = false;
    QString m_draftVisibility = QStringLiteral("default");
    QString m_guest;
    double m_height = 0;
    bool m_titleFocused = false;

    // What the location and description fields last took from a detail, and
    // their focus: a detail replaces only what the user is not editing.
    QString m_locationTaken;
    QString m_notesTaken;
    bool m_locationFocused = false;
    bool m_notesFocused = false;

    bool m_appeared = false;
    quint64 m_shownEvent = 0;
    Times m_lastSpan;
    std::optional<DraftPreview> m_lastDraft;
    std::optional<DraftMove> m_lastDraftMove;
    std::optional<QString> m_lastDraftCalendar;
    Changes m_pending;
    bool m_flushQueued = false;
    bool m_fitQueued = false;
};

/// The card as the rows and closures made for one event reach it: the card
/// while it still shows that event of a scope that has not ended, else
/// nothing, as if it had closed.
/// Whatever outlives a change of event (a row on its way out, a menu still
/// open, a question waiting for its answer) holds one, so nothing made for
/// one event acts on the next.
class ShownCard {
public:
    ShownCard() = default;
    explicit ShownCard(InspectorView* card)
        : m_card(card)
        , m_shown(card ? card->shownEvent() : 0)
    {
    }

    InspectorView* data() const
    {
        return m_card && m_card->shownEvent() == m_shown && !m_card->scope().ended() ? m_card.data() : nullptr;
    }
    operator InspectorView*() const { return data(); }
    InspectorView* operator->() const { return data(); }
    InspectorView& operator*() const { return *data(); }

private:
    QPointer<InspectorView> m_card;
    quint64 m_shown = 0;
};

inline ShownCard InspectorView::shownCard()
{
    return ShownCard(this);
}
