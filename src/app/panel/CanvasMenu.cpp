// The calendar canvas's context menu: the entries for each kind of hit and
// the one builder that makes them a QMenu.
#include "app/panel/CanvasMenu.h"
#include "base/SkeletonText.h"

#include "app/modal/WindowModal.h"
#include "app/panel/ClosureMenuItem.h"
#include "base/Clock.h"
#include "base/TimeText.h"
#include "grid/GridRange.h"
#include "model/bookings/BookingsSection.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/ModelHosts.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/polls/PollsSection.h"
#include "model/range/RangePanelSection.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include <QCursor>
#include <QDesktopServices>
#include <QLocale>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

// Turns a click on the calendar canvas into a flat list of entries, then turns that list into a
// QMenu. The model is read while the list is built, to decide which entries apply and how they are
// titled. The work behind an entry is a closure that runs later, with a weak pointer to the model
// and copies of the values it needs. Questions and bookings started from an entry run as
// coroutines that go on only while the server scope they began in has not ended. Building the
// entries for a poll time can also change which options are selected.
MenuEntry MenuEntry::action(QString title, std::function<void()> run, QString key, std::optional<bool> checked)
{
    return { Kind::Action, std::move(title), std::move(key), checked, std::move(run) };
}

MenuEntry MenuEntry::separator()
{
    return { Kind::Separator, {}, {}, std::nullopt, {} };
}

MenuEntry MenuEntry::section(QString title)
{
    return { Kind::Section, std::move(title), {}, std::nullopt, {} };
}

namespace CanvasMenu {

namespace {

    using Model = QPointer<CalendarModel>;

    /// The entries being built, with the model they act on.
    class Builder {
    public:
        // Keeps the model twice: the reference is for reading while the list is built, the weak
        // pointer is what the finished actions carry. The builder itself is gone by the time an
        // action runs.
        explicit Builder(CalendarModel& model)
            : m_model(&model)
            , model(model)
        {
        }

        /// An item whose action runs with the model, while it is still there.
        void item(const QString& title, const QString& key, std::function<void(CalendarModel&)> action)
        {
            // A local copy for the lambda to capture. Naming m_model in the lambda would capture
            // the builder's `this`, which no longer exists when the user picks the entry.
            Model weak = m_model;
            entries.append(MenuEntry::action(
                title,
                [weak, action] {
                    if (weak)
                        action(*weak);
                },
                key));
        }
        void item(const QString& title, std::function<void(CalendarModel&)> action)
        {
            item(title, {}, std::move(action));
        }
        /// A checkable item, on or off as `checked` says.
        void check(const QString& title, bool checked, std::function<void(CalendarModel&)> action)
        {
            item(title, {}, std::move(action));
            // The call above appends at the end, so the last entry is the one just made. Giving
            // `checked` a value, even false, is what makes the entry checkable in build().
            entries.last().checked = checked;
        }
        void separator() { entries.append(MenuEntry::separator()); }

        /// The delete item for one event, or for the whole selection when it holds
        /// this event and others.
        void deleteItem(const EventRef& ref)
        {
            // With three events selected and this one among them the title is "Delete 3 Events";
            // with three others selected it is "Delete" and this event alone goes. The choice is
            // fixed here, but deleteSelection() works on the selection as it stands when the entry
            // is picked.
            const QList<EventRef> selected = model.editState().selectedRefs();
            const bool several = selected.size() > 1 && selected.contains(ref);
            const QString title = several ? u"Delete %1 Events"_s.arg(selected.size()) : u"Delete"_s;
            item(title, [several, ref](CalendarModel& m) {
                if (several)
                    m.gridEdits().deleteSelection();
                else
                    m.gridEdits().deleteEvent(ref);
            });
        }

        Model m_model;
        CalendarModel& model;
        QList<MenuEntry> entries;
    };

    // False for an event without a ref. Callers rely on this: once it returns true they
    // dereference the ref without another test.
    bool writableRef(const CalendarModel& model, const std::optional<EventRef>& ref)
    {
        return ref && model.calendars().writable(ref->calendarId);
    }

