/*
 * Runs a CalendarModel against two fake servers and moves its connection while a command,
 * question, undo or read is still under way. A test sets the server's answers, opens the model,
 * holds one request path, starts the command, pumps until that request is held, then switches and
 * releases it. Once the timers have run out, it reads the servers' logs by bearer key and the
 * model's own state. Two large tables drive most commands: one compares their writes with an
 * uninterrupted run, the other refuses a step and expects the reason on return. The tests after
 * them take undo, replaced events, rooms, kept records, scopes and drafts one at a time. Holds go
 * in after the model has settled, and a log is read before it is cleared for the next account.
 */
#include "GridEditSupport.h"
#include "TestMain.h"
#include "base/IsoDate.h"
#include "model/accounts/AccountsSection.h"
#include "model/accounts/ServerAdminSection.h"
#include "model/bookings/BookingFinder.h"
#include "model/bookings/BookingsSection.h"
#include "model/calendars/CalendarsSection.h"
#include "model/calendars/ImportSection.h"
#include "model/core/CommandScope.h"
#include "model/core/FailureText.h"
#include "model/core/ServerSteps.h"
#include "model/core/ShownAgain.h"
#include "model/details/EventDetailsSection.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/notifications/LinksSection.h"
#include "model/notifications/NotificationsSection.h"
#include "model/overlay/PeeksSection.h"
#include "model/people/PeopleSection.h"
#include "model/polls/PollsSection.h"
#include "model/preferences/AvoidOverlapSection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/range/RangePanelSection.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"
#include "model/undo/UndoSection.h"

#include "fakeserver/NotificationServer.h"
#include "fakeserver/PeopleServer.h"
#include "fakeserver/WorkspaceServer.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/structures/StructureSendsSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "net/ServerReach.h"
#include "shared/AppProfile.h"
#include "shared/SavedState.h"

#include <QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>

namespace {

/// Questions that stay up until answered or taken down, as the window's do.
class ModelServerScopeQuestions : public Questions {
public:
    // Counts the calls that reached this object. Tests wait for it to become 1 before they switch,
    // and compare it again at the end to prove that the next account was asked nothing.
    int asked = 0;
    int takenDown = 0;
    // The button index the next wait gives back. It can be set before the question is asked or
    // while it is up, and it serves one question, because `ask` takes it out as it returns.
    std::optional<int> answer;
    bool down = false;

    // Waits by polling: it wakes about every 5 ms and looks at `answer` and `down`. With neither
    // set the task stays pending, which is how a test keeps a question up across a switch. An
    // index ends it with that button, and a take-down ends it with no value.
    QCoro::Task<std::optional<int>> ask(
        QString, std::optional<QString>, std::optional<QString>, bool, QList<ModalButton>) override
    {
        ++asked;
        // Clears the flag a previous take-down left behind. Without this the loop below would end
        // at once, and a question asked under the next scope would come back unanswered although
        // nobody took it down.
        down = false;
        while (!answer && !down) {
            const std::chrono::milliseconds pause(5);
            QCoro::Task<void> sleeping = QCoro::sleepFor(pause);
            // Gives control back to the event loop between two looks, so the test code that sets
            // `answer`, or the model that calls `takeDown`, gets to run.
            co_await std::move(sleeping);
        }
        // A take-down is looked at before an answer. If both are set, the question ends without a
        // value and the answer stays for the next question.
        if (down)
            co_return std::nullopt;
        // Moves the index out and leaves the member empty, so a second question does not reuse the
        // first one's answer but waits for its own.
        co_return std::exchange(answer, std::nullopt);
    }
    // Just raises the flag; the pending `ask` notices on its next wake and finishes then. Tests
    // therefore pump until the task is done after a switch. The count goes up on each call,
    // whether or not a question is up.
    void takeDown() override
    {
        ++takenDown;
        down = true;
    }
};

/// The window's availability cards and poll question: each keeps the
/// answer it was handed, to be given later, as a user would.
class ModelServerScopeDialogs : public AvailabilityDialogs, public NewPollQuestion {
public:
    // What the configure card was opened with. It is empty until `showConfigure` runs, so a row
    // that dereferences it must have opened the card first, in its command or earlier in the same
    // lambda.
    std::optional<ConfigureDraft> draft;
    std::function<void(ConfigureDraft)> save;
    std::function<void(std::optional<bool>)> catchphrase;
    std::function<void(std::optional<bool>)> deleting;
    std::function<void(QString)> newPage;
    std::function<void(QString, int)> poll;

    void showConfigure(ConfigureDraft shown, std::function<void(ConfigureDraft)> saved) override
    {
        // Keeps a copy, so that a row can edit the draft and hand the edited one to `save`, just
        // as a card would after the user typed in it.
        draft = shown;
        save = std::move(saved);
    }
    // Keeps the answer callback and drops the second one, so a row can answer this question with
    // yes, no or no value but cannot use the other way out.
    void showCatchphrase(
        QString, QString, std::function<void(std::optional<bool>)> answer, std::function<void()>) override
    {
        catchphrase = std::move(answer);
    }
    void showDeleteAvailability(QString, bool, std::function<void(std::optional<bool>)> answer) override
    {
        deleting = std::move(answer);
    }
    // Keeps nothing: no row here answers this card, so a command that opens it stays without a
    // reply.
    void showNewAvailability(bool, std::function<void(const Structure&)>) override { }
    void showNewSlots(std::function<void(QString)> create) override { newPage = std::move(create); }
    // Leaves the kept callbacks in place. A row's late step can therefore still call one after the
    // model has hidden its card, and it is then up to the model to do nothing with the answer.
    void hide() override { }
    void ask(const QString&, int, std::function<void(QString, int)> create) override { poll = std::move(create); }
};

using ModelServerScopeCommand = std::function<void(CalendarModel&)>;
/// Sets the first server's answers up for a row; what it returns lives as long as the row.
using ModelServerScopeAnswers = std::function<std::shared_ptr<QObject>(FakeServer&)>;
/// What the model on the second server must not show of the row's command.
using ModelServerScopeCheck = std::function<bool(CalendarModel&)>;

} // namespace

// The test tables store their columns through Qt's metatype system. These declarations let the
// three std::function aliases be used with `addColumn` and `QFETCH`; the aliases have different
// signatures and so are three separate types.
Q_DECLARE_METATYPE(ModelServerScopeCommand)
Q_DECLARE_METATYPE(ModelServerScopeAnswers)
Q_DECLARE_METATYPE(ModelServerScopeCheck)

/// Every command finishes where it began. Each row of the table runs one
/// command against the first test server and moves the model on while the
/// command waits for one of its answers (each of its awaits in turn): to the
/// second server, or to another account of the same server (signed in with
/// another key). The command still sends every step it sends without a
/// switch, each to its own server with its own key; nothing of it reaches
/// the next server or account: no request, no list, undo step, error or
/// question. A question taken down by the switch begins nothing.
class TestModelServerScope : public GridEditSuite {
    Q_OBJECT

private:
    // Shared by the rows through the captured `this`. The main test assigns a new object before
    // each run, so callbacks bound to an earlier run's model are gone before the next command
    // opens its own cards.
    ModelServerScopeDialogs m_dialogs;

    static QString admin(const QString& path) { return FakeServer::adminPath(path); }

    /// The writes (anything but a GET) `server` received, with `key` when given.
    static QList<FakeServer::Request> writesTo(const FakeServer& server, const QString& key = {})
    {
        QList<FakeServer::Request> writes;
        // An empty key lets each non-GET request through. With a key, the writes of two accounts
        // on the same server can be told apart, although they are in one log.
        for (const FakeServer::Request& request : server.requests())
            if (request.method != u"GET"_s && (key.isEmpty() || sentWith(request, key)))
                writes.append(request);
        return writes;
    }
    /// The writes `server` received with `key`, as "METHOD path", in order.
    static QStringList writesOf(const FakeServer& server, const QString& key)
    {
        // Keeps the order and the repeats. Two saves of one path give two entries, so comparing
        // two such lists also catches a step that was left out, doubled or sent out of turn.
        QStringList writes;
        for (const FakeServer::Request& request : writesTo(server, key))
            writes.append(request.method + u' ' + request.path);
        return writes;
    }
    // Compares the whole Authorization value, so one key being the beginning of another does not
    // count as a match. On a shared server this header is what tells the first account's requests
    // from the next one's.
    static bool sentWith(const FakeServer::Request& request, const QString& key)
    {
        return request.header("authorization") == "Bearer " + key.toUtf8();
    }
    /// The requests to `path` sent with `key`.
    static QList<FakeServer::Request> requestsWith(const FakeServer& server, const QString& path, const QString& key)
    {
        QList<FakeServer::Request> sent;
        for (const FakeServer::Request& request : server.requestsTo(path))
            if (sentWith(request, key))
                sent.append(request);
        return sent;
    }

    /// Makes a quick poll of two times, one turned off, with a setting of its
    /// own, in place of the event "a": three requests, then the event's deletion.
    static void makePoll(CalendarModel& m)
    {
        // The event goes into the model before the draft names it as its source, because the
        // command ends by deleting it. Tests that want an occurrence of a series put their own
        // event in its place afterwards.
        m.setEvents({ GridEditSuite::timed(u"a"_s, 18, 10) });
        Poll draft;
        draft.id = EditState::draftPoll();
        draft.title = u"Sync"_s;
        Poll::Option first;
        first.optionId = u"m1"_s;
        first.start = GridEditSuite::at(18, 10);
        first.end = GridEditSuite::at(18, 11);
        Poll::Option off = first;
        off.optionId = u"m2"_s;
        off.start = GridEditSuite::at(18, 12);
        off.end = GridEditSuite::at(18, 13);
        // The second time is turned off, which a new poll has to be told in a step of its own. The
        // row for this helper therefore waits on `polls`, `polls/made1` and `polls/made1/options`;
        // without this flag the third step would have no reason to be sent.
        off.disabled = true;
        draft.options = { first, off };
        m.polls().setPollDraft(draft);
        m.polls().setPollDraftQuick(true);
        // The location is kept apart from the draft as a changed setting. It is what makes the
        // command follow the creation with a PATCH of `polls/made1`, the step that the failure
        // table refuses.
        m.polls().setPollDraftChanges(QVariantMap { { u"location"_s, u"Harbour"_s } });
        m.polls().setPollDraftSources({ EventRef { u"work"_s, u"a"_s } });
        m.gridEdits().createPollDraft();
    }

    /// Pastes a copy of the event "a" (its detail read first) and a new one:
    /// three requests.
    static void pasteTwo(CalendarModel& m)
    {
        m.setEvents({ GridEditSuite::timed(u"a"_s, 18, 10) });
        // The first copy names the event it came from, so its detail is read before it is made.
        // The second has no source and needs no read. That gives one detail read and two
        // creations, and a switch at the read finds both creations still to come.
        m.editCursor().setClipboard({ EventCopy { u"work"_s, u"A"_s, GridEditSuite::at(18, 10),
                                          GridEditSuite::at(18, 11), false, EventRef { u"work"_s, u"a"_s } },
            EventCopy { u"work"_s, u"Tea"_s, GridEditSuite::at(18, 12), GridEditSuite::at(18, 13) } });
        m.gridEdits().paste();
    }

    /// Adds a time to the listed poll "p1", edited: one request.
    static void addPollTime(CalendarModel& m)
    {
        Poll listed;
        listed.id = u"p1"_s;
        listed.title = u"Sync"_s;
        m.polls().setPolls({ listed });
        // `addPollTime` takes two times but no poll, so the edit state has to point to "p1" first.
        // The poll must also be in the list already, since the edit state holds just its id.
        m.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"p1"_s });
        m.polls().addPollTime(GridEditSuite::at(18, 10), GridEditSuite::at(18, 11));
    }

    /// Saves a new title of the listed poll "p1": one request.
    static void retitlePoll(CalendarModel& m)
    {
        Poll listed;
        listed.id = u"p1"_s;
        listed.title = u"Sync"_s;
        m.polls().setPolls({ listed });
        // The body carries the changed title alone. The callback for afterwards is empty, so the
        // row looks at the PATCH itself and not at anything chained after it.
        m.polls().savePollDraft(u"p1"_s, QJsonObject { { u"title"_s, u"Dinner"_s } }, [](const CommandScope&) {});
    }

    /// Settles the poll "p1" on its time "m1": one request.
    static void pickWinner(CalendarModel& m)
    {
        Poll listed;
        listed.id = u"p1"_s;
        listed.title = u"Sync"_s;
        m.gridEdits().pickWinner(listed, u"m1"_s);
    }

    /// Deletes the booking "bk1" listed in the bookings calendar: one request.
    static void deleteListed(CalendarModel& m)
    {
        CalendarEvent listed;
        // Both ids are needed to make this a booking and not a plain event: the calendar is the
        // bookings calendar, and the booking id "bk1" is what ends up in the path `bookings/bk1`.
        listed.calendarId = u"bookings"_s;
        listed.bookingId = u"bk1"_s;
        listed.title = u"Consultation"_s;
        listed.start = GridEditSuite::at(18, 10);
        listed.end = GridEditSuite::at(18, 11);
        m.bookings().deleteListedBooking(listed);
    }

    /// Saves the availability's settings and a page's password: two requests.
    static void savePagePassword(CalendarModel& m)
    {
        // The availability is opened for editing before anything is drafted. The draft then holds
        // two kinds of change, a field of the structure and a patch of its page "pg1", and one
        // save turns them into two writes: first `structures/s1`, then `structures/s1/pages/pg1`.
        m.editState().assignEdit(EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt });
        m.settingsDrafts().draftStructure(u"s1"_s, [](QJsonObject& record) { record.insert(u"name"_s, u"Advice"_s); });
        m.settingsDrafts().draftPagePatch(u"s1"_s, u"pg1"_s, u"password"_s, QJsonValue(u"harbour"_s));
        m.settingsDrafts().saveSettingsDraft();
    }

    /// Makes the availability whole in another order: two requests.
    static void makeWhole(CalendarModel& m)
    {
        // Sends an order that differs from the one listed, so that the order step has something to
        // write. With s1 and s2 listed, the order becomes s2, s1.
        QStringList order = m.structures().order();
        std::reverse(order.begin(), order.end());
        // Reversing a list of one or none changes nothing. With only s1 listed, the reversed list
        // is still s1; adding "s-new" makes it s1, s-new, so the command has a new order to send.
        if (order.size() < 2)
            order.append(u"s-new"_s);
        m.structureCommands().switchMode(u"s1"_s, true, order);
    }

    /// Makes a new event whose place is the workspace's room: the room's
    /// availability read, its question (declined unless answered), then the
    /// event made.
    static void makeWithRoom(CalendarModel& m)
    {
        // The drafted place and the second argument below are both "Room", which is also the event
        // name of the resource that `workspaces` lists. That match is what makes the command read
        // the room's availability before it makes the event.
        GridEdit::Create create { GridEditSuite::at(18, 14), GridEditSuite::at(18, 15), u"Lunch"_s, u"work"_s,
            std::nullopt, QJsonObject { { u"location"_s, u"Room"_s } }, std::nullopt };
        m.gridEdits().makeDrafted(create, u"Room"_s);
    }

    // The first server's answers some rows set up (`ModelServerScopeAnswers`).
    /// The first server lists a workspace with one resource, to the first
    /// account only: another account of the server has none of its own.
    static std::shared_ptr<QObject> workspaces(FakeServer& server)
    {
        // The store answers for the server as long as it exists, so the helper returns it and the
        // test holds it in a local for the run. Dropping the pointer early would end those answers
        // in the middle of a command.
        auto store = std::make_shared<WorkspaceServer>(server);
        const QJsonObject room { { u"id"_s, u"room"_s }, { u"name"_s, u"Room"_s }, { u"eventName"_s, u"Room"_s } };
        store->addWorkspace(
            QJsonObject { { u"id"_s, u"w1"_s }, { u"name"_s, u"Harbour"_s }, { u"resources"_s, QJsonArray { room } } });
        // Ties the listing to the first account's key. The other account of the same server gets
        // no workspace, so a room that turns up in its model can only have come from the command
        // under test.
        store->listOnlyTo(connectionTo(server).key);
        return std::shared_ptr<QObject>(store);
    }
    /// The workspace has one member, Ada.
    static std::shared_ptr<QObject> members(FakeServer& server)
    {
        const std::shared_ptr<QObject> kept = workspaces(server);
        // The cast relies on `workspaces` having made exactly this type. Building on that helper
        // keeps a single store for the server, now with a member added to it.
        static_cast<WorkspaceServer*>(kept.get())
            ->addMember({ { u"id"_s, u"m1"_s }, { u"workspaceId"_s, u"w1"_s }, { u"name"_s, u"Ada"_s },
                { u"role"_s, u"editor"_s } });
        return kept;
    }
    /// The first server knows one person, Ana.
    static std::shared_ptr<QObject> people(FakeServer& server)
    {
        auto store = std::make_shared<PeopleServer>(server);
        // Ana has the numeric id 7, which is the 7 in paths such as `people/7` and in the calls
        // that take a person. She is already accepted, so removing her, tagging her and sharing
        // with her have someone to act on.
        store->addPerson(QJsonObject { { u"userId"_s, 7 }, { u"username"_s, u"ana"_s }, { u"name"_s, u"Ana"_s },
            { u"state"_s, u"accepted"_s },
            { u"theyShare"_s, QJsonObject { { u"work"_s, true }, { u"nonWork"_s, false } } },
            { u"iShare"_s, QJsonObject { { u"work"_s, true }, { u"nonWork"_s, false } } },
            { u"tags"_s, QJsonArray {} } });
        return std::shared_ptr<QObject>(store);
    }
    /// Ana is in a group of the account's, the Band.
    static std::shared_ptr<QObject> grouped(FakeServer& server)
    {
        const std::shared_ptr<QObject> kept = people(server);
        // `people` returns a PeopleServer as its QObject base, so the cast is to the real type.
        // The group "g1" lists Ana by the same id 7 that the store knows her by, which lets the
        // rows for members and for the group refer to one person.
        static_cast<PeopleServer*>(kept.get())
            ->addGroup(QJsonObject { { u"id"_s, u"g1"_s }, { u"name"_s, u"Band"_s }, { u"shares"_s, u"work"_s },
                { u"members"_s,
                    QJsonArray {
                        QJsonObject { { u"userId"_s, 7 }, { u"username"_s, u"ana"_s }, { u"name"_s, u"Ana"_s } } } } });
        return kept;
    }
    /// The workspace's room has one booking, and the workspace one open invite.
    static std::shared_ptr<QObject> booked(FakeServer& server)
    {
        const std::shared_ptr<QObject> kept = workspaces(server);
        auto* store = static_cast<WorkspaceServer*>(kept.get());
        // The booking "b1" belongs to the resource "room", and the invite "i1" to the workspace
        // "w1". Rows that change, cancel or read a booking use these ids, and the reload after a
        // write has something to return.
        store->addBooking(u"room"_s,
            { { u"id"_s, u"b1"_s }, { u"start"_s, u"2026-12-17T09:00:00Z"_s }, { u"end"_s, u"2026-12-17T10:00:00Z"_s },
                { u"state"_s, u"confirmed"_s } });
        store->addInvite({ { u"id"_s, u"i1"_s }, { u"workspaceId"_s, u"w1"_s }, { u"role"_s, u"editor"_s } });
        return kept;
    }
    /// Ada, the workspace's member.
    static Member ada()
    {
        Member ada;
        ada.id = u"m1"_s;
        ada.workspaceId = u"w1"_s;
        ada.name = u"Ada"_s;
        return ada;
    }

    /// Lets timers run out and the answers that follow them arrive.
    void runOut()
    {
        // One round moves the test clock by two seconds, lets the model react, then lets requests
        // finish. An answer can start a new timer or a further request, so three rounds are made,
        // six seconds of model time in all. A command with a longer chain of timers would need
        // more rounds.
        for (int i = 0; i < 3; ++i) {
            m_env.clock->advance(2s);
            ModelEnvironment::settle();
            settleRequests(30);
        }
    }

    /// Makes a private link of the page "pg1" of "s1", for a morning: one write.
    static void makePrivateLink(CalendarModel& m)
    {
        Structure offered = structureOf(u"s1"_s);
        AdminPage page;
        page.id = u"pg1"_s;
        page.slug = u"intro"_s;
        page.title = u"Intro"_s;
        page.lengths = { Length::ofMinutes(30) };
        page.defaultLength = Length::ofMinutes(30);
        offered.pages = { page };
        // Keeps the overview that the server gave and replaces just its sites, so that "s1" now
        // offers the page "pg1" with a length of 30 minutes. An empty overview stands in when none
        // has arrived.
        Overview overview = m.overview().value_or(Overview());
        overview.sites = { offered };
        m.setOverview(overview);
        // The pick tells the panel which page and length the link is for. `createPrivateLink` gets
        // nothing but the spans, here 9 to 12, so without the pick it would have no page to post
        // to.
        m.rangePanel().setRangeSlotsPick(RangeSlotsPick { u"s1"_s, u"pg1"_s, Length::ofMinutes(30) });
        m.rangePanel().createPrivateLink({ Span { at(18, 9), at(18, 12) } });
    }
    /// Deletes the private link "tok1" once its question is answered: one write.
    void deletePrivateLink(CalendarModel& m)
    {
        PrivateLink link;
        link.token = u"tok1"_s;
        link.pageTitle = u"Intro"_s;
        link.from = at(18, 9);
        link.to = at(18, 12);
        // Sets the label the scripted question presses before the question is asked. The write to
        // `private-links/tok1` follows the answer, so with no agreeing label there would be no
        // request to hold. It uses `m_questions`, which is why this helper is not static like its
        // neighbours.
        m_questions.fallback = u"Delete"_s;
        m.rangePanel().askDeletePrivateLink(link);
    }