    /// "Rename…" for an event of a writable calendar; events of availability
    /// calendars take their titles from their structure and offer none. The
    /// new title is asked in the window's modal, starting from the old one.
    void renameItem(Builder& b, const CalendarEvent& event)
    {
        const std::optional<EventRef> ref = event.ref();
        // The order matters: the availability test dereferences the ref, which the first test has
        // shown to be there.
        if (!writableRef(b.model, ref) || b.model.calendars().isAvailabilityCalendar(ref->calendarId))
            return;
        b.item(u"Rename…"_s, [ref = *ref, old = event.title](CalendarModel& m) {
            // The coroutine takes its values as parameters and captures nothing. Parameters are
            // copied into the coroutine's frame and last through the wait, while captures would
            // live in the lambda object, which is gone after the first suspension.
            [](QPointer<CalendarModel> weak, EventRef ref, QString old) -> QCoro::Task<void> {
                // The event is the server's shown now: a change of server
                // takes the question down and renames nothing on the next.
                const ServerScope begun = ServerScope::of(weak);
                const QString title = u"Rename Event"_s;
                const QString placeholder = u"Title"_s;
                const QString confirm = u"Rename"_s;
                QCoro::Task<std::optional<QString>> asking
                    = WindowModal::shared().askText(begun, title, std::nullopt, placeholder, old, confirm);
                const std::optional<QString> typed = co_await std::move(asking);
                // No answer becomes an empty string here, so a dismissed question and a title of
                // blanks both end in no rename. "  Lunch " is sent as "Lunch", and nothing is sent
                // if the old title was already "Lunch".
                const QString trimmed = typed.value_or(QString()).trimmed();
                if (!begun.ended() && !trimmed.isEmpty() && trimmed != old)
                    begun->gridEdits().rename(ref, trimmed);
            }(&m, ref, old);
        });
    }

    /// Whether the poll being edited may change: open, or the unsaved quick poll.
    bool pollEditable(const CalendarModel& model, const std::optional<Poll>& poll)
    {
        if (!poll)
            return false;
        // The quick draft counts as editable whatever its status says, but it takes both tests:
        // the draft must be a quick one and the poll must carry the draft's id.
        return poll->status == u"open"_s || (model.polls().pollDraftQuick() && poll->id == EditState::draftPoll());
    }

    bool editsPoll(const CalendarModel& model)
    {
        const auto edit = model.editState().edit();
        return edit && edit->view == EditView::Poll;
    }

    // Takes in every option, disabled and past ones too, and gives an empty set when there is no
    // poll.
    QSet<QString> optionIds(const std::optional<Poll>& poll)
    {
        QSet<QString> ids;
        if (poll)
            for (const Poll::Option& option : poll->options)
                ids.insert(option.optionId);
        return ids;
    }

    void allDayEntries(Builder& b, const AllDayItem& item)
    {
        const CalendarEvent event = item.event;
        b.item(u"Copy"_s, [title = event.title](CalendarModel& m) { m.copy(title, u"Copied"_s); });
        renameItem(b, event);
        const auto ref = event.ref();
        // The separator comes with the delete item, so a calendar that can't be written to leaves
        // no rule at the end of the menu.
        if (writableRef(b.model, ref)) {
            b.separator();
            b.deleteItem(*ref);
        }
    }

    /// "Book <resource>" for every resource the user may book, over the
    /// picked range the click lies in; the booking is the server's to accept.
    void bookEntries(Builder& b, const PickedRange& picked)
    {
        CalendarModel& model = b.model;
        if (!model.connection() || model.reach().offline())
            return;
        QList<Resource> bookable;
        for (const Resource& resource : model.workspaces().resources())
            if (resource.canBook())
                bookable.append(resource);
        // Leaves before the separator is added, so a user with nothing to book sees no stray rule.
        if (bookable.isEmpty())
            return;
        b.separator();
        for (const Resource& resource : std::as_const(bookable)) {
            // The name as it stands: an "&" is no shortcut mark.
            const QString shown = QString(resource.name).replace(u'&', u"&&"_s);
            // The title has its "&" doubled, while the plain name is kept apart for the toast:
            // "R&D" is titled "Book R&&D", which the menu draws as "Book R&D", and the toast says
            // "R&D Booked".
            b.item(u"Book "_s + shown, [id = resource.id, name = resource.name, picked](CalendarModel& m) {
                [](QPointer<CalendarModel> weak, QString id, QString name, PickedRange picked) -> QCoro::Task<void> {
                    const ServerScope begun = ServerScope::of(weak);
                    if (begun.ended())
                        co_return;
                    // Two optionals lie one inside the other. The outer one is empty when the
                    // scope ended during the wait, the inner one when the booking was refused, so
                    // both have to be looked into before the toast.
                    QCoro::Task<std::optional<std::optional<ResourceBooking>>> booking = unlessEnded(
                        begun->bookings().book(id, picked.start, picked.end, std::nullopt, std::nullopt, std::nullopt));
                    const std::optional<std::optional<ResourceBooking>> answer = co_await std::move(booking);
                    // Another server now: nothing to tell.
                    if (!answer)
                        co_return;
                    // A refusal is the model's error already.
                    if (*answer && !begun.ended())
                        begun->showToast(name + u" Booked"_s);
                }(&m, id, name, picked);
            });
        }
    }