private Q_SLOTS:
    // One row per command, await and kind of switch: the command is stopped
    // at `step`, the model moves to the other server or to another account
    // of the same server, then the held answer is let go; the command's
    // writes are then those it makes without a switch. A question's row
    // holds no request: its answer comes `late`, after the switch.
    void commandFinishesWhereItBegan_data()
    {
        QTest::addColumn<ModelServerScopeCommand>("command");
        // The same list does two jobs: its entry at `step` is the path to hold, and its being
        // empty marks a command that sends nothing before the user answers. Reads may be listed as
        // well as writes, though just the writes are compared afterwards.
        QTest::addColumn<QStringList>("steps"); // the admin paths the command awaits, in order
        QTest::addColumn<int>("step"); // -1: nothing is held
        // An empty function is allowed here and in `clean`, `late` and `before`; the test checks
        // each one before it calls it.
        QTest::addColumn<ModelServerScopeAnswers>("answers");
        QTest::addColumn<ModelServerScopeCheck>("clean");
        QTest::addColumn<ModelServerScopeCommand>("late"); // what the user does after the switch
        QTest::addColumn<bool>("sameServer"); // else to the other server
        // Also the key under which the uninterrupted run's writes are remembered. Two commands
        // with one name would be measured against the first one's writes, so names in this table
        // have to be unique.
        QTest::addColumn<QString>("name"); // the command's, for what it sends without a switch
        QTest::addColumn<ModelServerScopeCommand>("before"); // done and settled before the command

        const auto rows = [](const char* name, ModelServerScopeCommand command, const QStringList& steps,
                              ModelServerScopeAnswers answers = {}, ModelServerScopeCheck clean = {},
                              ModelServerScopeCommand late = {}, ModelServerScopeCommand before = {}) {
            // Makes one row for each pair of step and kind of switch: three steps give 3 x 2 = 6
            // rows. Without steps the counter starts at -1, and since -1 is less than the size 0
            // the body runs once for that value, giving 2 rows in which nothing is held.
            for (int step = steps.isEmpty() ? -1 : 0; step < steps.size(); ++step)
                for (const bool sameServer : { false, true })
                    QTest::addRow("%s, at %s, %s", name, step < 0 ? "its answer" : qPrintable(steps.at(step)),
                        sameServer ? "same server, other account" : "other server")
                        << command << steps << step << answers << clean << late << sameServer << QString::fromUtf8(name)
                        << before;
        };
        // The first server answers a calendar change with a list of its own.
        const ModelServerScopeAnswers oldCalendars = [](FakeServer& server) {
            // The answer carries a calendar "old-cal" that no other list here has. If the next
            // account's model took this late answer for its own, `noOldCalendar` would find that
            // id.
            const QJsonObject old { { u"id"_s, u"old-cal"_s }, { u"summary"_s, u"Old server's"_s } };
            server.onAdmin(u"PATCH"_s, u"google/calendars"_s,
                FakeServer::Reply::json(
                    QJsonDocument(QJsonObject { { u"calendars"_s, QJsonArray { old } } }).toJson()));
            // The reply was installed on the server itself, so there is no object to keep alive
            // and the row gets a null pointer.
            return std::shared_ptr<QObject>();
        };
        // Nothing of the first server's room reaches the second's store.
        const ModelServerScopeCheck noOldRoom
            = [](CalendarModel& m) { return !m.workspaces().bookings().contains(u"room"_s); };
        // The id alone is filled in, because the rows need it just to name the booking in the path
        // `resources/room/bookings/b1`.
        const auto roomBooking = [] {
            ResourceBooking booking;
            booking.id = u"b1"_s;
            return booking;
        };
        const ModelServerScopeCheck noOldCalendar = [](const CalendarModel& m) {
            const QList<CalendarInfo> infos = m.calendars().calendarInfos();
            return std::none_of(
                infos.cbegin(), infos.cend(), [](const CalendarInfo& info) { return info.id == u"old-cal"_s; });
        };
        rows("create event",
            [](CalendarModel& m) {
                m.gridEdits().commit(
                    GridEdit::create(GridEditSuite::at(18, 10), GridEditSuite::at(18, 11), u"Lunch"_s, u"work"_s));
            },
            { u"calendar-events"_s });
        rows(
            "rename calendar",
            [](CalendarModel& m) { m.calendars().changeCalendar(u"work"_s, u"Renamed"_s, std::nullopt); },
            { u"google/calendars"_s }, oldCalendars, noOldCalendar);
        rows(
            "recolour calendar",
            [](CalendarModel& m) { m.calendars().changeCalendar(u"work"_s, std::nullopt, u"#ff0000"_s); },
            { u"google/calendars"_s }, oldCalendars, noOldCalendar);
        // One write followed by two reloads. Holding each in turn checks a switch while the
        // availability is being made and a switch while its results are being read, which is when
        // old data could land in the next account's model.
        rows("new availability",
            [](CalendarModel& m) { m.structureCommands().newStructure(u"Office hours"_s, u"Office hours"_s, false); },
            { u"structures"_s, u"overview"_s, u"week-events"_s });
        rows("rename availability",
            [](CalendarModel& m) { m.structureCommands().renameStructure(u"s1"_s, u"Renamed"_s); },
            { u"structures/s1"_s, u"overview"_s });
        rows("pick a poll's winner", pickWinner, { u"polls/p1/finalize"_s });
        rows("close poll", [](CalendarModel& m) { m.polls().setPollOpen(u"p1"_s, false); },
            { u"polls/p1/close"_s, u"overview"_s });
        rows("reopen poll", [](CalendarModel& m) { m.polls().setPollOpen(u"p1"_s, true); },
            { u"polls/p1/reopen"_s, u"overview"_s });
        rows("restore availability", [](CalendarModel& m) { m.structureCommands().restoreStructure(u"s1"_s); },
            { u"structures/s1/restore"_s, u"overview"_s });
        rows(
            "delete workspace", [](CalendarModel& m) { m.workspaces().deleteWorkspace(u"w1"_s, false); },
            { u"workspaces/w1"_s, u"workspaces"_s }, workspaces);
        rows(
            "remove a member",
            [](CalendarModel& m) {
                Member ada;
                ada.id = u"m1"_s;
                ada.workspaceId = u"w1"_s;
                ada.name = u"Ada"_s;
                m.workspaces().removeMember(ada, u"w1"_s, std::nullopt);
            },
            { u"members/m1"_s, u"workspaces/w1/members"_s }, members);
        rows(
            "set a member's role",
            [](CalendarModel& m) { m.workspaces().setRole(MemberRole::Visitor, ada(), u"w1"_s, std::nullopt); },
            { u"members/m1"_s, u"workspaces/w1/members"_s }, members);
        rows(
            "create a workspace",
            [](CalendarModel& m) {
                m.workspaces().createWorkspace(
                    u"Dock"_s, std::nullopt, std::nullopt, false, std::nullopt, std::nullopt);
            },
            { u"workspaces"_s }, workspaces);
        rows(
            "rename a resource", [](CalendarModel& m) { m.workspaces().renameResource(u"room"_s, u"Hall"_s); },
            { u"resources/room"_s }, workspaces);
        // The check wants both the settings draft and the edit state gone. An editor left open on
        // "s1" after the switch would show the next account settings it never asked for.
        rows(
            "save availability settings",
            [](CalendarModel& m) {
                m.editState().assignEdit(EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt });
                m.settingsDrafts().draftStructure(
                    u"s1"_s, [](QJsonObject& record) { record.insert(u"name"_s, u"Advice"_s); });
                m.settingsDrafts().saveSettingsDraft();
            },
            { u"structures/s1"_s, u"overview"_s }, {},
            [](const CalendarModel& m) { return !m.settingsDrafts().settingsDraft() && !m.editState().edit(); });
        rows(
            "remove a person", [](CalendarModel& m) { m.people().removePerson(7); }, { u"people/7"_s, u"people"_s },
            people);
        rows("create own calendars", [](CalendarModel& m) { m.accounts().createOwnCalendars(); },
            { u"google/create-calendars"_s, u"google"_s });
        rows("disconnect iCloud", [](CalendarModel& m) { m.accounts().disconnectICloud(); }, { u"icloud"_s });
        // The first account's server goes out of reach and its Google link
        // lapses while a request is out: the next account's edits stay on.
        rows(
            "lose the reach and the Google link",
            [](CalendarModel& m) {
                // The iCloud request comes first so that the row has something to hold. The two
                // calls after it change the reach that is shared by the whole process, not by one
                // model, so the switch must clear it before the next account is shown.
                m.accounts().disconnectICloud();
                ServerReach::shared().unreachable();
                ServerReach::shared().google(GoogleLapse { u"Out of step with Google"_s, std::nullopt });
            },
            { u"icloud"_s },
            [](FakeServer& server) {
                // The next account's own health check fails: nothing clears the lapse for it.
                server.onAdmin(u"GET"_s, u"google/health"_s, FakeServer::Reply::error(500, u"Broken"_s));
                return std::shared_ptr<QObject>();
            },
            [](CalendarModel& m) {
                // Looks at the result from both sides: the model must allow edits, and the shared
                // reach must hold neither the lapse nor the offline mark. Either one left over
                // from the first account would turn the next account's edits off.
                return !m.reach().editsOff() && !ServerReach::shared().googleLapse()
                    && !ServerReach::shared().offline();
            });
        rows("create page", [](CalendarModel& m) { m.structureCommands().createPage(u"s1"_s, u"Consults"_s); },
            { u"structures/s1"_s, u"overview"_s });
        rows(
            "book a resource",
            [](CalendarModel& m) {
                m.bookings().book(u"room"_s, GridEditSuite::at(18, 10), GridEditSuite::at(18, 11), std::nullopt,
                    std::nullopt, std::nullopt);
            },
            { u"resources/room/bookings"_s }, booked, noOldRoom);
        rows(
            "change a resource booking",
            [roomBooking](CalendarModel& m) {
                m.bookings().changeBooking(roomBooking(), u"room"_s, QJsonObject { { u"state"_s, u"cancelled"_s } });
            },
            { u"resources/room/bookings/b1"_s, u"resources/room/bookings"_s }, booked, noOldRoom);
        rows(
            "cancel a resource booking",
            [roomBooking](CalendarModel& m) { m.bookings().cancelBooking(roomBooking(), u"room"_s); },
            { u"resources/room/bookings/b1"_s, u"resources/room/bookings"_s }, booked, noOldRoom);
        rows(
            "cancel an invite",
            [](CalendarModel& m) {
                Invite invite;
                invite.id = u"i1"_s;
                m.workspaces().cancelInvite(invite, u"w1"_s, std::nullopt);
            },
            { u"invites/i1"_s, u"workspaces/w1/members"_s }, booked);
        // The server is told to answer this DELETE with an empty object, so the command goes
        // through in the uninterrupted run and in the switched one alike.
        rows("delete a listed booking", deleteListed, { u"bookings/bk1"_s }, [](FakeServer& server) {
            server.onAdmin(u"DELETE"_s, u"bookings/bk1"_s, FakeServer::Reply::json("{}"));
            return std::shared_ptr<QObject>();
        });
        // The bookings manager's reads and writes of one booking.
        rows("read a page booking", [](CalendarModel& m) { m.bookings().readPageBooking(m.scope(), u"bk1"_s); },
            { u"bookings/bk1"_s });
        // The scope is passed in by the caller and is the one current at the moment of the call.
        // The answer therefore belongs to that scope, whatever the model is connected to when it
        // arrives.
        rows(
            "read a resource booking",
            [](CalendarModel& m) { m.bookings().readResourceBooking(m.scope(), u"b1"_s, u"room"_s); },
            { u"resources/room/bookings/b1"_s }, booked, noOldRoom);
        rows("confirm a page booking", [](CalendarModel& m) { m.bookings().confirmPageBooking(m.scope(), u"bk1"_s); },
            { u"bookings/bk1/confirm"_s });
        rows("note on a page booking",
            [](CalendarModel& m) { m.bookings().setPageNotes(m.scope(), u"bk1"_s, u"Bring the key"_s); },
            { u"bookings/bk1"_s });
        rows("move a page booking",
            [](CalendarModel& m) { m.bookings().movePageBooking(m.scope(), u"bk1"_s, GridEditSuite::at(18, 10)); },
            { u"bookings/bk1/reschedule"_s });
        rows("cancel a page booking",
            [](CalendarModel& m) { m.bookings().cancelPageBooking(m.scope(), u"bk1"_s, true, u"Ill"_s); },
            { u"bookings/bk1/cancel"_s });
        rows("delete a page booking",
            [](CalendarModel& m) { m.bookings().deletePageBooking(m.scope(), u"bk1"_s, false); },
            { u"bookings/bk1"_s });
        rows(
            "restate a resource booking",
            [](CalendarModel& m) {
                m.bookings().patchResourceBooking(
                    m.scope(), u"b1"_s, u"room"_s, QJsonObject { { u"state"_s, u"confirmed"_s } });
            },
            { u"resources/room/bookings/b1"_s }, booked, noOldRoom);
        rows(
            "decline a resource booking",
            [](CalendarModel& m) {
                m.bookings().cancelResourceBooking(m.scope(), u"b1"_s, u"room"_s, false, u"Taken"_s);
            },
            { u"resources/room/bookings/b1"_s }, booked, noOldRoom);
        // The manager's finder: nothing of the first server's answers is listed, opened or shown.
        const auto finder = std::make_shared<BookingFinder>();
        // The finder is held by shared pointer because the lambdas run long after this function
        // has returned. All four of its states are checked: a finder still loading after the
        // switch would be as wrong as one with results from the first server.
        const ModelServerScopeCheck nothingFound = [finder](CalendarModel&) {
            return finder->found().isEmpty() && !finder->opened() && !finder->error() && !finder->loading();
        };
        rows(
            "search bookings", [finder](CalendarModel& m) { finder->load(m.scope()); },
            { u"bookings"_s, u"resource-bookings"_s }, {}, nothingFound);
        // The reference is typed with a dash and asked for without it: "AB-12CD" becomes the path
        // `references/AB12CD`. The step has to be written in the second form, or nothing would be
        // held.
        rows(
            "open a booking by reference", [finder](CalendarModel& m) { finder->open(u"AB-12CD"_s, m.scope()); },
            { u"references/AB12CD"_s }, {}, nothingFound);
        // The import sheets' commands.
        const QString ics = u"BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"_s;
        rows("calendars for an import",
            [](CalendarModel& m) {
                // The model lists no calendars, so the sheet asks the server for them.
                m.calendars().setCalendarInfos({});
                m.imports().calendars(m.scope());
            },
            { u"google/calendars"_s });
        rows("read a calendar file", [ics](CalendarModel& m) { m.imports().readFile(m.scope(), ics); },
            { u"calendar-import/read"_s });
        rows("import a calendar file", [ics](CalendarModel& m) { m.imports().importFile(m.scope(), ics, u"work"_s); },
            { u"calendar-import"_s });
        rows("answer an invitation",
            [ics](CalendarModel& m) {
                m.imports().answerInvitation(m.scope(), ics, u"accepted"_s, u"work"_s, u"Planning"_s);
            },
            { u"calendar-import/invite"_s });
        rows("list subscriptions", [](CalendarModel& m) { m.imports().subscriptions(m.scope()); },
            { u"calendar-subscriptions"_s });
        rows("subscribe to a calendar",
            [](CalendarModel& m) { m.imports().subscribe(m.scope(), u"webcal://example.com/a.ics"_s, u"work"_s); },
            { u"calendar-subscriptions"_s });
        rows("move a subscription",
            [](CalendarModel& m) { m.imports().moveSubscription(m.scope(), u"sub1"_s, u"work"_s); },
            { u"calendar-subscriptions/sub1"_s });
        rows("refresh a subscription", [](CalendarModel& m) { m.imports().refreshSubscription(m.scope(), u"sub1"_s); },
            { u"calendar-subscriptions/sub1/refresh"_s });
        rows("unsubscribe", [](CalendarModel& m) { m.imports().unsubscribe(m.scope(), u"sub1"_s); },
            { u"calendar-subscriptions/sub1"_s });
        // The people forms' commands, each followed by a reload of people.
        rows(
            "ask a person to share", [](CalendarModel& m) { m.people().requestPerson(m.scope(), u"bo"_s); },
            { u"people/requests"_s, u"people"_s },
            [](FakeServer& server) {
                const std::shared_ptr<QObject> kept = people(server);
                // Adds a second user with id 8, who is known to the server but is not yet one of
                // the account's people. The request to "bo" thus names somebody the server can
                // find.
                static_cast<PeopleServer*>(kept.get())
                    ->addUser(QJsonObject { { u"userId"_s, 8 }, { u"username"_s, u"bo"_s }, { u"name"_s, u"Bo"_s } });
                return kept;
            });
        rows(
            "create a group",
            [](CalendarModel& m) { m.people().createGroup(m.scope(), u"Team"_s, PeopleGroup::Shares::work); },
            { u"groups"_s, u"people"_s }, people);
        // The people window is opened in the `before` step and settled there. Its own read of
        // `people` is finished before the hold goes in, so the hold on `people` catches the reload
        // after the rename.
        rows(
            "rename a group", [](CalendarModel& m) { m.people().renameGroup(u"g1"_s, u"Trio"_s); },
            { u"groups/g1"_s, u"people"_s }, grouped, {}, {}, [](CalendarModel& m) { m.people().peopleWindow(true); });
        rows("sign out everyone",
            [](CalendarModel& m) {
                // Runs a bare server call through the shared helper: the call first, then the
                // overview read again. The row tests the helper itself, and the next one reaches
                // the same two paths through the accounts section.
                serverSteps::refreshedAfter(m.command(), [](AdminAPI api) { return api.signOutEveryone(); });
            },
            { u"access/sign-out-everyone"_s, u"overview"_s });
        // The settings sheet's commands, each given the scope the user acted in.
        rows("sign out everyone from the account settings",
            [](CalendarModel& m) { m.accounts().signOutEveryone(m.scope()); },
            { u"access/sign-out-everyone"_s, u"overview"_s });
        rows("save the brand",
            [](CalendarModel& m) { m.accounts().saveBrand(m.scope(), u"Harbour"_s, QString(), QString()); },
            { u"brand"_s, u"overview"_s });
        // One write and two reads in a fixed order. A switch at the second or third step comes
        // when the settings are already saved, so just the refresh is left, and it must not reach
        // the next account's model.
        rows("save Google settings",
            [](CalendarModel& m) { m.accounts().saveGoogleSettings(m.scope(), QJsonObject()); },
            { u"google/settings"_s, u"google"_s, u"google/calendars"_s });
        rows("leave calendars out", [](CalendarModel& m) { m.accounts().leaveOutCalendars({ u"home"_s }); },
            { u"google/disabled-calendars"_s });
        rows("ask for instance administration", [](CalendarModel& m) { m.serverAdmin().isInstanceAdmin(m.scope()); },
            { u"me"_s });
        rows("read invite codes", [](CalendarModel& m) { m.serverAdmin().inviteCodes(m.scope()); },
            { u"instance/invites"_s });
        rows("create an invite code", [](CalendarModel& m) { m.serverAdmin().createInviteCode(m.scope()); },
            { u"instance/invites"_s });
        rows("revoke an invite code",
            [](CalendarModel& m) { m.serverAdmin().revokeInviteCode(m.scope(), u"GUILD-4M8P"_s); },
            { u"instance/invites/GUILD-4M8P"_s });
        rows(
            "read the server's software", [](CalendarModel& m) { m.serverAdmin().system(m.scope()); }, { u"system"_s });
        rows("check for a server update", [](CalendarModel& m) { m.serverAdmin().checkForUpdate(m.scope()); },
            { u"system/updates/check"_s });
        rows("install a server update", [](CalendarModel& m) { m.serverAdmin().installUpdate(m.scope()); },
            { u"system/updates/install"_s });
        rows("delete an archived availability",
            [](CalendarModel& m) { m.structureCommands().deleteArchived(m.scope(), u"s1"_s); },
            { u"structures/s1"_s, u"overview"_s });
        rows("delete bookable slots",
            [](CalendarModel& m) { m.structureCommands().deletePage(m.scope(), u"s1"_s, u"pg1"_s); },
            { u"structures/s1/pages/pg1"_s, u"overview"_s });
        rows("delete a poll", [](CalendarModel& m) { m.polls().deletePoll(m.scope(), u"p1"_s); },
            { u"polls/p1"_s, u"overview"_s });
        // The model's questions: an answer given after the switch acts nowhere.
        rows(
            "delete availability, answered late",
            [](CalendarModel& m) { m.structureCommands().askDeleteStructure(*m.structures().structure(u"s1"_s)); }, {},
            {}, [](CalendarModel& m) { return m.structures().structure(u"s1"_s).has_value(); },
            [this](CalendarModel&) { m_dialogs.deleting(true); });
        // With no steps nothing is held, and the comparison with an uninterrupted run is left out.
        // What is checked is that an answer given after the switch causes no write for the next
        // account, no error and no undo step.
        rows(
            "new bookable slots, answered late", [](CalendarModel& m) { m.structureCommands().askNewSlots(u"s1"_s); },
            {}, {}, {}, [this](CalendarModel&) { m_dialogs.newPage(u"Consults"_s); });
        rows(
            "configure availability, saved late",
            [](CalendarModel& m) { m.structureCommands().askConfigure(u"s1"_s, std::nullopt); }, {}, {}, {},
            [this](CalendarModel&) {
                // Only the letter case changes: saved without the catchphrase question.
                ConfigureDraft edited = *m_dialogs.draft;
                // The switch has already happened when this runs. The kept `save` belongs to the
                // first account's card, so calling it must change nothing in the account now
                // shown.
                edited.eventName = u"intro"_s;
                m_dialogs.save(edited);
            });
        rows(
            "change the catchphrase, answered late",
            [this](CalendarModel& m) {
                m.structureCommands().askConfigure(u"s1"_s, std::nullopt);
                // Relies on `askConfigure` showing its card before it returns, as the draft is
                // read at once. The changed name "Consult" makes the save put a second question,
                // and that is the one left open across the switch.
                ConfigureDraft renamed = *m_dialogs.draft;
                renamed.eventName = u"Consult"_s;
                m_dialogs.save(renamed);
            },
            {}, {}, {}, [this](CalendarModel&) { m_dialogs.catchphrase(false); });
        rows(
            "new poll, answered late", [](CalendarModel& m) { m.polls().askPoll(u"Sync"_s); }, {}, {},
            [](CalendarModel& m) { return !m.polls().pollDraft() && !m.editState().edit(); },
            [this](CalendarModel&) { m_dialogs.poll(u"Sync"_s, 30); });
        // A join link whose join ended with its scope: the next link of the
        // same code is taken again (asked, here turned down).
        const auto joinLink = [this](const QString& link, const QString& go) -> ModelServerScopeCommand {
            // Builds the command for one link. The label in `go` is the button that agrees, set
            // before the link is opened so that the question is answered and the request to join
            // goes out.
            return [this, link, go](CalendarModel& m) {
                m_questions.fallback = go;
                m.links().open(QUrl(link));
            };
        };
        const auto linkTakenAgain = [this](const QString& link) -> ModelServerScopeCheck {
            return [this, link](CalendarModel& m) {
                // Counts the questions before and after opening the same link again. If one had
                // been asked so far, there must now be two. A join still taken to be under way
                // would swallow the link and leave the count as it was. The label "Cancel" keeps
                // this second try from joining anything.
                const qsizetype asked = m_questions.asked.size();
                m_questions.fallback = u"Cancel"_s;
                m.links().open(QUrl(link));
                return m_questions.asked.size() == asked + 1;
            };
        };
        rows("join a workspace by link", joinLink(u"tolva://join/CODE1"_s, u"Join"_s), { u"workspaces/join"_s }, {},
            linkTakenAgain(u"tolva://join/CODE1"_s));
        rows("join a group by link", joinLink(u"tolva://group/TOKEN1"_s, u"Continue"_s), { u"groups/invites/TOKEN1"_s },
            {}, linkTakenAgain(u"tolva://group/TOKEN1"_s));
        // The event card's and the location field's reads.
        const EventRef shown { u"work"_s, u"a"_s };
        // The detail is asked for on the first account, and the check looks it up in the next
        // account's cache by the same reference. Two accounts can have equal references, so a
        // cached answer from the first would look valid there.
        rows(
            "read an event's detail", [shown](CalendarModel& m) { m.eventDetails().readDetail(m.scope(), shown); },
            { u"calendar-events/detail"_s }, {},
            [shown](CalendarModel& m) { return !m.eventDetails().detailCache().contains(shown); });
        rows("read a resource's availability",
            [](CalendarModel& m) {
                m.workspaces().readAvailability(m.scope(), u"room"_s, u"2026-12-18"_s, u"2026-12-19"_s);
            },
            { u"resources/room/availability"_s });
        // A grid move pressed on the first account and let go after the
        // switch, whichever view commits it: the next account lists an event
        // of the same identity, which stays where it is.
        const auto pressed = std::make_shared<ServerScope>();
        // Stands for the moment the mouse goes down: it stores the scope and sends nothing. The
        // shared pointer is needed because the press and the release are separate lambdas run at
        // different times.
        const ModelServerScopeCommand press = [pressed](CalendarModel& m) { *pressed = m.scope(); };
        const auto lateMove = [pressed](std::function<void(CalendarModel&, const GridEdit::Move&)> commit) {
            return [pressed, commit](CalendarModel& m) {
                // Gives the next account an event with the same calendar and id as the one being
                // dragged. Without it the late move would find nothing to move, and the check
                // would pass for the wrong reason.
                m.setEvents({ GridEditSuite::timed(u"a"_s, 18, 10) });
                commit(m,
                    GridEdit::Move {
                        EventRef { u"work"_s, u"a"_s }, GridEditSuite::at(18, 12), GridEditSuite::at(18, 13) });
            };
        };
        const ModelServerScopeCheck notMoved = [](CalendarModel& m) {
            // The event starts at 10 and the late move asks for 12, so a start of 10 shows that
            // the move was dropped. A missing event fails as well.
            const std::optional<CalendarEvent> a = GridEditSuite::find(m, u"a"_s);
            return a && a->start == GridEditSuite::at(18, 10);
        };
        rows("move an event, let go after the switch", press, {}, {}, notMoved,
            lateMove([pressed](CalendarModel& m, const GridEdit::Move& move) {
                // Commits with the scope stored at the press, which has ended by now, and not with
                // the model's current one. The two rows after this do the same through the group
                // and the reporting entry points, so each way in has to look at the scope it is
                // given.
                m.gridEdits().commit(*pressed, GridEdit { move });
            }));
        rows("move events together, let go after the switch", press, {}, {}, notMoved,
            lateMove([pressed](CalendarModel& m, const GridEdit::Move& move) {
                const QList<GridEdit::Move> moves { move };
                m.gridEdits().commitGroup(*pressed, moves);
            }));
        rows("move an event from its card, saved after the switch", press, {}, {}, notMoved,
            lateMove([pressed](CalendarModel& m, const GridEdit::Move& move) {
                m.gridEdits().commitMoveReporting(*pressed, move);
            }));
        // Commands of several requests: each is finished on its own server,
        // every step of it, whichever of them the switch comes at.
        const ModelServerScopeAnswers keptPolls = [](FakeServer& server) {
            // Makes the fake server hold polls of its own, starting with none. The first one
            // created gets the id "made1", which is how the later steps can name `polls/made1` in
            // advance.
            server.keepPolls(QJsonArray {});
            return std::shared_ptr<QObject>();
        };
        // Three requests of one command, each held once per kind of switch. When `polls` is held,
        // the id that the other two paths need is not known yet, so the command has to go on with
        // the late answer after the switch.
        rows("create a poll", makePoll, { u"polls"_s, u"polls/made1"_s, u"polls/made1/options"_s }, keptPolls);
        rows("paste two events", pasteTwo, { u"calendar-events/detail"_s, u"calendar-events"_s });
        // The booking is made first and the event it replaces is deleted second. A switch at
        // `bookings` therefore leaves the deletion to be sent for an account that is no longer
        // shown.
        rows("book for an event's guest",
            [](CalendarModel& m) {
                m.setEvents({ GridEditSuite::timed(u"a"_s, 18, 10) });
                AdminPage page;
                page.id = u"pg1"_s;
                page.slug = u"intro"_s;
                page.title = u"Intro"_s;
                page.lengths = { Length::ofMinutes(60) };
                page.defaultLength = Length::ofMinutes(60);
                const OwnBooking booking { u"s1"_s, page, Length::ofMinutes(60), {},
                    Span { GridEditSuite::at(18, 10), GridEditSuite::at(18, 11) },
                    FromEvent { EventRef { u"work"_s, u"a"_s }, u"Chat"_s }, QString() };
                m.editState().setOwnBooking(booking);
                m.gridEdits().confirmEventBooking(u"Ann"_s, u"ann@x.test"_s, QString(), QString(), QString());
            },
            { u"bookings"_s, u"calendar-events"_s });
        rows("save availability settings with a page's password", savePagePassword,
            { u"structures/s1"_s, u"structures/s1/pages/pg1"_s });
        rows("make an availability whole", makeWhole, { u"structures-order"_s, u"structures/s1"_s });
        // The undo history's replays of several server steps: undone and
        // redone to the end on the server they were made on.
        rows(
            "undo making an availability whole", [](CalendarModel& m) { m.undoHistory().undo(); },
            { u"structures-order"_s, u"structures/s1"_s }, {}, {}, {}, makeWhole);
        rows(
            "redo making an availability whole", [](CalendarModel& m) { m.undoHistory().redo(); },
            { u"structures-order"_s, u"structures/s1"_s }, {}, {}, {},
            [this](CalendarModel& m) {
                makeWhole(m);
                // The change has to be answered before it is undone. The test's own preparation
                // lets the undo run out as well, so the redo is available when the command asks
                // for it.
                runOut();
                m.undoHistory().undo();
            });
        // Its times are put back one after another.
        rows(
            "undo removing two times of a poll", [](CalendarModel& m) { m.undoHistory().undo(); },
            { u"polls/p1/options"_s }, keptPolls, {}, {},
            [this](CalendarModel& m) {
                Poll listed;
                listed.id = u"p1"_s;
                listed.title = u"Sync"_s;
                m.polls().setPolls({ listed });
                m.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"p1"_s });
                // The times are added one by one with a pause after each, so the server has given
                // both their ids before they are selected.
                m.polls().addPollTime(GridEditSuite::at(18, 10), GridEditSuite::at(18, 11));
                runOut();
                m.polls().addPollTime(GridEditSuite::at(18, 12), GridEditSuite::at(18, 13));
                runOut();
                // Reads the poll back from the model, because the ids in the selection are those
                // given by the server. If no poll is being edited the loop runs over an empty
                // list, nothing gets selected, and the comparison of writes would then show it.
                const std::optional<Poll> poll = m.polls().editPoll();
                QSet<QString> all;
                for (const Poll::Option& option : poll ? poll->options : QList<Poll::Option> {})
                    all.insert(option.optionId);
                m.editState().setSelectedOptions(all);
                m.polls().changeSelected(u"remove"_s);
            });
        // Two choices in a row: the second is made while the first one's save is out, so it waits.
        // The step list names the path once, which holds the first save; the comparison with the
        // uninterrupted run covers the second.
        rows("avoid overlap, a choice waiting behind a save",
            [](CalendarModel& m) {
                m.avoidOverlap().set(StructureSettings::CalendarIds::some({ u"work"_s }));
                m.avoidOverlap().set(StructureSettings::CalendarIds::some({ u"home"_s }));
            },
            { u"avoid-overlap"_s });
        rows(
            "poll the notifications",
            [](CalendarModel& m) { m.notifications().pollConnection(m.connection(), ModelTask()); },
            { u"notifications"_s }, {}, [](CalendarModel& m) { return m.notifications().items().isEmpty(); });
        // A poll's times and settings, and an iCloud link: each finished on its own server.
        rows("add a time to a poll", addPollTime, { u"polls/p1/options"_s });
        rows("save a poll's title", retitlePoll, { u"polls/p1"_s });
        rows("connect iCloud", [](CalendarModel& m) { m.accounts().connectICloud(u"ann"_s, u"secret"_s); },
            { u"icloud"_s });
        // The bookings', polls' and notifications' commands and reads not
        // held above, each request in turn.
        const auto ownPage = [] {
            // A page of 60 minutes, the same length as the span from 10 to 11 that the bookings
            // below use. It is a lambda because the row's own lambda runs later and makes a page
            // of its own.
            AdminPage page;
            page.id = u"pg1"_s;
            page.slug = u"intro"_s;
            page.title = u"Intro"_s;
            page.lengths = { Length::ofMinutes(60) };
            page.defaultLength = Length::ofMinutes(60);
            return page;
        };
        rows(
            "book an own page's slot",
            [ownPage](CalendarModel& m) {
                m.editState().setOwnBooking(OwnBooking { u"s1"_s, ownPage(), Length::ofMinutes(60), {},
                    Span { GridEditSuite::at(18, 10), GridEditSuite::at(18, 11) }, std::nullopt, QString() });
                m.bookings().confirmBooking(u"Ann"_s, u"ann@x.test"_s, QString(), QString());
            },
            { u"bookings"_s }, {}, [](CalendarModel& m) { return !m.toast(); });
        // The workspaces are read in the `before` step, so the model knows the room when the state
        // is set. The booking goes from pencilled to confirmed, first as a write to the booking,
        // then as a read of the room's list.
        rows(
            "set a resource booking's state from its event",
            [](CalendarModel& m) {
                CalendarEvent held = GridEditSuite::timed(u"b1"_s, 18, 10);
                held.resourceBooking = ResourceBookingRef { u"room"_s, u"w1"_s, BookingState::Pencilled };
                m.bookings().setState(BookingState::Confirmed, held);
            },
            { u"resources/room/bookings/b1"_s, u"resources/room/bookings"_s }, booked, noOldRoom, {},
            [](CalendarModel& m) { m.workspaces().reloadWorkspaces(); });
        // Showing a booking ends with a sheet being opened. Both the booking to show and the sheet
        // are checked, since a late answer could set either one on the next account.
        const ModelServerScopeCheck noBookingShown
            = [](CalendarModel& m) { return !m.bookingToShow() && m.sheet() != Sheet::Bookings; };
        rows(
            "show the booking of a listed event",
            [](CalendarModel& m) {
                CalendarEvent listed;
                listed.calendarId = u"bookings"_s;
                listed.bookingId = u"bk1"_s;
                listed.eventId = u"ev1"_s;
                listed.start = GridEditSuite::at(18, 10);
                listed.end = GridEditSuite::at(18, 11);
                m.bookings().showBooking(listed);
            },
            { u"bookings/bk1"_s }, {}, noBookingShown);
        // A created poll "p1" with two times, edited, the first selected.
        const auto editedPoll = [](CalendarModel& m) {
            Poll listed;
            listed.id = u"p1"_s;
            listed.title = u"Sync"_s;
            // Makes two options named after their hour: "o10" from 10 to 11 and "o12" from 12 to
            // 13. The rows refer to the first by that id, and the second is there so that the poll
            // keeps a time when the first is removed.
            for (const int hour : { 10, 12 }) {
                Poll::Option option;
                option.optionId = u"o"_s + QString::number(hour);
                option.start = GridEditSuite::at(18, hour);
                option.end = GridEditSuite::at(18, hour + 1);
                listed.options.append(option);
            }
            m.polls().setPolls({ listed });
            m.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"p1"_s });
            m.editState().setSelectedOptions({ u"o10"_s });
        };
        rows("turn a poll's selected time off",
            [editedPoll](CalendarModel& m) {
                editedPoll(m);
                m.polls().changeSelected(u"disable"_s);
            },
            { u"polls/p1/options"_s });
        rows("remove a poll's selected time",
            [editedPoll](CalendarModel& m) {
                editedPoll(m);
                m.polls().changeSelected(u"remove"_s);
            },
            { u"polls/p1/options"_s });
        // The row also looks at `dropped`, which must be empty: a dragged time that stayed marked
        // there would be drawn in a grid that belongs to the next account.
        rows(
            "move a poll's time",
            [editedPoll](CalendarModel& m) {
                editedPoll(m);
                m.polls().movePollTime(u"o10"_s, GridEditSuite::at(18, 14), GridEditSuite::at(18, 15));
            },
            { u"polls/p1/options"_s }, {}, [](CalendarModel& m) { return m.gridDrafts().dropped().isEmpty(); });
        // The hold of a poll's time is addressed as an event: its calendar is "poll-" followed by
        // the poll's id, and its event id is the option's id. For option "o10" of "p1" that is
        // "poll-p1" and "o10", and the write still goes to `polls/p1/options`.
        rows("move the hold of a poll's time",
            [editedPoll](CalendarModel& m) {
                editedPoll(m);
                m.polls().moveHeldTime(
                    EventRef { u"poll-p1"_s, u"o10"_s }, GridEditSuite::at(18, 14), GridEditSuite::at(18, 15));
            },
            { u"polls/p1/options"_s });
        rows("fill a poll's times",
            [editedPoll](CalendarModel& m) {
                editedPoll(m);
                m.polls().populatePoll();
            },
            { u"polls/p1/options"_s });
        rows(
            "undo a poll's new title", [](CalendarModel& m) { m.undoHistory().undo(); },
            { u"polls/p1"_s, u"overview"_s }, {}, {}, {}, retitlePoll);
        // The notifications feed of the first account lists a pending page
        // booking "n1", unread, and a request for its room that no store holds.
        const ModelServerScopeAnswers notified = [](FakeServer& server) {
            const std::shared_ptr<QObject> kept = workspaces(server);
            // The feed is created with the workspace store as its Qt parent, so it is deleted
            // along with the store. The row has one object to keep for both, and no other owner
            // may be given the raw pointer.
            auto* feed = new NotificationServer(server, kept.get());
            // The entry "n1" has no read time, so it can be marked read; "n2" has one, so it can
            // be marked unread. They also name two kinds of booking: "bk1" of a page, and "b1" of
            // the resource "room".
            feed->setNotifications({ QJsonObject { { u"id"_s, u"n1"_s }, { u"kind"_s, u"booking.pending"_s },
                                         { u"title"_s, u"Consultation"_s }, { u"bookingId"_s, u"bk1"_s },
                                         { u"createdAt"_s, u"2026-12-16T08:00:00Z"_s } },
                QJsonObject { { u"id"_s, u"n2"_s }, { u"kind"_s, u"booking.requested"_s }, { u"title"_s, u"Room"_s },
                    { u"resourceId"_s, u"room"_s }, { u"bookingId"_s, u"b1"_s },
                    { u"createdAt"_s, u"2026-12-16T07:00:00Z"_s }, { u"readAt"_s, u"2026-12-16T07:30:00Z"_s } } });
            return kept;
        };
        // Used as a `before` step: it reads the feed once so that the model lists the two entries.
        // The commands after it take an entry from that list and not from the server.
        const ModelServerScopeCommand polled
            = [](CalendarModel& m) { m.notifications().pollConnection(m.connection(), ModelTask()); };
        const auto listedNotification = [](CalendarModel& m, const QString& id) {
            for (const AppNotification& notification : m.notifications().items())
                if (notification.id == id)
                    return notification;
            // An id that is not listed gives an empty entry instead of a crash. The command then
            // has no real id for its path, the expected request is not held, and the row fails
            // while waiting for it.
            return AppNotification();
        };
        rows(
            "mark a notification read",
            [listedNotification](CalendarModel& m) { m.notifications().markRead(listedNotification(m, u"n1"_s)); },
            { u"notifications/n1/read"_s }, notified, {}, {}, polled);
        rows(
            "mark a notification unread",
            [listedNotification](CalendarModel& m) { m.notifications().markUnread(listedNotification(m, u"n2"_s)); },
            { u"notifications/n2/unread"_s }, notified, {}, {}, polled);
        rows(
            "mark every notification read", [](CalendarModel& m) { m.notifications().markAllRead(); },
            { u"notifications/read"_s }, notified, {}, {}, polled);
        rows(
            "delete a notification",
            [listedNotification](CalendarModel& m) { m.notifications().remove(listedNotification(m, u"n1"_s)); },
            { u"notifications/n1"_s }, notified, {}, {}, polled);
        rows(
            "open a notification", [](CalendarModel& m) { m.notifications().openNotification(u"n1"_s, std::nullopt); },
            { u"notifications/n1/read"_s }, notified, {}, {}, polled);
        // Answers the booking and then reads the list again. The booking's id comes from the
        // listed entry, so the `before` step that loads the feed is needed for the path
        // `bookings/bk1/confirm`.
        rows(
            "answer a notification",
            [listedNotification](CalendarModel& m) {
                m.notifications().answerNotification(listedNotification(m, u"n1"_s), NotificationAnswer::Confirm);
            },
            { u"bookings/bk1/confirm"_s, u"notifications"_s }, notified,
            [](CalendarModel& m) { return !m.notifications().error(); }, {}, polled);
        rows(
            "read the bookings of the notifications",
            [](CalendarModel& m) { m.notifications().loadNotifiedBookings(); }, { u"resources/room/bookings/b1"_s },
            notified, [](CalendarModel& m) { return m.notifications().bookings().isEmpty(); }, {}, polled);
        // The grid's, the undo history's, the edit queue's, the event
        // details' and the page previews' commands and reads.
        const EventRef a { u"work"_s, u"a"_s };
        rows("make a new event with its room", makeWithRoom, { u"resources/room/availability"_s, u"calendar-events"_s },
            workspaces);
        // The flush sends the queued edit at once instead of after its timer. The request is then
        // on its way when the test starts to pump for it, and the switch comes during the send and
        // not during the wait.
        rows("send a queued rename",
            [a](CalendarModel& m) {
                m.setEvents({ GridEditSuite::timed(u"a"_s, 18, 10) });
                m.gridEdits().rename(a, u"Dinner"_s);
                m.editQueue().flushEdits();
            },
            { u"calendar-events"_s });
        // A deletion reads the event's detail before it is sent, which gives two places to switch
        // at. At the first, the DELETE has not been sent and must still go to the first account.
        rows("send a queued deletion",
            [a](CalendarModel& m) {
                m.setEvents({ GridEditSuite::timed(u"a"_s, 18, 10) });
                m.gridEdits().deleteEvent(a);
                m.editQueue().flushEdits();
            },
            { u"calendar-events/detail"_s, u"calendar-events"_s });
        // Serves as a `before` step, so it does not flush: the preparation moves the clock on and
        // the queue sends the deletion by itself.
        const ModelServerScopeCommand deleted = [a](CalendarModel& m) {
            m.setEvents({ GridEditSuite::timed(u"a"_s, 18, 10) });
            m.gridEdits().deleteEvent(a);
        };
        rows(
            "undo deleting an event", [](CalendarModel& m) { m.undoHistory().undo(); }, { u"calendar-events"_s }, {},
            {}, {}, deleted);
        // The deletion is carried out and undone beforehand, each with its own pause, so the redo
        // starts from an event that exists again. The flush then sends the repeated deletion right
        // away.
        rows(
            "redo deleting an event",
            [](CalendarModel& m) {
                m.undoHistory().redo();
                m.editQueue().flushEdits();
            },
            { u"calendar-events"_s }, {}, {}, {},
            [this, deleted](CalendarModel& m) {
                deleted(m);
                runOut();
                m.undoHistory().undo();
                runOut();
            });
        // The event has been moved from 10 to 12, so the undo writes the old time back. It goes
        // through the edit queue like the move itself, which is why a flush follows.
        rows(
            "undo a move",
            [](CalendarModel& m) {
                m.undoHistory().undo();
                m.editQueue().flushEdits();
            },
            { u"calendar-events"_s }, {}, {}, {},
            [a](CalendarModel& m) {
                m.setEvents({ GridEditSuite::timed(u"a"_s, 18, 10) });
                m.gridEdits().commit(GridEdit::Move { a, GridEditSuite::at(18, 12), GridEditSuite::at(18, 13) });
            });
        rows(
            "read an event's detail ahead", [a](CalendarModel& m) { m.eventDetails().readAhead(a); },
            { u"calendar-events/detail"_s }, {},
            [a](CalendarModel& m) { return !m.eventDetails().detailCache().contains(a); });
        rows(
            "preview a page's times",
            [](CalendarModel& m) {
                AdminPage page;
                page.id = u"pg1"_s;
                page.slug = u"intro"_s;
                m.peeks().previewPage(page, u"s1"_s, std::nullopt);
            },
            { u"structures/s1/pages/pg1/slots"_s }, {},
            [](CalendarModel& m) { return m.peeks().peekSlots().isEmpty(); });
        // The people, workspace and range panel commands the views start:
        // each write, then the list it reads again while its scope lasts.
        const ModelServerScopeCommand peopleOpen = [](CalendarModel& m) { m.people().peopleWindow(true); };
        // The account is Mo, in the Band with Ana; the Band has an invitation "TOKEN1".
        const ModelServerScopeAnswers inBand = [](FakeServer& server) {
            const std::shared_ptr<QObject> kept = grouped(server);
            auto* store = static_cast<PeopleServer*>(kept.get());
            // Gives the account the user id 1. Leaving a group means removing oneself from it, so
            // the path for that row ends in `members/1`, whereas taking Ana out ends in
            // `members/7`.
            store->setMe(1, u"mo"_s, u"Mo"_s);
            store->addInvite(u"TOKEN1"_s, u"g1"_s);
            return kept;
        };
        rows(
            "share the account's busy time",
            [](CalendarModel& m) { m.people().setSharing([](PeopleSharing& sharing) { sharing.busyOwn = true; }); },
            { u"people/sharing"_s }, people);
        rows(
            "tag a person", [](CalendarModel& m) { m.people().setTags({ u"band"_s }, 7); },
            { u"people/7"_s, u"people"_s }, people);
        rows(
            "share with a person",
            [](CalendarModel& m) {
                // The two flags are given as a whole and replace what is shared with person 7. The
                // people window is opened and settled beforehand, so that its read is not taken
                // for the reload that follows this write.
                m.people().setShare(PeopleShares { true, true }, 7);
            },
            { u"people/7"_s, u"people"_s }, people, {}, {}, peopleOpen);
        rows(
            "accept a person", [](CalendarModel& m) { m.people().acceptPerson(7); },
            { u"people/7/accept"_s, u"people"_s }, people);
        rows(
            "decline a person", [](CalendarModel& m) { m.people().declinePerson(7); },
            { u"people/7/decline"_s, u"people"_s }, people);
        rows(
            "add a person to a group", [](CalendarModel& m) { m.people().addToGroup(u"g1"_s, 7); },
            { u"groups/g1/members"_s, u"people"_s }, grouped);
        rows(
            "take a person out of a group", [](CalendarModel& m) { m.people().removeFromGroup(u"g1"_s, 7); },
            { u"groups/g1/members/7"_s, u"people"_s }, grouped);
        rows(
            "leave a group", [](CalendarModel& m) { m.people().leaveGroup(u"g1"_s); },
            { u"groups/g1/members/1"_s, u"people"_s }, inBand, {}, {}, peopleOpen);
        rows(
            "copy a group's invite link", [](CalendarModel& m) { m.people().copyGroupInvite(u"g1"_s); },
            { u"groups/g1/invites"_s }, grouped);
        rows(
            "join a group", [](CalendarModel& m) { m.people().joinAsked(u"TOKEN1"_s, *m.connection()); },
            { u"groups/join"_s, u"people"_s }, inBand);
        rows(
            "rename a workspace", [](CalendarModel& m) { m.workspaces().renameWorkspace(u"w1"_s, u"Dock"_s); },
            { u"workspaces/w1"_s, u"workspaces"_s }, workspaces);
        rows(
            "order a workspace's resources",
            [](CalendarModel& m) { m.workspaces().setResourceOrder({ u"room"_s }, u"w1"_s); },
            { u"workspaces/w1"_s, u"workspaces"_s }, workspaces);
        // With the second argument true the Google status is read again between the deletion and
        // the reload of the list. The earlier row that passes false has no such step.
        rows(
            "delete a workspace with its calendars",
            [](CalendarModel& m) { m.workspaces().deleteWorkspace(u"w1"_s, true); },
            { u"workspaces/w1"_s, u"google"_s, u"workspaces"_s }, workspaces);
        rows(
            "delete a workspace, asked first",
            [this](CalendarModel& m) {
                // The label chosen here keeps the calendars, so the steps are those of a deletion
                // with false: no Google read in between. The workspace is looked up in the model,
                // which must have read it by then.
                m_questions.fallback = u"Delete, Keep Calendars"_s;
                m.workspaces().askDeleteWorkspace(*m.workspaces().workspace(u"w1"_s));
            },
            { u"workspaces/w1"_s, u"workspaces"_s }, workspaces);
        // A resource touches more than its own list: after the write both the overview and the
        // workspaces are read. Each of the three is held in turn, so a late overview is tried as
        // well.
        rows(
            "create a resource",
            [](CalendarModel& m) { m.workspaces().createResource(u"w1"_s, u"Hall"_s, std::nullopt, std::nullopt); },
            { u"workspaces/w1/resources"_s, u"overview"_s, u"workspaces"_s }, workspaces);
        rows(
            "delete a resource, asked first",
            [this](CalendarModel& m) {
                m_questions.fallback = u"Delete"_s;
                m.workspaces().askDeleteResource(*m.workspaces().resource(u"room"_s));
            },
            { u"resources/room"_s, u"overview"_s, u"workspaces"_s }, workspaces);
        rows(
            "copy a resource's share code", [](CalendarModel& m) { m.workspaces().sharingCode(u"room"_s); },
            { u"resources/room/share-code"_s }, workspaces);
        rows(
            "share a resource",
            [](CalendarModel& m) { m.workspaces().setShareCode(u"room"_s, true, MemberRole::Visitor, false); },
            { u"resources/room/share-code"_s }, workspaces);
        rows(
            "invite by address",
            [](CalendarModel& m) { m.workspaces().invite(u"w1"_s, std::nullopt, u"ann@x.test"_s, MemberRole::Editor); },
            { u"workspaces/w1/invites"_s, u"workspaces/w1/members"_s }, workspaces);
        // Its list of members and the answer to it have the one path.
        rows(
            "add a member",
            [](CalendarModel& m) { m.workspaces().addMember(u"w1"_s, std::nullopt, u"ann"_s, MemberRole::Editor); },
            { u"workspaces/w1/members"_s }, workspaces);
        // The invites read first, then the link made: one command, made whichever the switch comes at.
        rows(
            "copy a workspace's invite link",
            [](CalendarModel& m) { m.workspaces().inviteLink(u"w1"_s, std::nullopt); },
            { u"workspaces/w1/members"_s, u"workspaces/w1/invites"_s }, workspaces);
        rows(
            "let a member change things",
            [](CalendarModel& m) {
                m.workspaces().setPermission(MemberPermission::Change, true, ada(), u"w1"_s, std::nullopt);
            },
            { u"members/m1"_s, u"workspaces/w1/members"_s }, members);
        rows(
            "join a workspace", [](CalendarModel& m) { m.workspaces().joinAsked(u"CODE1"_s, m.connection()->origin); },
            { u"workspaces/join"_s, u"workspaces"_s }, workspaces);
        // The range panel's private links, made and deleted on the page of an availability.
        rows(
            "make a private link", makePrivateLink, { u"structures/s1/pages/pg1/private-links"_s, u"private-links"_s });
        rows("delete a private link, asked first", [this](CalendarModel& m) { deletePrivateLink(m); },
            { u"private-links/tok1"_s, u"private-links"_s });
        // What the sheets and the panel start of other families' commands (the card's and the
        // pane's event changes go through the edit queue, which sends them for their account).
        rows("turn a page's slots off from its card",
            [](CalendarModel& m) {
                m.structureCommands().settingPage(u"s1"_s, u"pg1"_s, u"off"_s, true, u"Turn Off Bookable Slots"_s);
            },
            { u"structures/s1/pages/pg1"_s, u"overview"_s });
        rows("confirm a booking from the booking view",
            [](CalendarModel& m) {
                AdminPage page;
                page.id = u"pg1"_s;
                page.slug = u"intro"_s;
                page.title = u"Intro"_s;
                page.lengths = { Length::ofMinutes(60) };
                page.defaultLength = Length::ofMinutes(60);
                // Here the chosen span is also in the list of times on offer, while the earlier
                // own-page row leaves that list empty. Both ways of confirming end in the same
                // single write to `bookings`.
                const Span chosen { at(18, 10), at(18, 11) };
                m.editState().setOwnBooking(
                    OwnBooking { u"s1"_s, page, Length::ofMinutes(60), { chosen }, chosen, std::nullopt, QString() });
                m.bookings().confirmBooking(u"Ann"_s, u"ann@x.test"_s, QString(), QString());
            },
            { u"bookings"_s });
        // The structures, preferences, settings and accounts commands.
        rows("connect Zoom", [](CalendarModel& m) { m.accounts().connectZoom(); }, { u"zoom/connect"_s });
        rows("reorder availabilities",
            [](CalendarModel& m) {
                // Needs a new order for the same reason as `makeWhole`: one listed availability
                // reads the same when reversed, so "s-new" is added to give the command something
                // to send.
                QStringList order = m.structures().order();
                std::reverse(order.begin(), order.end());
                if (order.size() < 2)
                    order.append(u"s-new"_s);
                m.structureCommands().setOrderCommand(order);
            },
            { u"structures-order"_s, u"overview"_s });
        rows("archive availability", [](CalendarModel& m) { m.structureCommands().removeStructure(u"s1"_s, false); },
            { u"structures/s1"_s, u"overview"_s });
        rows("delete availability for good",
            [](CalendarModel& m) { m.structureCommands().removeStructure(u"s1"_s, true); },
            { u"structures/s1"_s, u"overview"_s });
        rows("list bookable slots",
            [](CalendarModel& m) {
                m.structureCommands().setPage(u"s1"_s, u"pg1"_s, u"listed"_s, true, u"List Bookable Slots"_s);
            },
            { u"structures/s1/pages/pg1"_s, u"overview"_s });
        rows("duplicate bookable slots",
            [](CalendarModel& m) {
                // The availability has one page, which is copied.
                QJsonObject raw = m.structures().rawStructures().value(u"s1"_s);
                raw.insert(u"pages"_s,
                    QJsonArray {
                        QJsonObject { { u"id"_s, u"pg1"_s }, { u"slug"_s, u"intro"_s }, { u"title"_s, u"Intro"_s } } });
                // Puts the page into the raw record before asking for the copy, since the copy is
                // made from that record. The write goes to the structure, `structures/s1`, and not
                // to a path of the page.
                m.structures().storeRaw(u"s1"_s, raw);
                m.structureCommands().duplicatePage(u"s1"_s, u"pg1"_s);
            },
            { u"structures/s1"_s, u"overview"_s });
        rows("rename an availability's events",
            [](CalendarModel& m) { m.structureCommands().saveEventName(u"s1"_s, u"Consult"_s, true); },
            { u"structures/s1"_s });
        rows(
            "undo renaming an availability", [](CalendarModel& m) { m.undoHistory().undo(); },
            { u"structures/s1"_s, u"overview"_s }, {}, {}, {},
            [](CalendarModel& m) { m.structureCommands().renameStructure(u"s1"_s, u"Renamed"_s); });
        // The change of hidden calendars would wait for its timer. Flushing sends it at once, so
        // the write is out when the test looks for the held request.
        rows("save display preferences",
            [](CalendarModel& m) {
                m.preferences().setHiddenCalendars({ u"home"_s });
                m.preferences().flushDisplayPrefs();
            },
            { u"display-prefs"_s });
        rows(
            "save a workspace's settings",
            [](CalendarModel& m) {
                // The workspace has to be open for editing before its draft is made. The JSON is
                // what will be sent, and the function makes the same change to the local copy, so
                // the two have to say the same thing.
                m.workspaces().openWorkspace(u"w1"_s);
                m.settingsDrafts().draftWorkspace(u"w1"_s, QJsonObject { { u"name"_s, u"Dock"_s } },
                    [](Workspace& workspace) { workspace.name = u"Dock"_s; });
                m.settingsDrafts().saveSettingsDraft();
            },
            { u"workspaces/w1"_s, u"workspaces"_s }, workspaces,
            [](CalendarModel& m) { return !m.settingsDrafts().settingsDraft() && !m.workspaces().editing(); });
        rows(
            "save a resource's settings",
            [](CalendarModel& m) {
                m.workspaces().openResource(u"room"_s);
                m.settingsDrafts().draftResource(u"room"_s, QJsonObject { { u"name"_s, u"Hall"_s } },
                    [](Resource& resource) { resource.name = u"Hall"_s; });
                m.settingsDrafts().saveSettingsDraft();
            },
            { u"resources/room"_s }, workspaces,
            [](CalendarModel& m) { return !m.settingsDrafts().settingsDraft() && !m.workspaces().editing(); });
        rows("create calendars before a new availability",
            [this](CalendarModel& m) {
                // A connected Google account is set by hand, so the command finds that calendars
                // could be created and asks about it. The label then agrees, and the create
                // request is the first to go out.
                GoogleStatus google;
                google.connected = true;
                m.calendars().setGoogle(google);
                m_questions.fallback = u"Create calendars"_s;
                m.structureCommands().askNewStructure(false, {});
            },
            { u"google/create-calendars"_s, u"google"_s });
    }
    // Runs the row's command twice on the first server: once undisturbed to learn its writes, then
    // again with one answer held while the model moves on. The writes logged with the first
    // account's key must be equal in both runs, and the next account must have no write, undo step
    // or error.
    void commandFinishesWhereItBegan()
    {
        QFETCH(ModelServerScopeCommand, command);
        QFETCH(QStringList, steps);
        QFETCH(int, step);
        QFETCH(ModelServerScopeAnswers, answers);
        QFETCH(ModelServerScopeCheck, clean);
        QFETCH(ModelServerScopeCommand, late);
        QFETCH(bool, sameServer);
        QFETCH(QString, name);
        QFETCH(ModelServerScopeCommand, before);
        const QString firstKey = connectionTo(m_server).key;
        // Opens the model on the first server with the row's dialogs, runs
        // what the row does before its command, and clears the log.
        const auto prepare = [&](CalendarModel& model) {
            // The dialogs are attached before the model opens, so a command finds them from the
            // start. The log is cleared last: what remains in it afterwards belongs to the row's
            // command and not to opening the model or to the `before` step.
            model.structureCommands().setAvailabilityDialogs(&m_dialogs);
            model.polls().setNewPollQuestion(&m_dialogs);
            open(model, {});
            settleRequests(30);
            if (before) {
                before(model);
                runOut();
                settleRequests(30);
            }
            m_server.clearRequests();
        };
        // What the command sends when nothing comes between: its writes, in
        // the order sent, once per command.
        static QHash<QString, QStringList> alone;
        if (!steps.isEmpty() && !alone.contains(name)) {
            m_dialogs = ModelServerScopeDialogs();
            // Held until the end of this block, so that the server's answers outlast the model
            // used for measuring.
            const std::shared_ptr<QObject> store = answers ? answers(m_server) : nullptr;
            {
                // This model lives in a scope of its own and is gone before the real run starts.
                // Its timers and requests can then no longer add to the server's log.
                CalendarModel model;
                prepare(model);
                command(model);
                runOut();
                // Records writes with the first key in the order they were sent. For `makeWhole`
                // that is the order write followed by the one to `structures/s1`.
                alone.insert(name, writesOf(m_server, firstKey));
            }
            // What the measuring run left behind is dealt with here: its last requests finish, the
            // catalogue is served anew and the log is emptied. The second run then starts as the
            // first did.
            settleRequests(30);
            m_server.serveCatalogue();
            m_server.clearRequests();
        }
        m_dialogs = ModelServerScopeDialogs();
        // The answers are set up a second time, with a new store. The one from measuring may have
        // changed, for instance by having its workspace deleted, and would give this run different
        // replies.
        const std::shared_ptr<QObject> kept = answers ? answers(m_server) : nullptr;
        CalendarModel model;
        // The hold follows this call and does not come before it. Opening the model reads paths
        // that are also steps, and such a read would otherwise use up the hold before the command
        // has begun.
        prepare(model);
        const QString held = step < 0 ? QString() : admin(steps.at(step));
        if (step >= 0)
            m_server.holdNext(held);
        command(model);
        // Waits until the chosen request has arrived. For the third step this also means that the
        // two before it have been answered, so the command is known to stand at exactly this await
        // when the switch comes.
        if (step >= 0)
            QVERIFY(nettest::pumpUntil([&] { return m_server.held(held) == 1; }));

        // The next scope: its server, and the key its account signs in with.
        const Connection next = sameServer ? otherAccountOf(m_server) : connectionTo(m_other);
        // For another account of the same server both names refer to one fake server with one log.
        // From here on the two accounts can be told apart by key alone.
        FakeServer& nextServer = sameServer ? m_server : m_other;
        switchTo(model, next);
        // What the command sent before the switch (the same server's log is cleared for the next account).
        const QStringList sentBefore = writesOf(m_server, firstKey);
        nextServer.clearRequests();
        if (step >= 0)
            m_server.release(held);
        // The answer comes after the switch, through a callback that the first account's dialog
        // left behind. This is the order that the rows without steps are about.
        if (late)
            late(model);
        runOut();

        // The held answer was the first account's, and nothing of the command
        // went to the next one: not its request, nor the ones after it.
        if (!sameServer && step >= 0)
            QVERIFY(m_server.requestsTo(held).size() >= 1);
        // Filters by the next account's key, because on a shared server the first account's
        // finishing writes are expected to be in the same log.
        const QList<FakeServer::Request> nextWrites = writesTo(nextServer, next.key);
        // `value(0)` gives an empty request when the list is empty, so the message can be built
        // even when the check passes.
        QVERIFY2(nextWrites.isEmpty(), qPrintable(nextWrites.value(0).path));
        // Every step of it was sent on, each to its own server with its own
        // key: exactly what it sends without a switch.
        if (!steps.isEmpty())
            QCOMPARE(sameServer ? sentBefore + writesOf(m_server, firstKey) : writesOf(m_server, firstKey),
                alone.value(name));
        // Nor into the model of the next account.
        QVERIFY(model.undoHistory().undoStack().isEmpty());
        QVERIFY(!model.error());
        // Makes sure that finishing the old command has not pulled the model back to the account
        // it began in.
        QCOMPARE(model.connection(), std::optional(next));
        if (clean)
            QVERIFY(clean(model));
    }

    // A step refused after the switch is told when its account is shown
    // again, with the server's reason, and not before: the next account
    // hears nothing of it.
    void failureToldWhenItsAccountIsShownAgain_data()
    {
        QTest::addColumn<ModelServerScopeCommand>("command");
        QTest::addColumn<QString>("held"); // the step the switch comes at
        QTest::addColumn<QString>("method"); // the step that is refused
        QTest::addColumn<QString>("refused");
        QTest::addColumn<bool>("draftBack"); // what the user filled in comes back too
        QTest::addColumn<ModelServerScopeAnswers>("answers");
        // Builds one row from the step to hold and the step to refuse. They can be the same
        // request, or the refused one can come later: a poll is held at `polls` and refused at the
        // PATCH of `polls/made1`.
        const auto row
            = [](const char* name, ModelServerScopeCommand command, const QString& held, const QString& method,
                  const QString& refused, bool draftBack = false, ModelServerScopeAnswers answers = {}) {
                  QTest::addRow("%s", name) << command << held << method << refused << draftBack << answers;
              };
        row("a poll's setting", makePoll, u"polls"_s, u"PATCH"_s, u"polls/made1"_s);
        row("a page's password", savePagePassword, u"structures/s1"_s, u"PATCH"_s, u"structures/s1/pages/pg1"_s);
        row("the mode of a whole availability", makeWhole, u"structures-order"_s, u"PATCH"_s, u"structures/s1"_s);
        row(
            "a new availability",
            [](CalendarModel& m) { m.structureCommands().newStructure(u"Office hours"_s, u"Office hours"_s, false); },
            u"structures"_s, u"POST"_s, u"structures"_s);
        row("a pasted event", pasteTwo, u"calendar-events/detail"_s, u"POST"_s, u"calendar-events"_s);
        // One of the rows that expects a draft back: the user typed a title and chose a time, so
        // the refusal must return them along with its reason.
        row(
            "a new event",
            [](CalendarModel& m) {
                m.gridEdits().commit(
                    GridEdit::create(GridEditSuite::at(18, 10), GridEditSuite::at(18, 11), u"Lunch"_s, u"work"_s));
            },
            u"calendar-events"_s, u"POST"_s, u"calendar-events"_s, true);
        // The first choice's save is held and the second waits behind it, on the same path and
        // with the same method. This is the row that needs the refusal to hold for two requests.
        row(
            "an avoid-overlap choice waiting behind a save",
            [](CalendarModel& m) {
                m.avoidOverlap().set(StructureSettings::CalendarIds::some({ u"work"_s }));
                m.avoidOverlap().set(StructureSettings::CalendarIds::some({ u"home"_s }));
            },
            u"avoid-overlap"_s, u"PUT"_s, u"avoid-overlap"_s);
        row(
            "a save of what the account shares with people",
            [](CalendarModel& m) { m.people().setSharing([](PeopleSharing& sharing) { sharing.busyOwn = true; }); },
            u"people/sharing"_s, u"PUT"_s, u"people/sharing"_s);
        // The sheets' and the model's single writes: an import, settings, a link, an invite code, a calendar, a
        // booking, a poll's times and settings.
        const QString ics = u"BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"_s;
        row(
            "an import of a calendar file",
            [ics](CalendarModel& m) { m.imports().importFile(m.scope(), ics, u"work"_s); }, u"calendar-import"_s,
            u"POST"_s, u"calendar-import"_s);
        row(
            "a save of the Google settings",
            [](CalendarModel& m) { m.accounts().saveGoogleSettings(m.scope(), QJsonObject()); }, u"google/settings"_s,
            u"PUT"_s, u"google/settings"_s);
        row(
            "an iCloud link taken away", [](CalendarModel& m) { m.accounts().disconnectICloud(); }, u"icloud"_s,
            u"DELETE"_s, u"icloud"_s);
        row(
            "an invite code revoked",
            [](CalendarModel& m) { m.serverAdmin().revokeInviteCode(m.scope(), u"GUILD-4M8P"_s); },
            u"instance/invites/GUILD-4M8P"_s, u"DELETE"_s, u"instance/invites/GUILD-4M8P"_s);
        row(
            "a calendar's new name",
            [](CalendarModel& m) { m.calendars().changeCalendar(u"work"_s, u"Renamed"_s, std::nullopt); },
            u"google/calendars"_s, u"PATCH"_s, u"google/calendars"_s);
        row("a listed booking's deletion", deleteListed, u"bookings/bk1"_s, u"DELETE"_s, u"bookings/bk1"_s);
        row("a time added to a poll", addPollTime, u"polls/p1/options"_s, u"POST"_s, u"polls/p1/options"_s);
        row("a poll's new title", retitlePoll, u"polls/p1"_s, u"PATCH"_s, u"polls/p1"_s);
        row("a poll's winner", pickWinner, u"polls/p1/finalize"_s, u"POST"_s, u"polls/p1/finalize"_s);
        // The people actions and forms, the joins, the workspace and member commands and resource bookings.
        row(
            "a person's removal", [](CalendarModel& m) { m.people().removePerson(7); }, u"people/7"_s, u"DELETE"_s,
            u"people/7"_s, false, people);
        row(
            "a request to share from the people form",
            [](CalendarModel& m) { m.people().requestPerson(m.scope(), u"bo"_s); }, u"people/requests"_s, u"POST"_s,
            u"people/requests"_s, false, people);
        row(
            "a group made from the people form",
            [](CalendarModel& m) { m.people().createGroup(m.scope(), u"Team"_s, PeopleGroup::Shares::work); },
            u"groups"_s, u"POST"_s, u"groups"_s, false, people);
        row(
            "a join of a group", [](CalendarModel& m) { m.people().joinAsked(u"TOKEN1"_s, *m.connection()); },
            u"groups/join"_s, u"POST"_s, u"groups/join"_s, false, people);
        row(
            "a join of a workspace",
            [](CalendarModel& m) { m.workspaces().joinAsked(u"CODE1"_s, m.connection()->origin); },
            u"workspaces/join"_s, u"POST"_s, u"workspaces/join"_s, false, workspaces);
        row(
            "a workspace's deletion", [](CalendarModel& m) { m.workspaces().deleteWorkspace(u"w1"_s, false); },
            u"workspaces/w1"_s, u"DELETE"_s, u"workspaces/w1"_s, false, workspaces);
        row(
            "a new workspace",
            [](CalendarModel& m) {
                m.workspaces().createWorkspace(
                    u"Dock"_s, std::nullopt, std::nullopt, false, std::nullopt, std::nullopt);
            },
            u"workspaces"_s, u"POST"_s, u"workspaces"_s, false, workspaces);
        row(
            "a resource's new name", [](CalendarModel& m) { m.workspaces().renameResource(u"room"_s, u"Hall"_s); },
            u"resources/room"_s, u"PATCH"_s, u"resources/room"_s, false, workspaces);
        row(
            "a resource's share code",
            [](CalendarModel& m) { m.workspaces().setShareCode(u"room"_s, true, MemberRole::Visitor, false); },
            u"resources/room/share-code"_s, u"PUT"_s, u"resources/room/share-code"_s, false, workspaces);
        row(
            "a member's role",
            [](CalendarModel& m) { m.workspaces().setRole(MemberRole::Visitor, ada(), u"w1"_s, std::nullopt); },
            u"members/m1"_s, u"PATCH"_s, u"members/m1"_s, false, members);
        row(
            "an invite by address",
            [](CalendarModel& m) { m.workspaces().invite(u"w1"_s, std::nullopt, u"ann@x.test"_s, MemberRole::Editor); },
            u"workspaces/w1/invites"_s, u"POST"_s, u"workspaces/w1/invites"_s, false, workspaces);
        row(
            "a booking of a resource",
            [](CalendarModel& m) {
                m.bookings().book(u"room"_s, GridEditSuite::at(18, 10), GridEditSuite::at(18, 11), std::nullopt,
                    std::nullopt, std::nullopt);
            },
            u"resources/room/bookings"_s, u"POST"_s, u"resources/room/bookings"_s, false, booked);
        row(
            "a resource booking's cancellation",
            [](CalendarModel& m) {
                ResourceBooking booking;
                booking.id = u"b1"_s;
                m.bookings().cancelBooking(booking, u"room"_s);
            },
            u"resources/room/bookings/b1"_s, u"DELETE"_s, u"resources/room/bookings/b1"_s, false, booked);
        // The bookings', polls' and notifications' writes: the manager's, an own booking, one for an event's
        // guest, a resource booking's state, a poll's times and a notification's answer.
        row(
            "a page booking confirmed in the manager",
            [](CalendarModel& m) { m.bookings().confirmPageBooking(m.scope(), u"bk1"_s); }, u"bookings/bk1/confirm"_s,
            u"POST"_s, u"bookings/bk1/confirm"_s);
        const auto bookable = [] {
            AdminPage page;
            page.id = u"pg1"_s;
            page.slug = u"intro"_s;
            page.title = u"Intro"_s;
            page.lengths = { Length::ofMinutes(60) };
            page.defaultLength = Length::ofMinutes(60);
            return page;
        };
        row(
            "an own page's booking",
            [bookable](CalendarModel& m) {
                m.editState().setOwnBooking(OwnBooking { u"s1"_s, bookable(), Length::ofMinutes(60), {},
                    Span { GridEditSuite::at(18, 10), GridEditSuite::at(18, 11) }, std::nullopt, QString() });
                m.bookings().confirmBooking(u"Ann"_s, u"ann@x.test"_s, QString(), QString());
            },
            u"bookings"_s, u"POST"_s, u"bookings"_s);
        row(
            "a booking for an event's guest",
            [bookable](CalendarModel& m) {
                m.setEvents({ GridEditSuite::timed(u"a"_s, 18, 10) });
                m.editState().setOwnBooking(OwnBooking { u"s1"_s, bookable(), Length::ofMinutes(60), {},
                    Span { GridEditSuite::at(18, 10), GridEditSuite::at(18, 11) },
                    FromEvent { EventRef { u"work"_s, u"a"_s }, u"A"_s }, QString() });
                m.gridEdits().confirmEventBooking(u"Ann"_s, u"ann@x.test"_s, QString(), QString(), QString());
            },
            u"bookings"_s, u"POST"_s, u"bookings"_s);
        row(
            "a resource booking's state set from its event",
            [](CalendarModel& m) {
                // This table has no column for a step done beforehand, so the command itself waits
                // until the workspaces are read. The state can then be set on a room that the
                // model knows.
                nettest::runVoid(m.workspaces().reloadWorkspaces());
                CalendarEvent held = GridEditSuite::timed(u"b1"_s, 18, 10);
                held.resourceBooking = ResourceBookingRef { u"room"_s, u"w1"_s, BookingState::Pencilled };
                m.bookings().setState(BookingState::Confirmed, held);
            },
            u"resources/room/bookings/b1"_s, u"PATCH"_s, u"resources/room/bookings/b1"_s, false, booked);
        row(
            "a poll's selected time turned off",
            [](CalendarModel& m) {
                Poll listed;
                listed.id = u"p1"_s;
                listed.title = u"Sync"_s;
                Poll::Option option;
                option.optionId = u"o10"_s;
                option.start = GridEditSuite::at(18, 10);
                option.end = GridEditSuite::at(18, 11);
                listed.options = { option };
                m.polls().setPolls({ listed });
                m.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"p1"_s });
                m.editState().setSelectedOptions({ u"o10"_s });
                m.polls().changeSelected(u"disable"_s);
            },
            u"polls/p1/options"_s, u"POST"_s, u"polls/p1/options"_s);
        row(
            "an answer to a notification",
            [](CalendarModel& m) {
                m.notifications().pollConnection(m.connection(), ModelTask());
                // Waits for the feed before answering, because the entry to answer is the first in
                // the list and `first()` needs a list that is not empty. A failure here leaves
                // just this lambda; the test goes on and then fails while waiting for the held
                // request.
                QVERIFY(nettest::pumpUntil([&] { return !m.notifications().items().isEmpty(); }));
                m.notifications().answerNotification(m.notifications().items().first(), NotificationAnswer::Confirm);
            },
            u"bookings/bk1/confirm"_s, u"POST"_s, u"bookings/bk1/confirm"_s, false,
            [](FakeServer& server) {
                auto feed = std::make_shared<NotificationServer>(server);
                feed->setNotifications({ QJsonObject { { u"id"_s, u"n1"_s }, { u"kind"_s, u"booking.pending"_s },
                    { u"title"_s, u"Consultation"_s }, { u"bookingId"_s, u"bk1"_s },
                    { u"createdAt"_s, u"2026-12-16T08:00:00Z"_s } } });
                return std::shared_ptr<QObject>(feed);
            });
        // The grid's commands.
        row("a new event asked about its room", makeWithRoom, u"resources/room/availability"_s, u"POST"_s,
            u"calendar-events"_s, true, workspaces);
        // The people, workspace and range panel commands the views start.
        row(
            "an invite link of a group", [](CalendarModel& m) { m.people().copyGroupInvite(u"g1"_s); },
            u"groups/g1/invites"_s, u"POST"_s, u"groups/g1/invites"_s, false, grouped);
        row(
            "a person's tags", [](CalendarModel& m) { m.people().setTags({ u"band"_s }, 7); }, u"people/7"_s,
            u"PATCH"_s, u"people/7"_s, false, people);
        row(
            "a request accepted", [](CalendarModel& m) { m.people().acceptPerson(7); }, u"people/7/accept"_s, u"POST"_s,
            u"people/7/accept"_s, false, people);
        row(
            "a request declined", [](CalendarModel& m) { m.people().declinePerson(7); }, u"people/7/decline"_s,
            u"POST"_s, u"people/7/decline"_s, false, people);
        row(
            "a person added to a group", [](CalendarModel& m) { m.people().addToGroup(u"g1"_s, 7); },
            u"groups/g1/members"_s, u"POST"_s, u"groups/g1/members"_s, false, grouped);
        row(
            "a person taken out of a group", [](CalendarModel& m) { m.people().removeFromGroup(u"g1"_s, 7); },
            u"groups/g1/members/7"_s, u"DELETE"_s, u"groups/g1/members/7"_s, false, grouped);
        row(
            "a workspace's new name", [](CalendarModel& m) { m.workspaces().renameWorkspace(u"w1"_s, u"Dock"_s); },
            u"workspaces/w1"_s, u"PATCH"_s, u"workspaces/w1"_s, false, workspaces);
        row(
            "a workspace's order of resources",
            [](CalendarModel& m) { m.workspaces().setResourceOrder({ u"room"_s }, u"w1"_s); }, u"workspaces/w1"_s,
            u"PATCH"_s, u"workspaces/w1"_s, false, workspaces);
        row(
            "a new resource",
            [](CalendarModel& m) { m.workspaces().createResource(u"w1"_s, u"Hall"_s, std::nullopt, std::nullopt); },
            u"workspaces/w1/resources"_s, u"POST"_s, u"workspaces/w1/resources"_s, false, workspaces);
        row(
            "a resource's deletion", [](CalendarModel& m) { m.workspaces().deleteResource(u"room"_s); },
            u"resources/room"_s, u"DELETE"_s, u"resources/room"_s, false, workspaces);
        row(
            "a share code from a resource's menu", [](CalendarModel& m) { m.workspaces().sharingCode(u"room"_s); },
            u"resources/room/share-code"_s, u"PUT"_s, u"resources/room/share-code"_s, false, workspaces);
        row(
            "a member added by name",
            [](CalendarModel& m) { m.workspaces().addMember(u"w1"_s, std::nullopt, u"ann"_s, MemberRole::Editor); },
            u"workspaces/w1/members"_s, u"POST"_s, u"workspaces/w1/members"_s, false, workspaces);
        row(
            "a workspace's invite link, made after its invites were read",
            [](CalendarModel& m) { m.workspaces().inviteLink(u"w1"_s, std::nullopt); }, u"workspaces/w1/members"_s,
            u"POST"_s, u"workspaces/w1/invites"_s, false, workspaces);
        row(
            "a member's permissions",
            [](CalendarModel& m) {
                m.workspaces().setPermission(MemberPermission::Change, true, ada(), u"w1"_s, std::nullopt);
            },
            u"members/m1"_s, u"PATCH"_s, u"members/m1"_s, false, members);
        row(
            "a member's removal", [](CalendarModel& m) { m.workspaces().removeMember(ada(), u"w1"_s, std::nullopt); },
            u"members/m1"_s, u"DELETE"_s, u"members/m1"_s, false, members);
        row(
            "an invite's cancellation",
            [](CalendarModel& m) {
                Invite invite;
                invite.id = u"i1"_s;
                m.workspaces().cancelInvite(invite, u"w1"_s, std::nullopt);
            },
            u"invites/i1"_s, u"DELETE"_s, u"invites/i1"_s, false, booked);
        row("a private link made", makePrivateLink, u"structures/s1/pages/pg1/private-links"_s, u"POST"_s,
            u"structures/s1/pages/pg1/private-links"_s);
        row(
            "a private link deleted", [this](CalendarModel& m) { deletePrivateLink(m); }, u"private-links/tok1"_s,
            u"DELETE"_s, u"private-links/tok1"_s);
        // The structures, settings, calendars and accounts commands.
        row(
            "an availability's new name",
            [](CalendarModel& m) { m.structureCommands().renameStructure(u"s1"_s, u"Renamed"_s); }, u"structures/s1"_s,
            u"PATCH"_s, u"structures/s1"_s);
        row(
            "an availability's archive",
            [](CalendarModel& m) { m.structureCommands().removeStructure(u"s1"_s, false); }, u"structures/s1"_s,
            u"DELETE"_s, u"structures/s1"_s);
        row(
            "bookable slots listed",
            [](CalendarModel& m) {
                m.structureCommands().setPage(u"s1"_s, u"pg1"_s, u"listed"_s, true, u"List Bookable Slots"_s);
            },
            u"structures/s1/pages/pg1"_s, u"PATCH"_s, u"structures/s1/pages/pg1"_s);
        row(
            "a Zoom connection", [](CalendarModel& m) { m.accounts().connectZoom(); }, u"zoom/connect"_s, u"POST"_s,
            u"zoom/connect"_s);
        row(
            "a check for a server update", [](CalendarModel& m) { m.serverAdmin().checkForUpdate(m.scope()); },
            u"system/updates/check"_s, u"POST"_s, u"system/updates/check"_s);
        row(
            "a subscription",
            [](CalendarModel& m) { m.imports().subscribe(m.scope(), u"webcal://example.com/a.ics"_s, u"work"_s); },
            u"calendar-subscriptions"_s, u"POST"_s, u"calendar-subscriptions"_s);
        row(
            "an invitation's answer",
            [](CalendarModel& m) {
                m.imports().answerInvitation(
                    m.scope(), u"BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"_s, u"accepted"_s, u"work"_s, u"Planning"_s);
            },
            u"calendar-import/invite"_s, u"POST"_s, u"calendar-import/invite"_s);
        row(
            "calendars left out", [](CalendarModel& m) { m.accounts().leaveOutCalendars({ u"home"_s }); },
            u"google/disabled-calendars"_s, u"PUT"_s, u"google/disabled-calendars"_s);
    }
    // Holds one step, lets the row's step be refused, and switches in between. It then looks three
    // times: the reason is kept for the first account, the next account shows nothing, and after
    // switching back the model's error contains the server's text.
    void failureToldWhenItsAccountIsShownAgain()
    {
        QFETCH(ModelServerScopeCommand, command);
        QFETCH(QString, held);
        QFETCH(QString, method);
        QFETCH(QString, refused);
        QFETCH(bool, draftBack);
        QFETCH(ModelServerScopeAnswers, answers);
        m_server.keepPolls(QJsonArray {});
        const std::shared_ptr<QObject> kept = answers ? answers(m_server) : nullptr;
        CalendarModel model;
        open(model, {});
        settleRequests(30);
        // The held step is answered; the refused one, after it or itself, is not.
        m_server.holdNext(admin(held));
        // The refusal is set for two requests when the method is PUT, as the avoid-overlap row
        // sends two saves and both must be turned down. A row with a single PUT uses up just the
        // first. The other methods are refused once.
        m_server.failNextTo(
            method, admin(refused), FakeServer::Reply::error(422, u"Not taken here"_s), method == u"PUT"_s ? 2 : 1);
        command(model);
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(admin(held)) == 1; }));

        switchTo(model, otherAccountOf(m_server));
        m_server.release(admin(held));
        runOut();
        // The account is identified by the server's origin and the key together. Two accounts on
        // one server thus have separate places for what is kept, which the same-server switch here
        // depends on.
        const Account first = Account::of(m_server.origin(), connectionTo(m_server).key);
        QVERIFY(nettest::pumpUntil([&] { return model.shownAgain().kept(first) > 0; }));
        // At this point the refusal has been kept but the other account is the one shown. Neither
        // the reason nor the returned draft may be visible yet.
        QCOMPARE(model.error(), std::nullopt);
        QVERIFY(!model.gridDrafts().draftPreview());

        switchTo(model, connectionTo(m_server));
        runOut();
        QVERIFY2(model.error() && model.error()->contains(u"Not taken here"_s),
            qPrintable(model.error().value_or(u"none"_s)));
        // Compares in both directions: rows for a new event must get their draft back, and the
        // others must not have one appear.
        QCOMPARE(bool(model.gridDrafts().draftPreview()), draftBack);
    }

    // Undoing a deletion makes the event again on the server it was deleted
    // from; refused there after a switch, the refusal is told with its reason
    // when that account is shown again, and not to the next account.
    void undoneDeletionRefusedToldWhenItsAccountIsShownAgain()
    {
        CalendarModel model;
        open(model, { timed(u"a"_s, 18, 10) });
        settleRequests(30);
        model.gridEdits().deleteEvent(EventRef { u"work"_s, u"a"_s });
        QVERIFY(nettest::pumpUntil([&] { return !model.undoHistory().undoStack().isEmpty(); }));
        // Lets the queued deletion be sent and answered before it is undone. The undo then has to
        // make the event again with a POST, which is the request held and refused below.
        runOut();
        settleRequests(30);
        const QString events = admin(u"calendar-events"_s);
        m_server.holdNext(events);
        m_server.failNextTo(u"POST"_s, events, FakeServer::Reply::error(422, u"Not taken here"_s));
        model.undoHistory().undo();
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(events) == 1; }));

        switchTo(model, otherAccountOf(m_server));
        m_server.release(events);
        runOut();
        const Account first = Account::of(m_server.origin(), connectionTo(m_server).key);
        QVERIFY(nettest::pumpUntil([&] { return model.shownAgain().kept(first) > 0; }));
        QCOMPARE(model.error(), std::nullopt);

        switchTo(model, connectionTo(m_server));
        runOut();
        QVERIFY2(model.error() && model.error()->contains(u"Not taken here"_s),
            qPrintable(model.error().value_or(u"none"_s)));
        // Being told empties the record, so switching away and back again would not repeat the
        // same error.
        QCOMPARE(model.shownAgain().kept(first), 0);
    }

    // A combined step replayed across a switch: its first step makes an event
    // again and waits for the server, the model moves to another account,
    // and the next steps are finished for the account it began in: an event
    // made again on its server at once, an edit of an event joining that
    // account's edits not yet sent (in its outbox, or in its queue when it is
    // shown again first), sent when it is shown. Nothing reaches the next
    // account.
    void combinedUndoFinishedForItsAccount_data()
    {
        QTest::addColumn<QString>("next"); // the step after the one cut: "create", "move", "delete"
        QTest::addColumn<bool>("sameServer");
        QTest::addColumn<bool>("backFirst"); // the account is shown again before the rest runs
        for (const QString& next : { u"create"_s, u"move"_s, u"delete"_s })
            for (const bool sameServer : { false, true })
                QTest::addRow("%s, %s", qPrintable(next), sameServer ? "same server, other account" : "other server")
                    << next << sameServer << false;
        // A seventh row besides the six from the loops. The account is shown again while the first
        // step is still held, so the remaining move joins its live queue and not its stored
        // outbox.
        QTest::addRow("move, shown again first") << u"move"_s << true << true;
    }
    // Builds a combined undo of two steps by hand, cuts it at the first and looks for the second.
    // The first step makes "Lunch" and is held on its POST; the second is the row's create, move
    // or delete. That second write must be sent exactly once, with the first account's key.
    void combinedUndoFinishedForItsAccount()
    {
        QFETCH(QString, next);
        QFETCH(bool, sameServer);
        QFETCH(bool, backFirst);
        CalendarModel model;
        open(model, { timed(u"a"_s, 18, 10), timed(u"b"_s, 18, 12) });
        settleRequests(30);
        const QString firstKey = connectionTo(m_server).key;
        const EventSnapshot lunch(u"work"_s, u"Lunch"_s, at(18, 14), at(18, 15));
        const EventRef a { u"work"_s, u"a"_s };
        // Each kind targets something recognisable in the request: a new event titled "Tea", or
        // the listed event "a". The move step is given 10 to 11 and then 8 to 9, and the second
        // pair is what the undo must send.
        UndoStep later;
        if (next == u"create"_s)
            later = model.gridEdits().createStep(EventSnapshot(u"work"_s, u"Tea"_s, at(18, 16), at(18, 17)),
                EventRef { u"work"_s, u"t"_s }, u"Delete"_s);
        else if (next == u"move"_s)
            later = model.gridEdits().moveStep(a, { at(18, 10), at(18, 11) }, { at(18, 8), at(18, 9) }, u"Move"_s);
        else
            later = model.gridEdits().deleteStep(
                a, EventSnapshot(u"work"_s, u"A"_s, at(18, 10), at(18, 11)), u"Delete"_s);
        // Run last first: the event made again, then the later step.
        model.undoHistory().record(model.undoHistory().group(
            { later, model.gridEdits().createStep(lunch, EventRef { u"work"_s, u"l"_s }, u"Delete"_s) }, u"Two"_s));
        const QString events = admin(u"calendar-events"_s);
        m_server.holdNext(events);
        model.undoHistory().undo();
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(events) == 1; }));

        const Connection nextConnection = sameServer ? otherAccountOf(m_server) : connectionTo(m_other);
        FakeServer& nextServer = sameServer ? m_server : m_other;
        switchTo(model, nextConnection);
        nextServer.clearRequests();
        if (backFirst)
            switchTo(model, connectionTo(m_server));
        // Empties the log while the POST for "Lunch" is held, which had been logged when it
        // arrived. What is counted later is therefore the second step alone; otherwise the create
        // row would see two POSTs where it expects one.
        m_server.clearRequests();
        m_server.release(events);
        runOut();
        QVERIFY(writesTo(nextServer, nextConnection.key).isEmpty());
        // Checked while the first account may still be in the background. Its unfinished step must
        // wait quietly and not turn into an error on the account that is shown.
        QVERIFY(!model.error());

        // The first account shown again: what it kept is sent with its key.
        if (!backFirst)
            switchTo(model, connectionTo(m_server));
        runOut();
        const QList<FakeServer::Request> sent = writesTo(m_server, firstKey);
        QStringList methods;
        for (const FakeServer::Request& request : sent)
            methods.append(request.method);
        const QString method = next == u"create"_s ? u"POST"_s : next == u"move"_s ? u"PATCH"_s : u"DELETE"_s;
        // Exactly one, so a step that is sent from both the outbox and the queue fails the test.
        // It also guarantees that the search below finds a request, which makes dereferencing its
        // result valid.
        QCOMPARE(methods.count(method), 1);
        const FakeServer::Request& edit = *std::find_if(
            sent.cbegin(), sent.cend(), [&](const FakeServer::Request& request) { return request.method == method; });
        const QJsonObject body = QJsonDocument::fromJson(edit.body).object();
        if (next == u"create"_s)
            QCOMPARE(body.value(u"title"_s).toString(), u"Tea"_s);
        else
            QCOMPARE(body.value(u"eventId"_s).toString(), u"a"_s);
        // The move asks for 8 o'clock, and the body must carry that time. The event's present
        // start of 10 would mean that the step sent the wrong one of its two spans.
        if (next == u"move"_s)
            QCOMPARE(body.value(u"start"_s).toString(), isoText(at(18, 8)));
        QVERIFY(writesTo(nextServer, nextConnection.key).isEmpty());
        QVERIFY(model.undoHistory().undoStack().isEmpty());
        QVERIFY(model.undoHistory().redoStack().isEmpty());
    }

    // Deleting several events is one command: a switch while one of them is
    // deleted leaves the rest deleted for the account it began in, sent with
    // its key when it is shown again; one that would ask first (an
    // occurrence of a repeating event) is left, as nothing can ask there
    // after the switch. Nothing reaches the next account.
    void deletionOfSeveralFinishedForItsAccount_data()
    {
        QTest::addColumn<bool>("sameServer");
        QTest::addRow("other server") << false;
        QTest::addRow("same server, other account") << true;
    }
    // Deletes four events with one call and holds the detail read of the first. The events "a",
    // "b" and "c" are plain; "d" is an occurrence of a series, which needs a question. After the
    // switch back, three DELETEs are expected and no question at all.
    void deletionOfSeveralFinishedForItsAccount()
    {
        QFETCH(bool, sameServer);
        CalendarModel model;
        open(model,
            { timed(u"a"_s, 18, 10), timed(u"b"_s, 18, 12), timed(u"c"_s, 18, 14),
                timed(u"d"_s, 18, 16, u"work"_s, u"series"_s) });
        settleRequests(30);
        const QString detail = admin(u"calendar-events/detail"_s);
        m_server.holdNext(detail);
        model.gridEdits().deleteEvents({ EventRef { u"work"_s, u"a"_s }, EventRef { u"work"_s, u"b"_s },
            EventRef { u"work"_s, u"c"_s }, EventRef { u"work"_s, u"d"_s } });
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(detail) == 1; }));

        const Connection nextConnection = sameServer ? otherAccountOf(m_server) : connectionTo(m_other);
        FakeServer& nextServer = sameServer ? m_server : m_other;
        switchTo(model, nextConnection);
        nextServer.clearRequests();
        m_server.release(detail);
        runOut();
        QVERIFY(writesTo(nextServer, nextConnection.key).isEmpty());
        // The question for "d" would have come after the switch. An empty list shows that it was
        // not put to the user on the next account.
        QVERIFY(m_questions.asked.isEmpty());
        QVERIFY(!model.error());

        // The log is cleared before going back, so the deletions counted below are those sent once
        // the first account is shown again, and not earlier ones.
        m_server.clearRequests();
        switchTo(model, connectionTo(m_server));
        runOut();
        QStringList deleted;
        for (const FakeServer::Request& request : writesTo(m_server, connectionTo(m_server).key))
            if (request.method == u"DELETE"_s)
                deleted.append(QJsonDocument::fromJson(request.body).object().value(u"eventId"_s).toString());
        // Compares order as well as content. The missing "d" is part of the rule: an occurrence is
        // left alone when nobody can say how much of the series should go.
        QCOMPARE(deleted, (QStringList { u"a"_s, u"b"_s, u"c"_s }));
        QVERIFY(writesTo(nextServer, nextConnection.key).isEmpty());
    }

    // A booking for an event's guest, or a quick poll, made in place of one
    // occurrence of a series deletes that occurrence on its own server with
    // its own key, whenever the switch comes: while the booking or the poll
    // is sent, or while the series question is up (taken down by the
    // switch). This occurrence alone goes; nothing reaches the next account.
    void replacedOccurrenceGoesWhateverTheSwitch_data()
    {
        QTest::addColumn<QString>("by"); // "booking" or "poll"
        QTest::addColumn<QString>("held"); // the request the switch comes at; none: at the series question
        QTest::addColumn<bool>("sameServer");
        for (const bool sameServer : { false, true }) {
            const char* next = sameServer ? "same server, other account" : "other server";
            QTest::addRow("booking, at its request, %s", next) << u"booking"_s << u"bookings"_s << sameServer;
            QTest::addRow("booking, at the series question, %s", next) << u"booking"_s << QString() << sameServer;
            QTest::addRow("poll, at its request, %s", next) << u"poll"_s << u"polls"_s << sameServer;
            QTest::addRow("poll, at the series question, %s", next) << u"poll"_s << QString() << sameServer;
        }
    }
    // Replaces an occurrence by a booking or a quick poll and switches at one of two moments. With
    // a request held, the deletion follows on its own after the release. At the series question,
    // the deletion waits until the first account is shown again. Both must end in one DELETE of
    // "a" limited to this occurrence.
    void replacedOccurrenceGoesWhateverTheSwitch()
    {
        QFETCH(QString, by);
        QFETCH(QString, held);
        QFETCH(bool, sameServer);
        m_server.keepPolls(QJsonArray {});
        CalendarModel model;
        open(model, { timed(u"a"_s, 18, 10, u"work"_s, u"series"_s) });
        settleRequests(30);
        // The series question stays up until the switch takes it down.
        ModelServerScopeQuestions questions;
        // Takes the place of the scripted questions, which would answer at once. This one stays
        // up, so the switch can come while it is being asked.
        model.setQuestions(&questions);
        const EventRef occurrence { u"work"_s, u"a"_s };
        if (!held.isEmpty())
            m_server.holdNext(admin(held));
        if (by == u"booking"_s) {
            AdminPage page;
            page.id = u"pg1"_s;
            page.slug = u"intro"_s;
            page.title = u"Intro"_s;
            page.lengths = { Length::ofMinutes(60) };
            page.defaultLength = Length::ofMinutes(60);
            model.editState().setOwnBooking(OwnBooking { u"s1"_s, page, Length::ofMinutes(60), {},
                Span { at(18, 10), at(18, 11) }, FromEvent { occurrence, u"A"_s }, QString() });
            model.gridEdits().confirmEventBooking(u"Ann"_s, u"ann@x.test"_s, QString(), QString(), QString());
        } else {
            Poll draft;
            draft.id = EditState::draftPoll();
            draft.title = u"Sync"_s;
            Poll::Option time;
            time.optionId = u"m1"_s;
            time.start = at(18, 10);
            time.end = at(18, 11);
            draft.options = { time };
            model.polls().setPollDraft(draft);
            model.polls().setPollDraftQuick(true);
            model.polls().setPollDraftSources({ occurrence });
            model.gridEdits().createPollDraft();
        }
        // The two moments need different signs: for the question its count, for a request the
        // server's hold. Switching before either would test an earlier point of the command than
        // the row names.
        if (held.isEmpty())
            QVERIFY(nettest::pumpUntil([&] { return questions.asked == 1; }));
        else
            QVERIFY(nettest::pumpUntil([&] { return m_server.held(admin(held)) == 1; }));

        // The deletions sent with the first account's key so far.
        QList<QJsonObject> deleted;
        // Adds the deletions found in the log to the list and does not replace it, because a
        // shared log is cleared in between. It may be called again only after a clearing or when
        // it found nothing before, or a deletion would be counted twice.
        const auto takeDeleted = [&] {
            for (const FakeServer::Request& request :
                requestsWith(m_server, admin(u"calendar-events"_s), connectionTo(m_server).key))
                if (request.method == u"DELETE"_s)
                    deleted.append(QJsonDocument::fromJson(request.body).object());
        };
        const Connection next = sameServer ? otherAccountOf(m_server) : connectionTo(m_other);
        FakeServer& nextServer = sameServer ? m_server : m_other;
        switchTo(model, next);
        // The same server's log is cleared for the next account.
        if (sameServer)
            takeDeleted();
        nextServer.clearRequests();
        if (!held.isEmpty())
            m_server.release(admin(held));
        runOut();

        takeDeleted();
        if (held.isEmpty()) {
            // Taken down with its question, the deletion waits with the
            // account's other edits and goes once the account is shown.
            QVERIFY(deleted.isEmpty());
            QVERIFY(writesTo(nextServer, next.key).isEmpty());
            switchTo(model, connectionTo(m_server));
            runOut();
            takeDeleted();
        }
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.first().value(u"eventId"_s).toString(), u"a"_s);
        // "this" limits the deletion to the one occurrence. Since nobody answered the question, a
        // wider choice would delete events the user had not agreed to.
        QCOMPARE(deleted.first().value(u"scope"_s).toString(), u"this"_s);
        QVERIFY(writesTo(nextServer, next.key).isEmpty());
        // With a request held, the switch comes before the series question could be put, so it is
        // not asked at all. In the other rows it was asked once, before the switch, and must not
        // be asked a second time.
        QCOMPARE(questions.asked, held.isEmpty() ? 1 : 0);
        QVERIFY(!model.error());
    }

    // A pasted copy of an event held in a workspace's room books the room
    // only when the user says so. A copy whose detail comes after a switch
    // asks nothing on the next account and books nothing: it is made on its
    // own server, with its key, without the room.
    void pastedCopyBooksItsRoomOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("answer"); // "book", "decline", or a switch at the copy's detail
        QTest::addRow("booked") << u"book"_s;
        QTest::addRow("declined") << u"decline"_s;
        QTest::addRow("its detail after a switch") << u"switch"_s;
    }
    // Pastes a copy of an event into a model that knows the room "Room 2" and looks at the one
    // POST it makes. Depending on the row the user agrees, declines, or has moved to another
    // account before the copy's detail arrives. The room may be in the request in the first case
    // alone.
    void pastedCopyBooksItsRoomOnlyWhenAsked()
    {
        QFETCH(QString, answer);
        WorkspaceServer store(m_server);
        const QJsonObject room { { u"id"_s, u"room2"_s }, { u"name"_s, u"Room 2"_s }, { u"eventName"_s, u"Room 2"_s } };
        store.addWorkspace(QJsonObject { { u"id"_s, u"w1"_s }, { u"name"_s, u"Harbour"_s },
            { u"bookingsCalendarId"_s, u"wb"_s }, { u"resources"_s, QJsonArray { room } } });
        CalendarModel model;
        open(model, { timed(u"a"_s, 18, 10) });
        settleRequests(30);
        // The copy's detail names the room as its place.
        nettest::runVoid(model.workspaces().reloadWorkspaces());
        // Makes sure the place name leads to the room. If it did not, nothing would be asked, and
        // the rows without a booking would pass without having tested anything.
        QVERIFY(model.bookings().resourceFor(u"Room 2"_s));
        const QString detail = admin(u"calendar-events/detail"_s);
        if (answer == u"switch"_s)
            m_server.holdNext(detail);
        // Chooses a button when the question is put, because its labels are not known here. When
        // booking, it takes the last one that is not "Cancel"; when declining, the loop finds
        // none.
        m_questions.whenAsked = [this, answer](const ScriptedQuestions::Asked& asked) {
            QString pressed;
            for (const QString& button : asked.buttons)
                if (answer == u"book"_s && button != u"Cancel"_s)
                    pressed = button;
            m_questions.answers = { pressed };
        };
        model.editCursor().setClipboard(
            { EventCopy { u"work"_s, u"A"_s, at(18, 14), at(18, 15), false, EventRef { u"work"_s, u"a"_s } } });
        QVERIFY(model.gridEdits().paste());
        if (answer == u"switch"_s) {
            QVERIFY(nettest::pumpUntil([&] { return m_server.held(detail) == 1; }));
            switchTo(model, otherAccountOf(m_server));
            m_server.release(detail);
        }
        runOut();

        QList<QJsonObject> made;
        for (const FakeServer::Request& request : requestsWith(m_server, admin(u"calendar-events"_s), u"k1"_s))
            if (request.method == u"POST"_s)
                made.append(QJsonDocument::fromJson(request.body).object());
        QCOMPARE(made.size(), 1);
        const QJsonObject props = made.first().value(u"props"_s).toObject();
        // A field that is missing reads as an empty string, so the rows without a booking accept a
        // request that leaves the room and the place out. Both fields are checked, as naming the
        // room as the place without booking it would be wrong too.
        QCOMPARE(props.value(u"resource"_s).toString(), answer == u"book"_s ? u"room2"_s : QString());
        QCOMPARE(props.value(u"location"_s).toString(), answer == u"book"_s ? u"Room 2"_s : QString());
        // After a switch the count has to be zero, since the question belongs to the first
        // account. In the other rows the one copy asks exactly once.
        QCOMPARE(m_questions.asked.size(), answer == u"switch"_s ? 0 : 1);
        QVERIFY(writesTo(m_server, otherAccountOf(m_server).key).isEmpty());
    }

    // A new event whose place names a room is a command of the account it
    // was made in: a switch during the room's availability read or during
    // the question to book it takes the question down, and the event is
    // still made, on its own server with its key, without the room (as when
    // declined). Nothing is asked, sent or shown on the next account.
    void newEventMadeWithoutItsRoomAfterASwitch_data()
    {
        QTest::addColumn<QString>("during"); // "availability": the room's read, "question": the question to book it
        QTest::addColumn<bool>("sameServer");
        for (const QString& during : { u"availability"_s, u"question"_s })
            for (const bool sameServer : { false, true })
                QTest::addRow(
                    "at its %s, %s", qPrintable(during), sameServer ? "same server, other account" : "other server")
                    << during << sameServer;
    }
    // Makes an event whose place is a known room and switches during the availability read or
    // during the question. In both cases the event must still be made once with the first key,
    // under its title but without the room, as if the user had declined.
    void newEventMadeWithoutItsRoomAfterASwitch()
    {
        QFETCH(QString, during);
        QFETCH(bool, sameServer);
        WorkspaceServer store(m_server);
        const QJsonObject room { { u"id"_s, u"room2"_s }, { u"name"_s, u"Room 2"_s }, { u"eventName"_s, u"Room 2"_s } };
        store.addWorkspace(QJsonObject { { u"id"_s, u"w1"_s }, { u"name"_s, u"Harbour"_s },
            { u"bookingsCalendarId"_s, u"wb"_s }, { u"resources"_s, QJsonArray { room } } });
        CalendarModel model;
        open(model, {});
        nettest::runVoid(model.workspaces().reloadWorkspaces());
        QVERIFY(model.bookings().resourceFor(u"Room 2"_s));
        ModelServerScopeQuestions questions;
        model.setQuestions(&questions);
        settleRequests(30);
        // The workspaces and the opening reads are done, so the log starts empty for the command.
        // The switch below does not clear it again, so one pass over the first server's requests
        // is enough to find the event.
        m_server.clearRequests();
        const QString availability = admin(u"resources/room2/availability"_s);
        if (during == u"availability"_s)
            m_server.holdNext(availability);

        GridEdit::Create create { at(18, 14), at(18, 15), u"Lunch"_s, u"work"_s, std::nullopt,
            QJsonObject { { u"location"_s, u"Room 2"_s } }, std::nullopt };
        model.gridEdits().makeDrafted(create, u"Room 2"_s);
        if (during == u"availability"_s)
            QVERIFY(nettest::pumpUntil([&] { return m_server.held(availability) == 1; }));
        else
            QVERIFY(nettest::pumpUntil([&] { return questions.asked == 1; }));

        const Connection next = sameServer ? otherAccountOf(m_server) : connectionTo(m_other);
        FakeServer& nextServer = sameServer ? m_server : m_other;
        switchTo(model, next);
        // There is something to let go only in the availability rows. In the question rows the
        // switch takes the question down, and that is what lets the command go on.
        if (during == u"availability"_s)
            m_server.release(availability);
        runOut();

        QList<QJsonObject> made;
        for (const FakeServer::Request& request :
            requestsWith(m_server, admin(u"calendar-events"_s), connectionTo(m_server).key))
            if (request.method == u"POST"_s)
                made.append(QJsonDocument::fromJson(request.body).object());
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first().value(u"title"_s).toString(), u"Lunch"_s);
        const QJsonObject props = made.first().value(u"props"_s).toObject();
        // Asks whether the fields are present at all, which is stricter than comparing them with
        // an empty text. The drafted place is dropped along with the booking.
        QVERIFY(!props.contains(u"resource"_s));
        QVERIFY(!props.contains(u"location"_s));
        QCOMPARE(questions.asked, during == u"availability"_s ? 0 : 1);
        QVERIFY(writesTo(nextServer, next.key).isEmpty());
        QVERIFY(!model.error());
        QVERIFY(!model.gridDrafts().draftPreview());
    }

    // An event that a booking or a quick poll is made in place of goes once
    // what was made stands in for it. Made from an occurrence of a series,
    // a switch during the question which occurrences to delete takes it
    // down; the occurrence is still deleted for the account it was made in,
    // that occurrence alone, sent with its key when the account is shown
    // again. Nothing reaches the next account.
    void replacedOccurrenceDeletedAloneAfterASwitch_data()
    {
        QTest::addColumn<QString>("made"); // "booking", "poll"
        QTest::addColumn<bool>("sameServer");
        for (const QString& made : { u"booking"_s, u"poll"_s })
            for (const bool sameServer : { false, true })
                QTest::addRow("%s, %s", qPrintable(made), sameServer ? "same server, other account" : "other server")
                    << made << sameServer;
    }
    // Waits for the series question before switching, then expects no deletion to reach the next
    // account. After switching back, the log has one DELETE for "a" with the scope for this
    // occurrence alone. Here the log is cleared just before going back, so the deletion must be
    // sent on the return.
    void replacedOccurrenceDeletedAloneAfterASwitch()
    {
        QFETCH(QString, made);
        QFETCH(bool, sameServer);
        m_server.keepPolls(QJsonArray {});
        CalendarModel model;
        open(model, {});
        ModelServerScopeQuestions questions;
        model.setQuestions(&questions);
        settleRequests(30);
        const CalendarEvent occurrence = timed(u"a"_s, 18, 10, u"work"_s, u"series"_s);
        if (made == u"booking"_s) {
            model.setEvents({ occurrence });
            AdminPage page;
            page.id = u"pg1"_s;
            page.slug = u"intro"_s;
            page.title = u"Intro"_s;
            page.lengths = { Length::ofMinutes(60) };
            page.defaultLength = Length::ofMinutes(60);
            const OwnBooking booking { u"s1"_s, page, Length::ofMinutes(60), {}, Span { at(18, 10), at(18, 11) },
                FromEvent { EventRef { u"work"_s, u"a"_s }, u"Chat"_s }, QString() };
            model.editState().setOwnBooking(booking);
            model.gridEdits().confirmEventBooking(u"Ann"_s, u"ann@x.test"_s, QString(), QString(), QString());
        } else {
            // The poll is made from the occurrence.
            makePoll(model);
            model.setEvents({ occurrence });
        }
        QVERIFY(nettest::pumpUntil([&] { return questions.asked == 1; }));

        const Connection next = sameServer ? otherAccountOf(m_server) : connectionTo(m_other);
        FakeServer& nextServer = sameServer ? m_server : m_other;
        switchTo(model, next);
        runOut();
        QVERIFY(writesTo(nextServer, next.key).isEmpty());
        QCOMPARE(questions.asked, 1);
        QVERIFY(!model.error());

        m_server.clearRequests();
        switchTo(model, connectionTo(m_server));
        runOut();
        QList<QJsonObject> deleted;
        for (const FakeServer::Request& request : writesTo(m_server, connectionTo(m_server).key))
            if (request.method == u"DELETE"_s)
                deleted.append(QJsonDocument::fromJson(request.body).object());
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.first().value(u"eventId"_s).toString(), u"a"_s);
        QCOMPARE(deleted.first().value(u"scope"_s).toString(), toString(RepeatScope::This));
        QVERIFY(writesTo(nextServer, next.key).isEmpty());
    }

    // What a command refused after the switch kept for its account outlasts
    // a quit: the next run of the program gives the draft back and tells the
    // reason once that account is shown.
    void keptForItsAccountAcrossAQuit()
    {
        // Worked out once for both halves of the test, as the second model must find what the
        // first one kept under this same account.
        const Account first = Account::of(m_server.origin(), connectionTo(m_server).key);
        {
            CalendarModel model;
            open(model, {});
            settleRequests(30);
            const QString events = admin(u"calendar-events"_s);
            m_server.holdNext(events);
            m_server.failNextTo(u"POST"_s, events, FakeServer::Reply::error(422, u"Not taken here"_s));
            model.gridEdits().commit(GridEdit::create(at(18, 10), at(18, 11), u"Lunch"_s, u"work"_s));
            QVERIFY(nettest::pumpUntil([&] { return m_server.held(events) == 1; }));
            switchTo(model, otherAccountOf(m_server));
            m_server.release(events);
            runOut();
            // Two things are kept for one refusal, the draft and its reason. Waiting for both
            // matters because the model is destroyed at the end of this block, and whatever was
            // not stored by then would be lost.
            QVERIFY(nettest::pumpUntil([&] { return model.shownAgain().kept(first) == 2; }));
        }
        settleRequests(30);

        // A second model stands for the next run of the program. It shares nothing with the first
        // except the profile's saved settings and the server.
        CalendarModel model;
        open(model, {});
        runOut();
        QVERIFY2(model.error() && model.error()->contains(u"Not taken here"_s),
            qPrintable(model.error().value_or(u"none"_s)));
        QVERIFY(model.gridDrafts().draftPreview());
        QCOMPARE(model.gridDrafts().draftPreview()->title, u"Lunch"_s);
        QCOMPARE(model.shownAgain().kept(first), 0);
        // The stored record itself is gone, and not just the model's count of it. A third run
        // would have nothing left to tell.
        QVERIFY(!AppProfile::defaults().contains(SavedState::key(SavedState::Setting::ShownAgain, first)));
    }

    // A kept record as this version writes it is read back when its account
    // is shown; one that does not read (damaged, another version's) costs
    // only itself, and so does a draft in it that the grid does not read.
    void keptRecordReadWhenItsAccountIsShown_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("draftBack");
        QTest::addColumn<bool>("told");
        QTest::addRow("as written") << QByteArray(
            R"({"drafts":[{"title":"Lunch","start":"2026-12-18T10:00:00Z","end":"2026-12-18T11:00:00Z","calendarId":"work","allDay":false,"location":"","notes":"","rule":null,"colorId":null,"free":false,"visibility":"default","timeZone":null,"guests":["ann@x.test"],"meet":false,"reminders":[10]}],"failures":["Not taken here"]})")
                                    << true << true;
        // The draft is an object but has no times, so the grid cannot use it. The reason in the
        // same record is still told.
        QTest::addRow("a draft without its times")
            << QByteArray(R"({"drafts":[{"title":"Lunch"}],"failures":["Not taken here"]})") << false << true;
        // Goes one level further than the row before: the list holds a text where an object
        // belongs, so the record as a whole does not read. Its reason is not told either.
        QTest::addRow("a draft that is no object")
            << QByteArray(R"({"drafts":["Lunch"],"failures":["Not taken here"]})") << false << false;
        QTest::addRow("not JSON") << QByteArray("{\"drafts\":[") << false << false;
    }
    // Writes a record straight into the profile, opens the model on that account and compares what
    // comes back. In each row the key must be gone afterwards, so a record that cannot be read is
    // not tried again at the next start.
    void keptRecordReadWhenItsAccountIsShown()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, draftBack);
        QFETCH(bool, told);
        const Account first = Account::of(m_server.origin(), connectionTo(m_server).key);
        const QString key = SavedState::key(SavedState::Setting::ShownAgain, first);
        AppProfile::defaults().set(key, record);
        CalendarModel model;
        open(model, {});
        runOut();
        QVERIFY(!AppProfile::defaults().contains(key));
        QCOMPARE(bool(model.gridDrafts().draftPreview()), draftBack);
        QCOMPARE(model.error(), told ? std::optional(u"Not taken here"_s) : std::nullopt);
        // The guest is one of the fields that a draft could easily lose on its way through JSON,
        // so it is compared by value when the draft returns.
        if (draftBack)
            QCOMPARE(model.gridDrafts().draftPreview()->guests, QStringList { u"ann@x.test"_s });
    }

    // An undo under way when the server changes ends with the old server's
    // scope: nothing of it reaches the next server, whose history is free to
    // undo and redo again.
    void undoEndsWithItsScope()
    {
        CalendarModel model;
        open(model, {});
        model.polls().setPollOpen(u"p1"_s, false);
        QVERIFY(nettest::pumpUntil([&] { return !model.undoHistory().undoStack().isEmpty(); }));
        settleRequests(30);
        // Undoing a closing means opening the poll again, so the request to hold is `reopen` and
        // not `close`.
        const QString reopen = admin(u"polls/p1/reopen"_s);
        m_server.holdNext(reopen);
        model.undoHistory().undo();
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(reopen) == 1; }));
        // Shows that the replay really is under way when the switch comes. The same flag must be
        // down afterwards: if it stayed up, the next account's history would take itself to be
        // busy.
        QVERIFY(model.undoHistory().replaying());

        switchToOther(model);
        m_other.clearRequests();
        m_server.release(reopen);
        runOut();

        QVERIFY(!model.undoHistory().replaying());
        QVERIFY(model.undoHistory().undoStack().isEmpty());
        QVERIFY(model.undoHistory().redoStack().isEmpty());
        QVERIFY(writesTo(m_other).isEmpty());
        QVERIFY(!model.error());
    }

    // The notification list of the last server, or its "not found", arrives
    // after the change of server: the next server's feed keeps its own list
    // and stays on.
    void notificationFeedKeepsToItsServer_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::addRow("late list") << false;
        QTest::addRow("late not found") << true;
    }
    // Starts a feed on the first server and holds its list, moves to the second server and waits
    // for that feed's own entries. Only then is the old answer let go. It must neither replace the
    // new list nor, as a 404, mark the feed as unavailable.
    void notificationFeedKeepsToItsServer()
    {
        QFETCH(bool, missing);
        CalendarModel model;
        open(model, {});
        const QJsonObject old { { u"id"_s, u"old-n"_s }, { u"kind"_s, u"booking.pending"_s },
            { u"title"_s, u"Old server's"_s }, { u"createdAt"_s, u"2026-12-01T10:00:00Z"_s } };
        m_server.onAdmin(u"GET"_s, u"notifications"_s,
            missing ? FakeServer::Reply::error(404, u"Not found"_s)
                    : FakeServer::Reply::json(
                        QJsonDocument(QJsonObject { { u"notifications"_s, QJsonArray { old } } }).toJson()));
        const QString list = admin(u"notifications"_s);
        m_server.holdNext(list);
        ModelTask first;
        model.notifications().poll(model.scope().api(), first);
        model.notifications().refresh();
        // At least one, not exactly one: both the start of the polling and the refresh ask for
        // this path, and the hold is set for the next request alone.
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(list) >= 1; }));

        // Ends the first polling before the switch, so just the answer already asked for can still
        // arrive. The second task then drives the new server's feed by itself.
        first.cancel();
        switchToOther(model);
        ModelTask second;
        model.notifications().poll(model.scope().api(), second);
        // The new list must be in place before the old answer is released. An old list that
        // arrived first would simply be replaced by the new one, and the mistake would not show.
        QVERIFY(nettest::pumpUntil([&] { return !model.notifications().items().isEmpty(); }));
        m_server.release(list);
        runOut();

        QVERIFY(model.notifications().available());
        // The refresh was started on the first server and its answer came after the switch. The
        // flag must not be left on, as nothing on the new server would turn it off.
        QVERIFY(!model.notifications().refreshing());
        const QList<AppNotification> items = model.notifications().items();
        QVERIFY(!items.isEmpty());
        QVERIFY(std::none_of(
            items.cbegin(), items.cend(), [](const AppNotification& item) { return item.id == u"old-n"_s; }));
        second.cancel();
    }

    // A request asked through an ended scope is not sent; an answer that
    // arrives after the end resumes its await with ScopeEnded, and the
    // reach of the next server does not hear of it.
    void endedScopeSendsAndHearsNothing()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        settleRequests(30);
        // A copy of the scope taken before the switch. It stays usable as an object and can tell
        // that it has ended, while the model hands out a different one.
        const ServerScope first = model.scope();
        QVERIFY(!first.ended());
        QCOMPARE(first.connection(), std::optional(connectionTo(m_server)));

        m_server.holdNext(admin(u"icloud"_s));
        auto inFlight = nettest::start(first.api().icloudStatus());
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(admin(u"icloud"_s)) == 1; }));

        model.setConnection(connectionTo(m_other));
        QVERIFY(first.ended());
        QVERIFY(model.scope() != first);
        QVERIFY(!model.scope().ended());
        m_server.clearRequests();
        // From here the first server answers with 503. If the late request were sent, it would be
        // logged and its failure could mark the shared reach as offline, and both are checked at
        // the end.
        m_server.failAll(FakeServer::Reply::error(503, u"Down"_s));
        auto late = nettest::start(first.api().icloudStatus());
        m_server.release(admin(u"icloud"_s));
        QVERIFY(nettest::pumpUntil([&] { return inFlight->outcome->done && late->outcome->done; }));

        // The two calls failed at different moments, one with its answer on the way and one before
        // it was sent. The caller sees the same thing in both cases: no value, and a ScopeEnded to
        // catch.
        for (const auto& outcome : { inFlight->outcome, late->outcome }) {
            QVERIFY(!outcome->value);
            bool ended = false;
            try {
                std::rethrow_exception(outcome->error);
            } catch (const ScopeEnded&) {
                ended = true;
            } catch (...) {
            }
            QVERIFY(ended);
        }
        // The late request never left: the failing server heard nothing, so
        // nothing marked the new server unreachable.
        QVERIFY(m_server.requestsTo(admin(u"icloud"_s)).isEmpty());
        QVERIFY(!ServerReach::shared().offline());
        // The failure setting stays on the server until it is removed, so it is taken off again
        // before another test uses the same server.
        m_server.failAll(std::nullopt);
    }

    // A client that outlives its scope still asks its own server, with its
    // own key, and hears the answer after the end; a failure reaches its
    // caller only, never the reach of the next server.
    void outlivingClientEndsOnItsServer()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        settleRequests(30);
        const ServerScope first = model.scope();
        // Taken from the scope while it is current. The client keeps its server and key but is no
        // longer cut off when the scope ends, and that is what lets a command finish its remaining
        // steps.
        const AdminAPI finishing = first.api().outlivingScope();

        m_server.holdNext(admin(u"icloud"_s));
        auto inFlight = nettest::start(finishing.icloudStatus());
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(admin(u"icloud"_s)) == 1; }));
        model.setConnection(connectionTo(m_other));
        QVERIFY(first.ended());
        m_server.release(admin(u"icloud"_s));
        QVERIFY(nettest::pumpUntil([&] { return inFlight->outcome->done; }));
        // The counterpart of the test before: the scope has ended, yet the held answer arrives as
        // a value.
        QVERIFY(inFlight->outcome->value);

        m_server.clearRequests();
        m_server.failAll(FakeServer::Reply::error(503, u"Down"_s));
        auto late = nettest::start(finishing.icloudStatus());
        QVERIFY(nettest::pumpUntil([&] { return late->outcome->done; }));
        QVERIFY(!late->outcome->value);
        bool failed = false;
        try {
            // Left empty on purpose of the check: a ScopeEnded here leaves `failed` false, so the
            // test fails. The 503 has to arrive as the server's own error.
            std::rethrow_exception(late->outcome->error);
        } catch (const ScopeEnded&) {
        } catch (const APIError&) {
            failed = true;
        } catch (...) {
        }
        QVERIFY(failed);
        // One request means that the client did send after the end of the scope. The header below
        // shows that it used the first account's key and not that of the account now shown.
        QCOMPARE(m_server.requestsTo(admin(u"icloud"_s)).size(), 1);
        QCOMPARE(m_server.requestsTo(admin(u"icloud"_s)).first().header("authorization"), QByteArray("Bearer k1"));
        QVERIFY(!ServerReach::shared().offline());
        m_server.failAll(std::nullopt);
    }

    // What a call awaited under a scope came to: its answer, its failure
    // told as the user reads it (and shown as the model's error when
    // reported), or, once the scope ended while it was out, nothing at all.
    void triedSaysWhatCameOfACall()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        settleRequests(30);
        const ServerScope first = model.scope();

        // Goes through the three outcomes one after another on the same scope: an answer, a
        // refusal and the end of the scope. The switch has to come last, as the first two need a
        // scope that is current.
        auto answered = nettest::start(tried(first, first.api().icloudStatus()));
        QVERIFY(nettest::pumpUntil([&] { return answered->outcome->done; }));
        QVERIFY(answered->outcome->value && answered->outcome->value->ok());
        QVERIFY(answered->outcome->value->failure().isEmpty());

        m_server.failAll(FakeServer::Reply::error(422, u"Not now"_s));
        auto failed = nettest::start(reported(first, first.api().icloudStatus()));
        QVERIFY(nettest::pumpUntil([&] { return failed->outcome->done; }));
        // The task itself has finished normally and its result is empty. A reported failure is
        // therefore not thrown at the caller, who learns of it from the empty result while the
        // user sees the error.
        QVERIFY(failed->outcome->value && !*failed->outcome->value);
        QCOMPARE(model.error(), std::optional(u"Not now"_s));
        m_server.failAll(std::nullopt);
        // Clears the error from the refusal, so the last check in this test can show that the end
        // of the scope added none.
        model.setError(std::nullopt);

        m_server.holdNext(admin(u"icloud"_s));
        auto ended = nettest::start(reported(first, first.api().icloudStatus()));
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(admin(u"icloud"_s)) == 1; }));
        model.setConnection(connectionTo(m_other));
        m_server.release(admin(u"icloud"_s));
        QVERIFY(nettest::pumpUntil([&] { return ended->outcome->done; }));
        // Unlike a refusal, the end of the scope is passed on as an exception. A caller thus stops
        // at this await, instead of taking an empty result for a failure and going on.
        QVERIFY(!ended->outcome->value);
        bool wentThrough = false;
        try {
            std::rethrow_exception(ended->outcome->error);
        } catch (const ScopeEnded&) {
            wentThrough = true;
        } catch (...) {
        }
        QVERIFY(wentThrough);
        QCOMPARE(model.error(), std::nullopt);
    }

    // A caller to whom the end of a scope is an outcome hears none
    // (`unlessEnded`), one that tidies up does so and ends with the scope
    // (`tidiedOnEnd`); both hear answers and failures as they came, and a
    // kept failure is read only as the kind it is (`thrownAs`).
    void endOfScopeTakenByTheHelpers()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        settleRequests(30);
        const ServerScope first = model.scope();
        // Counts how often the tidying ran. It must stay at 0 through an answer and a refusal and
        // reach 1 at the end of the scope.
        int tidied = 0;
        const auto tidy = [&tidied] { ++tidied; };

        auto answered = nettest::start(unlessEnded(first.api().icloudStatus()));
        auto answeredTidied = nettest::start(tidiedOnEnd(first.api().icloudStatus(), tidy));
        QVERIFY(nettest::pumpUntil([&] { return answered->outcome->done && answeredTidied->outcome->done; }));
        QVERIFY(answered->outcome->value && answered->outcome->value->has_value());
        // Here `failure()` gives the text "value" when a call ended with a result, and a text such
        // as "api:server:Not now" when it ended with a server error. One comparison thus covers
        // both whether it failed and how.
        QCOMPARE(answeredTidied->outcome->failure(), u"value"_s);

        m_server.failAll(FakeServer::Reply::error(422, u"Not now"_s));
        auto failed = nettest::start(unlessEnded(first.api().icloudStatus()));
        auto failedTidied = nettest::start(tidiedOnEnd(first.api().icloudStatus(), tidy));
        QVERIFY(nettest::pumpUntil([&] { return failed->outcome->done && failedTidied->outcome->done; }));
        QCOMPARE(failed->outcome->failure(), u"api:server:Not now"_s);
        QCOMPARE(failedTidied->outcome->failure(), u"api:server:Not now"_s);
        // Keeps the exception as an object, so the readers below can be tried on it several times
        // without asking the server again.
        const std::exception_ptr refusal = failed->outcome->error;
        QCOMPARE(thrownAs<APIError>(refusal, [](const APIError& error) { return error.message(); }),
            std::optional(u"Not now"_s));
        // The refusal is a server error, so reading it as a network error gives nothing. The next
        // line shows that an empty pointer also gives nothing and is not rethrown.
        QCOMPARE(thrownAs<NetworkError>(refusal, [](const NetworkError&) { return true; }), std::nullopt);
        QCOMPARE(thrownAs<APIError>(std::exception_ptr(), [](const APIError&) { return true; }), std::nullopt);
        QCOMPARE(failureText(refusal), u"Not now"_s);
        // Three kinds of failure give three kinds of text: the server's message, the text of a
        // standard exception, and a general sentence for something thrown that has no text, here
        // the number 42.
        QCOMPARE(failureText(std::make_exception_ptr(std::runtime_error("disk full"))), u"disk full"_s);
        QCOMPARE(failureText(std::make_exception_ptr(42)), u"The request failed."_s);
        m_server.failAll(std::nullopt);
        QCOMPARE(tidied, 0);

        // Three of the four calls below ask for the iCloud status and one asks for the cache to be
        // invalidated, so the holds are set for three and one. With fewer, one call would be
        // answered before the switch and miss the case.
        m_server.holdNext(admin(u"icloud"_s), 3);
        m_server.holdNext(admin(u"cache/invalidate"_s));
        auto ended = nettest::start(unlessEnded(first.api().icloudStatus()));
        auto endedVoid = nettest::start(unlessEnded(first.api().forgetCalendarReads()));
        auto endedTidied = nettest::start(tidiedOnEnd(first.api().icloudStatus(), tidy));
        auto endedTried = nettest::start(unlessEnded(tried(first.api().icloudStatus())));
        QVERIFY(nettest::pumpUntil([&] {
            return m_server.held(admin(u"icloud"_s)) == 3 && m_server.held(admin(u"cache/invalidate"_s)) == 1;
        }));
        model.setConnection(connectionTo(m_other));
        // Without a path it lets go of the held requests on both paths together.
        m_server.release();
        QVERIFY(nettest::pumpUntil([&] {
            return ended->outcome->done && endedVoid->outcome->done && endedTidied->outcome->done
                && endedTried->outcome->done;
        }));
        QCOMPARE(ended->outcome->failure(), u"value"_s);
        // The call ended well, and what it holds is an empty optional: that is how `unlessEnded`
        // reports the end of the scope. A real answer, as in the first part, has a value inside.
        QVERIFY(!*ended->outcome->value);
        // A call that returns nothing has no optional to leave empty, so it reports false when the
        // scope ended.
        QCOMPARE(endedVoid->outcome->value, std::optional(false));
        QVERIFY(!*endedTried->outcome->value);
        // Tidying runs once and does not swallow the end: the exception is still expected below.
        // The helper is for clearing up on the way out, not for going on.
        QCOMPARE(tidied, 1);
        bool wentOn = false;
        try {
            std::rethrow_exception(endedTidied->outcome->error);
        } catch (const ScopeEnded&) {
            wentOn = true;
        } catch (...) {
        }
        QVERIFY(wentOn);
        // Handed the end of a scope, a reader of failures lets it go on too.
        bool readerWentOn = false;
        try {
            thrownAs<APIError>(std::make_exception_ptr(ScopeEnded {}), [](const APIError&) { return true; });
        } catch (const ScopeEnded&) {
            readerWentOn = true;
        }
        QVERIFY(readerWentOn);
    }

    // A question asked under a scope is taken down when the scope ends, and
    // what follows its answer never runs; one asked under the next scope is
    // asked as usual.
    void questionEndsWithItsScope()
    {
        // Puts a question through the model, switches while it is up, then asks through both the
        // old and the new scope's questions. The counts in the double show what reached the
        // window: one question from the first scope, none from it after its end, and one from the
        // second.
        CalendarModel model;
        ModelServerScopeQuestions questions;
        model.setQuestions(&questions);
        model.setConnection(connectionTo(m_server));
        settleRequests(30);

        Questions* asked = model.questions();
        // The model hands out an object of its own in front of the one that was set. It belongs to
        // the scope, which is how a pointer taken earlier can stop working after the switch while
        // the window's questions stay the same.
        QVERIFY(asked && asked != &questions);
        auto pending = nettest::start(asked->askDelete(u"Delete it?"_s, std::nullopt));
        QVERIFY(nettest::pumpUntil([&] { return questions.asked == 1; }));
        model.setConnection(connectionTo(m_other));
        QCOMPARE(questions.takenDown, 1);
        QVERIFY(nettest::pumpUntil([&] { return pending->outcome->done; }));
        QVERIFY(!pending->outcome->value);

        // The old scope's questions ask nothing more; the new one's do.
        auto stale = nettest::start(asked->askDelete(u"Again?"_s, std::nullopt));
        QVERIFY(nettest::pumpUntil([&] { return stale->outcome->done; }));
        // Still one, so the old scope's object ended the call by itself and did not pass it on to
        // the window.
        QCOMPARE(questions.asked, 1);
        // Set before the question is asked, so the wait ends at its first look. Index 1 is the
        // button that agrees to the deletion, as the result true below shows.
        questions.answer = 1;
        auto fresh = nettest::start(model.questions()->askDelete(u"Delete it?"_s, std::nullopt));
        QVERIFY(nettest::pumpUntil([&] { return fresh->outcome->done; }));
        QCOMPARE(fresh->outcome->value, std::optional(true));
        QCOMPARE(questions.takenDown, 1);
    }

    // The own booking and the poll draft are the old server's: a change of
    // server drops them, so nothing of them can be booked or made on the next.
    void serverStateDroppedWithScope()
    {
        CalendarModel model;
        open(model, {});
        Poll draft;
        draft.id = EditState::draftPoll();
        draft.title = u"Draft"_s;
        model.polls().setPollDraft(draft);
        model.polls().setPollDraftSources({ EventRef { u"work"_s, u"a"_s } });
        // Makes sure that the draft was there to begin with; otherwise the checks after the switch
        // would pass on an empty model.
        QVERIFY(model.polls().pollDraft());

        switchToOther(model);
        QVERIFY(!model.polls().pollDraft());
        QVERIFY(model.polls().pollDraftSources().isEmpty());
        QVERIFY(!model.editState().ownBooking());
    }

    // ---- The structures, preferences and settings commands ----

    // A choice waiting behind a save on its way is its account's: after a
    // switch and back, a newer choice waits behind it, so what the server
    // keeps for the account, and the model shows, is the newest.
    void newestChoiceKeptForItsAccount_data()
    {
        // The avoid-overlap choice, an availability's settings, the calendars left out.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("sameServer");
        for (const char* kind : { "avoid overlap", "availability settings", "calendars left out" })
            for (const bool sameServer : { false, true })
                QTest::addRow("%s, %s", kind, sameServer ? "same server, other account" : "other server")
                    << QString::fromUtf8(kind) << sameServer;
    }
    // Makes three choices: the first is held on the server, the second waits behind it, and the
    // third comes after a switch away and back. The first write must be the first choice and the
    // last write the third. The model must show the third too.
    void newestChoiceKeptForItsAccount()
    {
        QFETCH(QString, kind);
        QFETCH(bool, sameServer);
        const bool overlap = kind == u"avoid overlap"_s;
        const bool leftOut = kind == u"calendars left out"_s;
        const QString path = admin(overlap ? u"avoid-overlap"_s
                : leftOut                  ? u"google/disabled-calendars"_s
                                           : u"structures/s1"_s);
        // Hides the difference between the three kinds: each takes one text and starts a save of
        // it. `chosenIn` below does the reverse and reads that text out of the request's body.
        const auto choose = [overlap, leftOut](CalendarModel& m, const QString& choice) {
            if (overlap)
                m.avoidOverlap().set(StructureSettings::CalendarIds::some({ choice }));
            else if (leftOut)
                m.accounts().leaveOutCalendars({ choice });
            else
                m.structureCommands().renameStructure(u"s1"_s, choice);
        };
        const auto chosenIn = [overlap, leftOut](const QByteArray& body) {
            const QJsonObject sent = QJsonDocument::fromJson(body).object();
            return overlap ? sent.value(u"calendarIds"_s).toArray().first().toString()
                : leftOut  ? sent.value(u"ids"_s).toArray().first().toString()
                           : sent.value(u"name"_s).toString();
        };
        CalendarModel model;
        open(model, {});
        settleRequests(30);
        m_server.holdNext(path);
        choose(model, u"first"_s);
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 1; }));
        // Waits behind the first.
        choose(model, u"second"_s);
        switchTo(model, sameServer ? otherAccountOf(m_server) : connectionTo(m_other));
        switchTo(model, connectionTo(m_server));
        choose(model, u"third"_s);
        // The first save is still held while the timers run out here. A third choice that did not
        // wait its turn would be sent now and could be overtaken by an older one.
        runOut();
        m_server.release(path);
        runOut();

        QStringList chosen;
        for (const FakeServer::Request& request : requestsWith(m_server, path, connectionTo(m_server).key))
            if (request.method != u"GET"_s)
                chosen.append(chosenIn(request.body));
        // Just the two ends of the list are fixed. Both first, third and first, second, third are
        // accepted, because whether the choice in the middle is sent or replaced does not change
        // what the server keeps.
        QVERIFY(!chosen.isEmpty());
        QCOMPARE(chosen.first(), u"first"_s);
        QCOMPARE(chosen.last(), u"third"_s);
        if (overlap)
            QCOMPARE(model.avoidOverlap().ids(), StructureSettings::CalendarIds::some({ u"third"_s }));
        else if (leftOut)
            QCOMPARE(model.accounts().calendarsLeftOut(),
                std::optional(AccountsSection::LeftOut { QSet<QString> { u"third"_s }, std::nullopt }));
        else
            QCOMPARE(model.structures().structure(u"s1"_s)->name, u"third"_s);
        QVERIFY(!model.error());
    }

    // A structure's step in a combined undo cut by a switch is finished for
    // its account in that structure's line of saves: it waits for the save
    // on its way, so the server keeps the value the user asked for last.
    void structureStepWaitsItsTurnAfterASwitch_data()
    {
        QTest::addColumn<bool>("sameServer");
        QTest::newRow("other server") << false;
        QTest::newRow("same server, other account") << true;
    }
    // Has two saves of one structure meet: a rename to "first" held on the server, and an undo
    // step that sets the name "back". The undo is cut at its event step. After the switch its
    // second step must wait for the held rename, so the names arrive as first, back.
    void structureStepWaitsItsTurnAfterASwitch()
    {
        QFETCH(bool, sameServer);
        const QString structure = admin(u"structures/s1"_s);
        const QString events = admin(u"calendar-events"_s);
        CalendarModel model;
        open(model, {});
        settleRequests(30);
        const QString firstKey = connectionTo(m_server).key;
        const auto namesSent = [&] {
            QStringList names;
            for (const FakeServer::Request& request : requestsWith(m_server, structure, firstKey))
                if (request.method != u"GET"_s)
                    names.append(QJsonDocument::fromJson(request.body).object().value(u"name"_s).toString());
            return names;
        };
        // Takes the whole raw record and changes the name, so the step puts back a complete
        // structure. The check below makes sure there was a record to start from.
        QJsonObject back = model.structures().rawStructures().value(u"s1"_s);
        QVERIFY(!back.isEmpty());
        back.insert(u"name"_s, u"back"_s);
        // Run last first: the event made again, then the structure's step.
        model.undoHistory().record(model.undoHistory().group(
            { model.structureSends().structureStep(u"s1"_s, back),
                model.gridEdits().createStep(EventSnapshot(u"work"_s, u"Lunch"_s, at(18, 14), at(18, 15)),
                    EventRef { u"work"_s, u"l"_s }, u"Delete"_s) },
            u"Two"_s));
        // The holds go in one at a time, each before the action that it should catch. Both are in
        // place when the switch comes, and the two releases below then decide the order in which
        // the answers arrive.
        m_server.holdNext(structure);
        model.structureCommands().renameStructure(u"s1"_s, u"first"_s);
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(structure) == 1; }));
        m_server.holdNext(events);
        model.undoHistory().undo();
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(events) == 1; }));

        const Connection nextConnection = sameServer ? otherAccountOf(m_server) : connectionTo(m_other);
        FakeServer& nextServer = sameServer ? m_server : m_other;
        switchTo(model, nextConnection);
        m_server.release(events);
        runOut();
        // The event step has been answered and the structure's step is next, but the rename is
        // still out. One name in the log shows that the step is waiting and was not sent alongside
        // it.
        QCOMPARE(namesSent(), QStringList { u"first"_s });
        m_server.release(structure);
        runOut();
        QCOMPARE(namesSent(), (QStringList { u"first"_s, u"back"_s }));
        QVERIFY(writesTo(nextServer, nextConnection.key).isEmpty());
        QVERIFY(!model.error());
    }

    // The calendars an account leaves out are its own: the set waiting
    // behind the one on its way when the model moves on goes after it, in
    // place of the older ones waiting, to the account's server with its
    // key; nothing of either reaches the next account, and a refusal there
    // is told when the account is shown again.
    void calendarsLeftOutFinishedForTheirAccount_data()
    {
        QTest::addColumn<bool>("refused"); // the waiting set is refused after the switch
        QTest::addColumn<bool>("sameServer");
        for (const bool refused : { false, true })
            for (const bool sameServer : { false, true })
                QTest::addRow(
                    "%s, %s", refused ? "refused" : "taken", sameServer ? "same server, other account" : "other server")
                    << refused << sameServer;
    }
    // Leaves calendars out three times in quick succession and switches while the first set is on
    // its way. The sets chosen are home, then home and work, then work. The server must get home
    // and then work, with the set in the middle replaced before it was sent.
    void calendarsLeftOutFinishedForTheirAccount()
    {
        QFETCH(bool, refused);
        QFETCH(bool, sameServer);
        const QString path = admin(u"google/disabled-calendars"_s);
        const QString firstKey = connectionTo(m_server).key;
        const auto idsOf = [](const FakeServer::Request& request) {
            QSet<QString> ids;
            for (const QJsonValue& id : QJsonDocument::fromJson(request.body).object().value(u"ids"_s).toArray())
                ids.insert(id.toString());
            return ids;
        };
        // The first server keeps the set it last took of each key, as a server does.
        const auto keeps = std::make_shared<QHash<QByteArray, QSet<QString>>>();
        m_server.onAdmin(u"PUT"_s, u"google/disabled-calendars"_s, [keeps, idsOf](const FakeServer::Request& request) {
            keeps->insert(request.header("authorization"), idsOf(request));
            return FakeServer::Reply::json("{}");
        });
        CalendarModel model;
        open(model, {});
        settleRequests(30);
        m_server.holdNext(path);
        model.accounts().leaveOutCalendars({ u"home"_s });
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 1; }));
        model.accounts().leaveOutCalendars({ u"home"_s, u"work"_s });
        model.accounts().leaveOutCalendars({ u"work"_s });
        // The model shows the newest choice at once, while an older one is still on its way to the
        // server.
        QCOMPARE(model.accounts().calendarsLeftOut()->off, QSet<QString> { u"work"_s });
        // Set after the first request has arrived, so the refusal falls on the set that waits and
        // not on the one being held.
        if (refused)
            m_server.failNextTo(u"PUT"_s, path, FakeServer::Reply::error(422, u"Not taken here"_s));

        const Connection next = sameServer ? otherAccountOf(m_server) : connectionTo(m_other);
        FakeServer& nextServer = sameServer ? m_server : m_other;
        switchTo(model, next);
        // The same server's log is cleared for the next account.
        QList<FakeServer::Request> sent;
        if (sameServer)
            sent = requestsWith(m_server, path, firstKey);
        nextServer.clearRequests();
        // The next account starts without a known set. Showing the first account's choice there
        // would be wrong even if nothing was sent.
        QVERIFY(!model.accounts().calendarsLeftOut());
        m_server.release(path);
        runOut();

        // On the same server the log was read before the clearing and read again now, and the two
        // parts are joined. With two servers the first part is empty and the whole log is read
        // here.
        sent += requestsWith(m_server, path, firstKey);
        QList<QSet<QString>> sets;
        for (const FakeServer::Request& request : sent)
            sets.append(idsOf(request));
        QCOMPARE(sets, (QList<QSet<QString>> { { u"home"_s }, { u"work"_s } }));
        // A refused set leaves the one before it in force: the server then keeps home. When the
        // set is taken, it keeps work.
        QCOMPARE(keeps->value("Bearer " + firstKey.toUtf8()), QSet<QString> { refused ? u"home"_s : u"work"_s });
        const QList<FakeServer::Request> nextWrites = writesTo(nextServer, next.key);
        QVERIFY2(nextWrites.isEmpty(), qPrintable(nextWrites.value(0).path));
        QVERIFY(!model.accounts().calendarsLeftOut());
        QCOMPARE(model.error(), std::nullopt);

        switchTo(model, connectionTo(m_server));
        runOut();
        if (refused)
            QVERIFY2(model.error() && model.error()->contains(u"Not taken here"_s),
                qPrintable(model.error().value_or(u"none"_s)));
        else
            QCOMPARE(model.error(), std::nullopt);
    }

    // An unsaved settings draft is its account's: at a switch it is kept
    // for it, and so is one its server refused after the switch; neither
    // shows in the next account, and both come back, in their editor, when
    // the account is shown again (the refusal told with its reason).
    void settingsDraftKeptForItsAccount_data()
    {
        QTest::addColumn<QString>("kind"); // "availability", "workspace", "resource", "poll"
        QTest::addColumn<bool>("refused"); // saved, and refused after the switch; else left unsaved
        QTest::addColumn<bool>("sameServer");
        for (const QString& kind : { u"availability"_s, u"workspace"_s, u"resource"_s, u"poll"_s })
            for (const bool refused : { false, true })
                for (const bool sameServer : { false, true })
                    QTest::addRow("%s, %s, %s", qPrintable(kind), refused ? "refused after the switch" : "unsaved",
                        sameServer ? "same server, other account" : "other server")
                        << kind << refused << sameServer;
    }
    // Drafts a change in one of four editors, saves it or leaves it, and switches. The next
    // account must show no draft, editor or error. On return the draft has to be back under the
    // same key and with the same text, and in the refused rows the server's reason is told as
    // well.
    void settingsDraftKeptForItsAccount()
    {
        QFETCH(QString, kind);
        QFETCH(bool, refused);
        QFETCH(bool, sameServer);
        const std::shared_ptr<QObject> kept = workspaces(m_server);
        CalendarModel model;
        open(model, {});
        // The workspace and the resource can be opened only once the model has read them. The
        // other two kinds do not need this, but the read does them no harm.
        nettest::runVoid(model.workspaces().reloadWorkspaces());
        settleRequests(30);
        QString path;
        QString key;
        // Each branch sets the path its save would go to and the key its draft is known by. The
        // key is the kind and the id joined by a colon, such as "structure:s1", so drafts of
        // different kinds cannot be mistaken for one another.
        if (kind == u"availability"_s) {
            model.editState().assignEdit(EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt });
            model.settingsDrafts().draftStructure(
                u"s1"_s, [](QJsonObject& record) { record.insert(u"name"_s, u"Advice"_s); });
            path = u"structures/s1"_s;
            key = u"structure:s1"_s;
        } else if (kind == u"workspace"_s) {
            model.workspaces().openWorkspace(u"w1"_s);
            model.settingsDrafts().draftWorkspace(u"w1"_s, QJsonObject { { u"name"_s, u"Dock"_s } },
                [](Workspace& workspace) { workspace.name = u"Dock"_s; });
            path = u"workspaces/w1"_s;
            key = u"workspace:w1"_s;
        } else if (kind == u"resource"_s) {
            model.workspaces().openResource(u"room"_s);
            model.settingsDrafts().draftResource(u"room"_s, QJsonObject { { u"name"_s, u"Hall"_s } },
                [](Resource& resource) { resource.name = u"Hall"_s; });
            path = u"resources/room"_s;
            key = u"resource:room"_s;
        } else {
            Poll listed;
            listed.id = u"p1"_s;
            listed.title = u"Sync"_s;
            model.polls().setPolls({ listed });
            model.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"p1"_s });
            QVERIFY(model.settingsDrafts().draftPoll(listed, QJsonObject { { u"title"_s, u"Brunch"_s } }));
            path = u"polls/p1"_s;
            key = u"poll:p1"_s;
        }
        // A precondition for the rest: without a change there would be nothing to keep at the
        // switch.
        QVERIFY(model.settingsDrafts().settingsDirty());
        if (refused) {
            m_server.holdNext(admin(path));
            m_server.failNextTo(u"PATCH"_s, admin(path), FakeServer::Reply::error(422, u"Not taken here"_s));
            model.settingsDrafts().saveSettingsDraft();
            QVERIFY(nettest::pumpUntil([&] { return m_server.held(admin(path)) == 1; }));
        }

        switchTo(model, sameServer ? otherAccountOf(m_server) : connectionTo(m_other));
        if (refused)
            m_server.release(admin(path));
        runOut();
        QVERIFY(!model.settingsDrafts().settingsDraft());
        QVERIFY(!model.editState().edit());
        QVERIFY(!model.workspaces().editing());
        QCOMPARE(model.error(), std::nullopt);

        switchTo(model, connectionTo(m_server));
        runOut();
        const std::optional<SettingsDraft> back = model.settingsDrafts().settingsDraft();
        QVERIFY(back);
        QCOMPARE(back->key, key);
        // An availability's draft is held as the whole raw record, the other three as the body of
        // changes to send. The poll's text is under "title" and the others' under "name".
        const QJsonObject& drafted = kind == u"availability"_s ? back->raw : back->body;
        QCOMPARE(drafted.value(kind == u"poll"_s ? u"title"_s : u"name"_s).toString(),
            kind == u"availability"_s    ? u"Advice"_s
                : kind == u"workspace"_s ? u"Dock"_s
                : kind == u"resource"_s  ? u"Hall"_s
                                         : u"Brunch"_s);
        if (refused) {
            // Given back as a refusal without a switch gives it: the editor shows it when opened.
            QVERIFY2(model.error() && model.error()->contains(u"Not taken here"_s),
                qPrintable(model.error().value_or(u"none"_s)));
        } else {
            // Shown again in its editor.
            QVERIFY(model.settingsDrafts().settingsDirty());
            // Each kind has its own sign that the editor is open again: the drafted name for an
            // availability, the item being edited for a workspace or a resource, and the edited
            // poll's id for a poll.
            if (kind == u"availability"_s)
                QCOMPARE(model.settingsDrafts().drafted(*model.structures().structure(u"s1"_s)).name, u"Advice"_s);
            else if (kind == u"workspace"_s)
                QCOMPARE(model.workspaces().editing(), std::optional(WorkspaceStore::Editing::workspace(u"w1"_s)));
            else if (kind == u"resource"_s)
                QCOMPARE(model.workspaces().editing(), std::optional(WorkspaceStore::Editing::resource(u"room"_s)));
            else
                QCOMPARE(model.editState().edit()->pollId, std::optional<QString>(u"p1"_s));
            QCOMPARE(model.error(), std::nullopt);
        }
        const Connection next = sameServer ? otherAccountOf(m_server) : connectionTo(m_other);
        // Runs after the return to the first account, so it covers the whole test: neither the
        // switch nor the way back sent any of the draft with the next account's key.
        QVERIFY(writesTo(sameServer ? m_server : m_other, next.key).isEmpty());
    }
};

// Generates the program's entry point for this suite. The moc file is included below it because
// the class with Q_OBJECT is defined in a source file and not in a header, so its generated code
// has to be compiled in here.
TOLVA_TEST_GUILESS_MAIN(TestModelServerScope)
#include "tst_ModelServerScope.moc"