    void emptyEntries(Builder& b, const CanvasHit::Empty& empty)
    {
        CalendarModel& model = b.model;
        // Drawing must be possible and no poll may be open for editing; otherwise a click on empty
        // grid gives no entries, and so no menu.
        if (!model.gridEdits().canDraw() || editsPoll(model))
            return;
        const QDateTime start = emptyStart(model, empty.day, empty.minute);
        const Calendar cal = model.calendar();
        const QDateTime day = cal.addDays(model.anchor(), empty.day).value_or(model.anchor());
        // The exact minute clicked, unlike `start`, which is moved back and snapped. Testing
        // `start` against the ranges could miss a range the pointer really lies in.
        const QDateTime clicked = day.addSecs(qint64(empty.minute * 60));
        std::optional<PickedRange> picked;
        for (const PickedRange& range : model.pickedRanges().editRanges())
            if (range.start <= clicked && clicked < range.end)
                picked = range;
        // A function, not a rectangle, so the cursor's position is read when the choice asks for
        // it and not when the menu is built.
        const auto pointer = [] { return QRectF(QCursor::pos(), QSizeF(1, 1)); };
        const QList<TimeChoice> choices
            = model.rangePanel().timeChoices(start, picked, picked && picked->allDay, pointer);
        for (const TimeChoice& choice : choices) {
            switch (choice.kind) {
            case TimeChoice::Kind::Action:
                // The choices are local to this function, so the closure keeps its own copy of
                // `run`. The test inside matters because calling an empty std::function throws.
                b.item(choice.title, choice.key, [run = choice.run](CalendarModel&) {
                    if (run)
                        run();
                });
                break;
            case TimeChoice::Kind::Header:
                b.entries.append(MenuEntry::section(choice.title));
                break;
            case TimeChoice::Kind::Separator:
                b.separator();
                break;
            }
        }
        // An all-day range gets no booking entries, as bookEntries() sends the range's start and
        // end as they are.
        if (picked && !picked->allDay)
            bookEntries(b, *picked);
    }

    void pollTimeEntries(Builder& b, const QString& id)
    {
        CalendarModel& model = b.model;
        const std::optional<Poll> poll = model.polls().editPoll();
        if (!editsPoll(model) || !pollEditable(model, poll))
            return;
        // A click on an option outside the selection makes it the whole selection; a click inside
        // leaves the selection alone. This has to come before selectionEnables() is read below,
        // since the title and the entries that change the selection depend on it.
        if (!model.editState().selectedOptions().contains(id))
            model.editState().setSelectedOptions({ id });
        b.item(model.polls().selectionEnables() ? u"Enable"_s : u"Disable"_s, [](CalendarModel& m) {
            // Asked again when the entry is picked, so the change follows the selection of that
            // moment and not the one the title was made from.
            m.polls().changeSelected(m.polls().selectionEnables() ? u"enable"_s : u"disable"_s);
        });
        if (poll && poll->id != EditState::draftPoll()) {
            const QDateTime now = Clock::shared().now();
            const auto option = std::find_if(
                poll->options.begin(), poll->options.end(), [&](const Poll::Option& o) { return o.optionId == id; });
            // The winner is the option clicked, not the selection. It is offered if that option is
            // still in the poll, isn't disabled and isn't past; the draft poll is kept out by the
            // test above.
            if (option != poll->options.end() && !option->disabled.value_or(false) && !option->isPast(now))
                b.item(u"Pick Winner"_s, [p = *poll, id](CalendarModel& m) { m.gridEdits().pickWinner(p, id); });
        }
        b.separator();
        b.item(u"Select All"_s,
            [](CalendarModel& m) { m.editState().setSelectedOptions(optionIds(m.polls().editPoll())); });
        b.item(u"Invert Selection"_s, [](CalendarModel& m) {
            // Set subtraction: options a, b and c with a selected leave b and c. Both sides are
            // read when the entry is picked.
            m.editState().setSelectedOptions(optionIds(m.polls().editPoll()) - m.editState().selectedOptions());
        });
        b.separator();
        b.item(u"Remove"_s, [](CalendarModel& m) { m.polls().changeSelected(u"remove"_s); });
    }

    void listingEntries(Builder& b, const GridItem::Source::Structure& source)
    {
        CalendarModel& model = b.model;
        if (source.id) {
            if (const auto structure = model.structures().structure(source.id)) {
                b.item(u"Setup “"_s + structure->name + u"”"_s,
                    [id = *source.id](CalendarModel& m) { m.navigation().openStructure(id); });
                b.separator();
            }
        }
        std::optional<EventRef> ref;
        // The ref of the event that came with the listing is preferred; the calendars are asked to
        // find one from the listing only when that gives none.
        if (source.event)
            ref = source.event->ref();
        if (!ref)
            ref = model.calendars().listingRef(source.listing);
        if (!writableRef(model, ref))
            return;
        // Title and times are taken from the listing now, so the duplicate matches what was on the
        // grid when the menu was opened.
        EventCopy copy { ref->calendarId, source.listing.title, source.listing.start, source.listing.end, false, ref };
        b.item(u"Duplicate"_s, [copy](CalendarModel& m) {
            const QList<EventCopy> copies { copy };
            const QString name = u"Duplicate"_s;
            m.gridEdits().make(copies, name);
        });
        b.separator();
        b.deleteItem(*ref);
    }

    void holdEntries(Builder& b, const CalendarEvent& event)
    {
        // A hold with no poll time behind it gets no entries at all, and build() then makes no
        // menu.
        const auto held = b.model.gridEdits().heldTime(event);
        if (!held)
            return;
        const Poll poll = held->first;
        const QString optionId = held->second.optionId;
        b.item(u"Confirm Time"_s, [poll, optionId](CalendarModel& m) { m.gridEdits().pickWinner(poll, optionId); });
        b.item(u"Edit Poll…"_s, [poll](CalendarModel& m) { m.polls().openPoll(poll); });
        if (poll.shareUrl)
            b.item(u"Copy Poll Link"_s, [link = *poll.shareUrl](CalendarModel& m) { m.copy(link); });
        if (const auto page = adminPage(poll.hostUrl))
            b.item(u"Open Poll Admin Page"_s, [url = *page](CalendarModel&) { QDesktopServices::openUrl(url); });
    }

    /// Copies one event: the selection when the event is in it, else the event
    /// alone into the clipboard, and its text onto the system clipboard.
    void copyEvent(CalendarModel& m, const GridItem& item, const CalendarEvent& event)
    {
        const auto ref = event.ref();
        const QList<Selection> selected = m.editState().allSelected();
        const bool inSelection = std::any_of(selected.begin(), selected.end(), [&](const Selection& s) {
            const auto* e = std::get_if<Selection::Event>(&s.item);
            return e && e->event.ref() == ref;
        });
        // If copySelection() reports that it copied nothing, the code goes on and copies the one
        // event instead.
        if (inSelection && m.gridEdits().copySelection())
            return;
        // There may be no copy to take. The clipboard and the toast are then passed over, but the
        // event's text below is still put on the system clipboard.
        if (const auto copy = m.gridEdits().copyOf(Selection { item.key, Selection::Event { event }, QRectF() })) {
            m.editCursor().setClipboard({ *copy });
            m.showToast(u"Event Copied"_s);
        }
        Pasteboard::copy(eventText(event));
    }

    void eventEntries(Builder& b, const GridItem& item, const CalendarEvent& event)
    {
        CalendarModel& model = b.model;
        if (model.bookings().isBookingEvent(event) || model.bookings().isListedBooking(event)) {
            b.item(u"Show Booking"_s, [event](CalendarModel& m) { m.bookings().showBooking(event); });
            b.separator();
        }
        const auto ref = event.ref();
        const bool writable = writableRef(model, ref);
        if (writable)
            b.item(u"Duplicate"_s, u"d"_s, [event](CalendarModel& m) { m.gridEdits().duplicate(event); });
        b.item(u"Copy"_s, u"c"_s, [item, event](CalendarModel& m) { copyEvent(m, item, event); });
        renameItem(b, event);

        // Whether the event can start a poll: it must have times, must not be a hold itself, and
        // the model must be online.
        const bool seeds = !event.allDay && !event.hold.value_or(false) && !model.reach().offline();
        QList<CalendarEvent> chosen;
        for (const Selection& s : model.editState().allSelected())
            if (const auto* e = std::get_if<Selection::Event>(&s.item))
                if (!e->event.allDay && !e->event.hold.value_or(false))
                    chosen.append(e->event);
        // Being selected isn't enough, the clicked event must be among the chosen. The start is
        // compared as well because two events without a ref compare equal by ref alone.
        const bool several = chosen.size() > 1
            && std::any_of(chosen.begin(), chosen.end(),
                [&](const CalendarEvent& e) { return e.ref() == ref && e.start == event.start; });
        const bool bookable = model.bookings().canBook(event);
        if (bookable || seeds) {
            b.separator();
            if (bookable)
                b.item(u"Create Booking…"_s, [event](CalendarModel& m) { m.bookings().startBooking(event); });
            if (seeds && several) {
                QList<Span> times;
                QList<EventRef> from;
                // `from` can end up shorter than `times`: an event without a ref still gives its
                // time to the poll but no source, so the two lists can't be paired by index.
                for (const CalendarEvent& e : chosen) {
                    times.append(Span { e.start, e.end });
                    if (const auto r = e.ref())
                        from.append(*r);
                }
                b.item(u"Create Poll from %1 Events"_s.arg(chosen.size()),
                    [title = event.title, times, from](
                        CalendarModel& m) { m.polls().askPoll(title, times, from, {}, {}); });
            } else if (seeds) {
                QList<EventRef> from;
                if (ref)
                    from.append(*ref);
                const QList<Span> times { Span { event.start, event.end } };
                b.item(u"Create Poll from Event"_s, [title = event.title, times, from](CalendarModel& m) {
                    m.polls().askPoll(title, times, from, {}, {});
                });
            }
        }
        // A resource booking behind the event: its state, where the user may book.
        if (const std::optional<EventBooking> booking = model.workspaces().booking(event);
            booking && booking->resource.canBook()) {
            b.separator();
            // One entry for each state, with the current one ticked.
            for (const BookingState state : bookingState::allCases())
                b.check(bookingState::title(state), state == booking->state,
                    [state, event](CalendarModel& m) { m.bookings().setState(state, event); });
        }
        // `writable` is true only when `ref` holds a value, which the dereference below needs. A
        // listed booking in a calendar that can't be written to gets its own delete, which asks
        // first and needs the model to be online.
        if (writable) {
            b.separator();
            b.deleteItem(*ref);
        } else if (model.bookings().isListedBooking(event) && !model.reach().offline()) {
            b.separator();
            b.item(u"Delete Booking"_s, [event](CalendarModel& m) {
                const QString title = u"Delete “"_s + event.title + u"”?"_s;
                [](QPointer<CalendarModel> weak, QString title, CalendarEvent event) -> QCoro::Task<void> {
                    const ServerScope begun = ServerScope::of(weak);
                    Questions* questions = begun.questionsOn(&WindowModal::shared());
                    // Without a place to ask in, nothing is deleted: the deletion hangs on a yes.
                    if (!questions)
                        co_return;
                    QCoro::Task<bool> asking = questions->askDelete(title, std::nullopt);
                    const bool yes = co_await std::move(asking);
                    if (yes && !begun.ended()) {
                        QCoro::Task<void> deleting = begun->bookings().deleteListedBooking(event);
                        co_await std::move(deleting);
                    }
                }(&m, title, event);
            });
        }
    }

} // namespace

QDateTime emptyStart(const CalendarModel& model, int day, double minute)
{
    // Starts half an hour before the click, so that an hour-long event would lie around the
    // pointer: a click at minute 600 snaps from 570. The result is held between 0 and 1380, which
    // is 23 times 60, leaving an hour before minute 1440. A click at minute 10 gives -20 to snap,
    // and a result below zero becomes 0.
    const double snapped = std::clamp(snapMinutes(minute - 30, false), 0.0, 1380.0);
    const Calendar cal = model.calendar();
    const QDateTime first = cal.addDays(model.anchor(), day).value_or(model.anchor());
    return first.addSecs(qint64(snapped * 60));
}

// The link comes with the poll and is later opened outside the app, so it has to parse strictly
// and name a host. An https link passes with any host, http only with a loopback host, and any
// other scheme gives nothing, which drops the menu entry.
std::optional<QUrl> adminPage(const std::optional<QString>& hostUrl)
{
    if (!hostUrl)
        return std::nullopt;
    const QUrl url(*hostUrl, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https"_s)
        return url;
    if (scheme == u"http"_s) {
        // Plain http only to this machine.
        const QString host = url.host().toLower();
        const QStringList parts = host.split(u'.');
        // Four parts are needed, the first exactly "127" and each a number from 0 to 255. A last
        // part of 300 fails, as does a name that merely begins with "127.".
        const bool ipv4Loopback = parts.size() == 4 && parts.first() == u"127"_s
            && std::all_of(parts.begin(), parts.end(), [](const QString& part) {
                   bool ok = false;
                   const int value = part.toInt(&ok);
                   return ok && value >= 0 && value <= 255;
               });
        // QUrl::host() gives an IPv6 host without its square brackets, hence the bare form
        // compared here.
        if (host == u"localhost"_s || host == u"::1"_s || ipv4Loopback)
            return url;
    }
    return std::nullopt;
}

QString eventText(const CalendarEvent& event)
{
    // The complete date, as the event card writes it.
    return event.title + u'\n' + skeletonText(event.start, "yMMMMEEEEd") + u", "_s + timeRange(event.start, event.end);
}

// Holds are told apart from other events here, since they offer their poll's actions in place of
// the event's. A hit that matches no branch gives an empty list. The actions stay valid after the
// builder goes, as they hold copies.
QList<MenuEntry> entries(CalendarModel& model, const CanvasHit& hit)
{
    Builder b(model);
    if (const auto* allDay = hit.allDay()) {
        allDayEntries(b, allDay->item);
    } else if (const auto* empty = hit.empty()) {
        emptyEntries(b, *empty);
    } else if (const auto* item = hit.item()) {
        const GridItem::Source& source = item->item.source;
        if (const auto* mark = std::get_if<GridItem::Source::Mark>(&source.value)) {
            pollTimeEntries(b, mark->id);
        } else if (const auto* listing = source.structure()) {
            listingEntries(b, *listing);
        } else if (const CalendarEvent* event = source.event()) {
            if (event->hold.value_or(false))
                holdEntries(b, *event);
            else
                eventEntries(b, item->item, *event);
        }
    }
    return b.entries;
}

std::unique_ptr<QMenu> build(const QList<MenuEntry>& entries)
{
    // Separators and section titles alone don't make a menu. Null is returned then, so callers
    // have to test the result before showing it.
    const bool anyItem = std::any_of(
        entries.begin(), entries.end(), [](const MenuEntry& e) { return e.kind == MenuEntry::Kind::Action; });
    if (!anyItem)
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::Action: {
            // The item is handed the menu because QMenu::addAction() doesn't take ownership of an
            // action passed to it.
            auto* action = new ClosureMenuItem(entry.title, entry.run, menu.get());
            // Keys are stored as a bare letter: "d" becomes "Ctrl+D", which Qt maps to the Command
            // key on macOS.
            if (!entry.key.isEmpty())
                action->setShortcut(QKeySequence(u"Ctrl+"_s + entry.key.toUpper()));
            // Tests that a value is present, not that it is true: an entry holding false is still
            // checkable and is drawn unticked.
            if (entry.checked) {
                action->setCheckable(true);
                action->setChecked(*entry.checked);
            }
            menu->addAction(action);
            break;
        }
        case MenuEntry::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuEntry::Kind::Section:
            menu->addSection(entry.title);
            break;
        }
    }
    return menu;
}

// Null when the hit offers nothing to do; otherwise the caller owns the menu and must keep it for
// as long as it is open.
std::unique_ptr<QMenu> menu(CalendarModel& model, const CanvasHit& hit)
{
    return build(entries(model, hit));
}

} // namespace CanvasMenu
