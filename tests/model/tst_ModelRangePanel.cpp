// The range panel's model side: when it shows, typing over a range, the time
// menu, the saved pick, the rows with their keys, the messages, private links
// and the free-resource search.
#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "WorkspaceTestSupport.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/PeeksSection.h"
#include "model/structures/StructuresSection.h"

#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/range/RangeMessage.h"
#include "model/range/RangePanelSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace workspacetest;

namespace {

// Builds a local time in December 2026, so a test names just the day and the clock: (16, 9) is 16
// December at 09:00. The rangeDays rows spell out dates such as "2026-12-16", so changing the year
// or month here breaks them.
QDateTime modelRangePanelAt(int day, int hour, int minute = 0)
{
    return ModelEnvironment::local(2026, 12, day, hour, minute);
}

// Replaces whatever pages structureOf gave with the ones passed in, so a test knows exactly which
// pages a structure has.
Structure offeredStructure(const QString& id, const QList<AdminPage>& pages)
{
    Structure structure = structureOf(id);
    structure.pages = pages;
    return structure;
}

// The id doubles as the slug and ends the URL. Lengths are 30 and 60 minutes with 30 as the
// default, which is why picks in the tests use 30 minutes. The archived flag is what separates a
// live page from one that must not be offered.
AdminPage pageOf(const QString& id, const QString& title, bool archived = false)
{
    AdminPage page;
    page.id = id;
    page.slug = id;
    page.title = title;
    page.lengths = { Length::ofMinutes(30), Length::ofMinutes(60) };
    page.defaultLength = Length::ofMinutes(30);
    page.archived = archived;
    page.url = u"https://book.example/"_s + id;
    return page;
}

// Hands the model a fresh Overview with just these structures as its sites, without going through
// a server.
void offer(CalendarModel& model, const QList<Structure>& structures)
{
    Overview overview;
    overview.sites = structures;
    model.setOverview(overview);
}

// Keeps the order of the rows, so comparing the result checks the order as well as which rows are
// there.
QStringList ids(const QList<RangeRow>& rows)
{
    QStringList out;
    for (const RangeRow& row : rows)
        out.append(row.id);
    return out;
}

// Flattens the menu to one line per entry: "--" for a separator, "# Polls" for a header titled
// Polls, and the bare title for the rest. One list comparison then checks kinds, order and wording
// together.
QStringList titlesOf(const QList<TimeChoice>& choices)
{
    QStringList out;
    for (const TimeChoice& choice : choices)
        out.append(choice.kind == TimeChoice::Kind::Separator ? u"--"_s
                : choice.kind == TimeChoice::Kind::Header     ? u"# "_s + choice.title
                                                              : choice.title);
    return out;
}

// Builds the body of a resource availability answer, with the same spans under both "windows" and
// "free" and the times in UTC. An empty list gives empty arrays, which the tests use for a
// resource that is taken. The resourceId is "x" whichever resource was asked for, so the model has
// to file the answer under the resource in its request.
QString resourceAnswer(const QList<std::pair<QDateTime, QDateTime>>& free)
{
    QJsonArray spans;
    for (const auto& [start, end] : free)
        spans.append(QJsonObject {
            { u"start"_s, start.toUTC().toString(Qt::ISODate) }, { u"end"_s, end.toUTC().toString(Qt::ISODate) } });
    return QString::fromUtf8(
        QJsonDocument(QJsonObject { { u"resourceId"_s, u"x"_s }, { u"windows"_s, spans }, { u"free"_s, spans } })
            .toJson(QJsonDocument::Compact));
}

} // namespace

// Tests that need a model build their own CalendarModel, so picks, drafts and answers don't pass
// from one to the next. The fake servers, the settings and the list of copied texts belong to the
// suite. A slot whose name ends in _data feeds rows to the slot of the same name without the
// ending, so the two must be renamed together.
class ModelRangePanelTest : public ServerModelSuite {
    Q_OBJECT

    QStringList m_copied;

    // The base suite sets up first, then the copied texts are emptied so that the counts in a test
    // start at zero.
    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        m_copied.clear();
        // Copied text lands in m_copied instead of a real clipboard. Each copy adds an entry, so a
        // text copied twice shows as a size of 2.
        Pasteboard::install([this](const QString& text) { m_copied.append(text); });
    }

    // Does the canvas's part: it reports the picked ranges and then where they are. The rectangle
    // is the same fixed one even for an empty list, and shownWhileATimeIsPicked compares against
    // its numbers.
    static void pick(CalendarModel& model, const QList<PickedRange>& ranges)
    {
        model.pickedRanges().setEditRanges(ranges);
        model.pickedRanges().setEditRangeRect(QRectF(100, 100, 80, 40));
    }

private Q_SLOTS:
    // ---- Shown and placed ----

    void shownWhileATimeIsPicked()
    {
        // A fresh model has no picked range, so the panel must be hidden and its rectangle empty
        // before the first pick.
        CalendarModel model;
        QVERIFY(!model.rangePanel().rangePanelShown());
        QCOMPARE(model.rangePanel().rangePanelRect(), QRectF());
        pick(model, { { modelRangePanelAt(16, 9), modelRangePanelAt(16, 10) } });
        QVERIFY(model.rangePanel().rangePanelShown());
        QCOMPARE(model.rangePanel().rangePanelRect(), QRectF(100, 100, 80, 40));
        // An editor hides it though the range stays picked.
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt });
        QVERIFY(!model.rangePanel().rangePanelShown());
    }

    // Typing over the range makes the panel's own draft, which keeps it shown
    // until the canvas reports the range again.
    void typingTurnsTheRangeIntoADraft()
    {
        CalendarModel model;
        pick(model, { { modelRangePanelAt(16, 9), modelRangePanelAt(16, 10) } });
        // A row is lit beforehand so that the later check for no lit row shows that typing cleared
        // it, not that it was never set.
        model.rangePanel().setLit(u"new"_s);
        model.rangePanel().typeOverRange(u"L"_s);
        QVERIFY(model.gridDrafts().drafting());
        QCOMPARE(model.gridDrafts().draftTyped(), std::optional<QString>(u"L"_s));
        QCOMPARE(model.rangePanel().typed(), u"L"_s);
        QVERIFY(model.rangePanel().newEventLit);
        QCOMPARE(model.rangePanel().lit(), std::nullopt);
        // The range draft key ties the draft to the panel. It must equal the key of the edit now
        // selected, because that match is what tells the panel's own draft from an editor opened
        // some other way, which would hide the panel.
        QCOMPARE(model.pickedRanges().rangeDraftKey(), std::optional(model.editState().selection()->key));
        QVERIFY(model.rangePanel().rangePanelShown());
        // Plays the canvas reporting the range again: the tie to the draft goes, and the panel
        // hides although the draft was never closed here.
        model.pickedRanges().setRangeDraftKey(std::nullopt);
        QVERIFY(!model.rangePanel().rangePanelShown());
    }

    // While edits are off no draft is made, and no typed text is left for a later one.
    void refusedDraftDropsTheTypedText()
    {
        CalendarModel model;
        pick(model, { { modelRangePanelAt(16, 9), modelRangePanelAt(16, 10) } });
        // Turns edits off through the shared reach state, not through the model. It comes after
        // the pick, so a range is there to type over and the refused edit is the one thing that
        // can stop the draft.
        ServerReach::shared().unreachable();
        model.rangePanel().typeOverRange(u"Lunch"_s);
        QVERIFY(!model.gridDrafts().drafting());
        // Checked apart from drafting(), because text kept from the refused try would turn up as
        // "Lunch" in the next draft made.
        QCOMPARE(model.gridDrafts().draftTyped(), std::nullopt);
        QCOMPARE(model.pickedRanges().rangeDraftKey(), std::nullopt);
    }

    // No range is picked at all, so there is nothing to make a draft from. The text must be
    // dropped here too, and no edit may be selected.
    void typingWithoutARangeDoesNothing()
    {
        CalendarModel model;
        model.rangePanel().typeOverRange(u"x"_s);
        QCOMPARE(model.gridDrafts().draftTyped(), std::nullopt);
        QVERIFY(!model.editState().selection());
    }

    // Two questions are asked of the same text: whether a key press counts as typing, and whether
    // it also leaves something visible. Control characters and the empty text fail both.
    void typedAndPrintable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("printable");
        QTest::newRow("empty") << QString() << false << false;
        // This is a code point from the private use area, so it has a value above the control
        // characters and still must not count as typed text.
        QTest::newRow("arrow") << QString(QChar(0xF700)) << false << false;
        QTest::newRow("tab") << u"\t"_s << false << false;
        QTest::newRow("escape") << QString(QChar(0x1B)) << false << false;
        // The one row where the two answers differ: a space counts as typed but is not printable.
        QTest::newRow("space") << u" "_s << true << false;
        QTest::newRow("accented") << u"é"_s << true << true;
        // A character outside the basic plane takes two UTF-16 units in a QString. A check that
        // looked at one QChar would meet half a surrogate pair, so the text has to be judged as a
        // whole character.
        QTest::newRow("astral") << QString::fromUcs4(U"\U0001F600") << true << true;
    }
    void typedAndPrintable()
    {
        QFETCH(QString, text);
        QFETCH(bool, typed);
        QFETCH(bool, printable);
        QCOMPARE(TimeChoice::typed(text), typed);
        QCOMPARE(TimeChoice::printable(text), printable);
    }

    // ---- The time menu ----

    void timeMenus_data()
    {
        // The columns say what the state is when the menu is asked for: whether an editor is open,
        // whether the range is all day, how many ranges are picked and how many events are copied.
        // The last column is the menu in the form titlesOf gives it.
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<int>("ranges");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QStringList>("expected");
        const QString timed = u"Create poll within time range: "_s;
        QTest::newRow("no range") << false << false << 0 << 0
                                  << QStringList { u"New Event"_s, u"--"_s, u"# Polls"_s, u"Create Poll"_s };
        // With an editor open the poll section is gone although a range is picked, while pasting
        // stays. Three copies put the number in the title; the next row has one copy and reads
        // plain "Paste".
        QTest::newRow("editor open, three copied")
            << true << false << 1 << 3 << QStringList { u"New Event"_s, u"--"_s, u"Paste 3 Events"_s };
        // The quick poll takes its length from the range the menu was opened on, here 09:00 to
        // 10:00 and so 1h. The other picked range runs from 09:00 to 12:00 and would have given
        // 3h.
        QTest::newRow("two ranges") << false << false << 2 << 1
                                    << QStringList { u"New Event"_s, u"--"_s, u"# Polls"_s,
                                           u"Create poll within 2 time ranges"_s, u"Create quick poll (1h)"_s, u"--"_s,
                                           u"Paste"_s };
        // An all-day range offers a poll within it but no quick poll. ALLDAY is a marker that the
        // test replaces, because the wording of the day comes from rangeText.
        QTest::newRow("all day") << false << true << 1 << 0
                                 << QStringList { u"New Event"_s, u"--"_s, u"# Polls"_s, u"ALLDAY"_s };
    }
    void timeMenus()
    {
        QFETCH(bool, editing);
        QFETCH(bool, allDay);
        QFETCH(int, ranges);
        QFETCH(int, copies);
        QFETCH(QStringList, expected);
        CalendarModel model;
        QList<PickedRange> picked;
        // The extra range goes in first, so the last entry is the one on 16 December whether one
        // or two ranges are picked. The menu below is opened on that last entry.
        if (ranges >= 2)
            picked.append({ modelRangePanelAt(15, 9), modelRangePanelAt(15, 12) });
        if (ranges >= 1)
            picked.append(allDay ? PickedRange { modelRangePanelAt(16, 0), modelRangePanelAt(17, 0), true }
                                 : PickedRange { modelRangePanelAt(16, 9), modelRangePanelAt(16, 10) });
        pick(model, picked);
        if (editing)
            model.editState().assignEdit(EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt });
        QList<EventCopy> clipboard;
        // The menu depends on how many events were copied, so empty copies are enough.
        for (int i = 0; i < copies; ++i)
            clipboard.append(EventCopy {});
        model.editCursor().setClipboard(clipboard);
        const std::optional<PickedRange> in = picked.isEmpty() ? std::nullopt : std::optional(picked.last());
        // The rectangle is passed as a function, so it need not be known until a choice is run.
        const QList<TimeChoice> choices
            = model.rangePanel().timeChoices(modelRangePanelAt(16, 9), in, allDay, [] { return QRectF(1, 2, 1, 1); });
        // QFETCH gave this test its own copy of the list, so the marker can be replaced in place
        // without touching the data row. The text is asked from the same model, which keeps the
        // test free of the date format of the machine's locale.
        for (QString& line : expected)
            if (line == u"ALLDAY"_s)
                line = u"Create poll within time range: "_s
                    + model.rangePanel().rangeText(modelRangePanelAt(16, 0), modelRangePanelAt(17, 0), true);
        QCOMPARE(titlesOf(choices), expected);
        // Paste entries carry the key "v" and the other actions carry none. Separators and headers
        // are left out of the check unless their title starts with Paste.
        for (const TimeChoice& choice : choices)
            if (choice.title.startsWith(u"Paste"_s))
                QCOMPARE(choice.key, u"v"_s);
            else if (choice.kind == TimeChoice::Kind::Action)
                QCOMPARE(choice.key, QString());
    }

    // "New Event" over a picked range makes the panel's draft; pasting puts the cursor back.
    void timeMenuActions()
    {
        CalendarModel model;
        const PickedRange range { modelRangePanelAt(16, 9), modelRangePanelAt(16, 11) };
        pick(model, { range });
        // The function returns a rectangle unlike the one pick() reports, so the check on the
        // selection below shows which of the two the draft was placed at.
        const QList<TimeChoice> choices
            = model.rangePanel().timeChoices(modelRangePanelAt(16, 9), range, false, [] { return QRectF(5, 5, 1, 1); });
        // The first choice is "New Event", as the timeMenus rows lay down.
        choices.first().run();
        QVERIFY(model.gridDrafts().drafting());
        QCOMPARE(model.editState().selection()->rect, QRectF(5, 5, 1, 1));
        QCOMPARE(model.pickedRanges().rangeDraftKey(), std::optional(model.editState().selection()->key));
    }

    // ---- The saved pick ----

    void savedPick_data()
    {
        // Rows are raw bytes as they would lie in the settings, with whether they can be read as a
        // pick. The length is either a number of minutes or the word "whole".
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("read");
        QTest::newRow("valid") << QByteArray(R"({"structureId":"s1","pageId":"p1","length":30})") << true;
        QTest::newRow("whole") << QByteArray(R"({"structureId":"s1","pageId":"p1","length":"whole"})") << true;
        QTest::newRow("not json") << QByteArray("{structureId") << false;
        QTest::newRow("missing key") << QByteArray(R"({"structureId":"s1","length":30})") << false;
        // A number where text belongs makes the whole pick unreadable; it is not turned into "1".
        QTest::newRow("wrong type") << QByteArray(R"({"structureId":1,"pageId":"p1","length":30})") << false;
        // This is valid JSON but not an object, so parsing alone is not enough to accept it.
        QTest::newRow("array") << QByteArray("[]") << false;
    }
    void savedPick()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, read);
        // The bytes must be stored before the model is built, because this tests what a new model
        // starts with.
        m_env.settings().set(RangePanelState::pickKey, stored);
        CalendarModel model;
        QCOMPARE(model.rangePanel().slotsPick().has_value(), read);
        // The first value is not written back.
        QCOMPARE(m_env.settings().value(RangePanelState::pickKey).toByteArray(), stored);
    }

    void pickIsSavedAndRemoved()
    {
        {
            // The inner block ends this model's life before the next one is built, so the pick
            // found by the second model can have come from nowhere but the settings.
            CalendarModel model;
            model.rangePanel().setRangeSlotsPick(RangeSlotsPick { u"s1"_s, u"p1"_s, Length::whole() });
        }
        CalendarModel again;
        QCOMPARE(again.rangePanel().slotsPick(), std::optional(RangeSlotsPick { u"s1"_s, u"p1"_s, Length::whole() }));
        // Setting no pick takes the key out altogether. An empty value left behind would be a
        // stored pick that can't be read.
        again.rangePanel().setRangeSlotsPick(std::nullopt);
        QVERIFY(!m_env.settings().contains(RangePanelState::pickKey));
    }

    // A pick whose page was archived reads as none but stays saved; so do resource structures.
    void pickResolvesToLivePages()
    {
        CalendarModel model;
        // This structure has a live page and would be offered like any other; the resource id set
        // on the next line is what rules it out.
        Structure room = offeredStructure(u"room"_s, { pageOf(u"r"_s, u"Room"_s) });
        room.resourceId = u"r1"_s;
        offer(model,
            { offeredStructure(u"s1"_s, { pageOf(u"p1"_s, u"Intro"_s, true), pageOf(u"p2"_s, u"Call"_s) }),
                offeredStructure(u"s2"_s, { pageOf(u"p3"_s, u"Old"_s, true) }), room });
        const QList<RangePanelSection::StructurePages> offered = model.rangePanel().slotsByAvailability();
        // Three structures go in and one comes out. s1 stays with p2 alone because p1 is archived,
        // s2 has no live page left, and room belongs to a resource.
        QCOMPARE(offered.size(), 1);
        QCOMPARE(offered.first().pages.size(), 1);
        model.rangePanel().setRangeSlotsPick(RangeSlotsPick { u"s1"_s, u"p1"_s, Length::ofMinutes(30) });
        // rangeSlotsPage() and rangeSlotsPick() match the pick against the pages on offer, while
        // slotsPick() gives it as stored. Keeping the stored pick means it can count again if its
        // page comes back.
        QVERIFY(!model.rangePanel().rangeSlotsPage());
        QVERIFY(!model.rangePanel().rangeSlotsPick());
        QVERIFY(model.rangePanel().slotsPick());
        model.rangePanel().setRangeSlotsPick(RangeSlotsPick { u"s1"_s, u"p2"_s, Length::ofMinutes(30) });
        QCOMPARE(model.rangePanel().rangeSlotsPage()->second.title, u"Call"_s);
    }

    // Switching the slots preview off may clear a page preview, which is the panel's own kind, but
    // not a poll preview that something else put up. The test runs the same call against both.
    void previewOffLeavesAPollPreview()
    {
        CalendarModel model;
        model.peeks().setPeekPreview(PeekPreview::poll(u"q1"_s));
        model.rangePanel().previewRangeSlots(false);
        QCOMPARE(model.peeks().peekPreview(), std::optional(PeekPreview::poll(u"q1"_s)));
        model.peeks().setPeekPreview(PeekPreview::page(u"s1"_s, u"p"_s));
        model.rangePanel().previewRangeSlots(false);
        QCOMPARE(model.peeks().peekPreview(), std::nullopt);
    }

    // ---- Rows ----

    void labels_data()
    {
        // The columns are the picked ranges, the heading over the rows and the title of the quick
        // poll, where an empty title means there is none.
        QTest::addColumn<QList<PickedRange>>("ranges");
        QTest::addColumn<QString>("within");
        QTest::addColumn<QString>("quickPoll");
        const PickedRange morning { modelRangePanelAt(16, 9), modelRangePanelAt(16, 10) };
        QTest::newRow("one hour") << QList<PickedRange> { morning } << u"Within time range 09:00 → 10:00"_s
                                  << u"Quick poll (1h)"_s;
        // The range ends on the next day, so its wording needs days and is taken from rangeText by
        // way of a marker. From 22:00 to 02:00 makes 4h.
        QTest::newRow("over midnight") << QList<PickedRange> { { modelRangePanelAt(16, 22), modelRangePanelAt(17, 2) } }
                                       << u"RANGETEXT"_s << u"Quick poll (4h)"_s;
        // Ending exactly at midnight doesn't count as reaching into the next day, so the heading
        // shows bare times with 00:00 as the end. The length is still counted in full: 09:00 to
        // 00:00 is 15h.
        QTest::newRow("to midnight") << QList<PickedRange> { { modelRangePanelAt(16, 9), modelRangePanelAt(17, 0) } }
                                     << u"Within time range 09:00 → 00:00"_s << u"Quick poll (15h)"_s;
        QTest::newRow("all day") << QList<PickedRange> { { modelRangePanelAt(16, 0), modelRangePanelAt(17, 0), true } }
                                 << u"ALLDAY"_s << QString();
        // With several ranges the heading gives their number, and the quick poll is measured on
        // the last one: 09:00 to 10:30 is 1h30. The all-day range before it doesn't take the quick
        // poll away.
        QTest::newRow("two") << QList<PickedRange> { { modelRangePanelAt(15, 0), modelRangePanelAt(16, 0), true },
            { modelRangePanelAt(16, 9), modelRangePanelAt(16, 10, 30) } }
                             << u"Within 2 time ranges"_s << u"Quick poll (1h30)"_s;
    }
    void labels()
    {
        QFETCH(QList<PickedRange>, ranges);
        QFETCH(QString, within);
        QFETCH(QString, quickPoll);
        // The expected headings use a 24-hour clock, so the locale is fixed. The default locale
        // belongs to the whole process, not to this model.
        QLocale::setDefault(QLocale(u"en_GB"_s));
        CalendarModel model;
        pick(model, ranges);
        // The markers are filled in while the British locale is still the default, so that both
        // sides of the comparison are worded the same way.
        if (within == u"RANGETEXT"_s)
            within = u"Within time range "_s + model.rangePanel().rangeText(ranges.last().start, ranges.last().end);
        if (within == u"ALLDAY"_s)
            within
                = u"Within time range "_s + model.rangePanel().rangeText(ranges.last().start, ranges.last().end, true);
        const std::optional<RangeRows> rows = model.rangePanel().rangeRows();
        // Put back before the first check, because a failing QVERIFY or QCOMPARE returns at once
        // and would leave the British locale to the tests that follow.
        QLocale::setDefault(QLocale::c());
        QVERIFY(rows);
        QCOMPARE(rows->within, within);
        // A missing quick poll row is compared as an empty title, which is how the all-day row
        // asks for it.
        QCOMPARE(rows->quickPoll ? rows->quickPoll->title : QString(), quickPoll);
    }

    // Without live pages the message is off and there are no slot rows; with
    // pages but no pick the slot rows are there, disabled.
    void rowsFollowThePages()
    {
        CalendarModel model;
        pick(model, { { modelRangePanelAt(16, 9), modelRangePanelAt(16, 10) } });
        QVERIFY(!model.rangePanel().rangeRows()->copyMessage.enabled);
        QVERIFY(model.rangePanel().rangeRows()->slots.isEmpty());
        // actionable() lists just the rows that can be run, in the order they are shown. The copy
        // message row is disabled here, so it is left out.
        QCOMPARE(ids(model.rangePanel().rangeRows()->actionable()), (QStringList { u"new"_s, u"quickPoll"_s }));
        offer(model, { offeredStructure(u"s1"_s, { pageOf(u"p1"_s, u"Intro"_s) }) });
        QCOMPARE(ids(model.rangePanel().rangeRows()->slots),
            (QStringList { u"poll"_s, u"bookingLink"_s, u"slotsMessage"_s }));
        const QList<RangeRow> unpicked = model.rangePanel().rangeRows()->slots;
        // The check would also pass on an empty list; the comparison of ids just above is what
        // makes it say that three rows are there and disabled.
        QVERIFY(std::none_of(unpicked.cbegin(), unpicked.cend(), [](const RangeRow& row) { return row.enabled; }));
        model.rangePanel().setRangeSlotsPick(RangeSlotsPick { u"s1"_s, u"p1"_s, Length::ofMinutes(30) });
        // With a pick that resolves to a live page the three slot rows become enabled, and they
        // follow the copy message row.
        QCOMPARE(ids(model.rangePanel().rangeRows()->actionable()),
            (QStringList {
                u"new"_s, u"quickPoll"_s, u"copyMessage"_s, u"poll"_s, u"bookingLink"_s, u"slotsMessage"_s }));
    }

    // Resources are listed only when every picked range's answer has them.
    void resourceRows()
    {
        CalendarModel model;
        const PickedRange one { modelRangePanelAt(16, 9), modelRangePanelAt(16, 10) };
        const PickedRange two { modelRangePanelAt(17, 9), modelRangePanelAt(17, 10) };
        // Two ranges are picked so that one answer on its own must not be enough to list anything.
        pick(model, { one, two });
        Resource room = resource(u"r1"_s, u"Room A"_s);
        room.color = u"#ff0000"_s;
        Resource van = resource(u"r2"_s, u"Van"_s);
        van.color = u"red"_s;
        model.workspaces().setWorkspaces({ workspace({ room, van }) });
        RangePanelState& state = model.rangePanel();
        // The key is made from the range's start and end and must be the same one the rows look
        // up. The first set names the resources that were asked about and the second those found
        // free, here both of them.
        state.addFreeResources(
            RangePanelSection::rangeKey({ one.start, one.end }), { u"r1"_s, u"r2"_s }, { u"r1"_s, u"r2"_s });
        QVERIFY(model.rangePanel().rangeRows()->resources.isEmpty());
        // The second range has r1 free but not r2. What is free in both ranges is r1 alone, so one
        // row is left.
        state.addFreeResources(RangePanelSection::rangeKey({ two.start, two.end }), { u"r1"_s, u"r2"_s }, { u"r1"_s });
        const QList<RangeRow> rows = model.rangePanel().rangeRows()->resources;
        QCOMPARE(ids(rows), QStringList { u"resource:r1"_s });
        QCOMPARE(rows.first().dot, RGB::fromHex(u"#ff0000"));
        // Running a resource row starts a draft with "at " and the resource's name as its typed
        // text, the same path as typing over the range by hand.
        rows.first().run();
        QCOMPARE(model.gridDrafts().draftTyped(), std::optional<QString>(u"at Room A"_s));
    }

    // Steps through the enabled rows. The structure has a live page, so the message row is
    // enabled, but there is no pick, so the slot rows are disabled and stepping must pass them
    // over. That leaves three rows to light.
    void stepping()
    {
        CalendarModel model;
        pick(model, { { modelRangePanelAt(16, 9), modelRangePanelAt(16, 10) } });
        offer(model, { offeredStructure(u"s1"_s, { pageOf(u"p1"_s, u"Intro"_s) }) });
        // new, quickPoll, copyMessage
        const QList<int> steps { 1, 1, 1, 1 };
        QStringList lit;
        for (int step : steps) {
            model.rangePanel().stepRangeRow(step);
            lit.append(model.rangePanel().lit().value_or(QString()));
        }
        QCOMPARE(lit, (QStringList { u"new"_s, u"quickPoll"_s, u"copyMessage"_s, u"copyMessage"_s }));
        model.rangePanel().setLit(std::nullopt);
        // With no row lit, a step back begins at the last enabled row, just as a step forward
        // began at the first.
        model.rangePanel().stepRangeRow(-1);
        QCOMPARE(model.rangePanel().lit(), std::optional<QString>(u"copyMessage"_s));
    }

    // Running needs a lit row that is also enabled. On failure it returns false and leaves the lit
    // row as it was; on success it clears it.
    void running()
    {
        CalendarModel model;
        pick(model, { { modelRangePanelAt(16, 9), modelRangePanelAt(16, 10) } });
        QVERIFY(!model.rangePanel().runRangeRow());
        // No structure is offered, so there is no poll row at all and the lit id matches nothing.
        model.rangePanel().setLit(u"poll"_s); // no such enabled row
        QVERIFY(!model.rangePanel().runRangeRow());
        QCOMPARE(model.rangePanel().lit(), std::optional<QString>(u"poll"_s));
        model.rangePanel().setLit(u"new"_s);
        QVERIFY(model.rangePanel().runRangeRow());
        QCOMPARE(model.rangePanel().lit(), std::nullopt);
        QVERIFY(model.gridDrafts().drafting());
    }

    void rangeKeys()
    {
        const QDateTime start = QDateTime::fromSecsSinceEpoch(1772528400, QTimeZone::utc());
        // The key is the two times in seconds since the epoch, with ".0" after each: 1772528400
        // plus 3600 gives 1772532000. It names the instant, so it doesn't depend on the zone of
        // the range.
        QCOMPARE(RangePanelSection::rangeKey({ start, start.addSecs(3600) }), u"1772528400.0|1772532000.0"_s);
        // Ranges one second apart need different keys, or the answer for one would be taken for
        // the other.
        QVERIFY(RangePanelSection::rangeKey({ start, start.addSecs(3600) })
            != RangePanelSection::rangeKey({ start, start.addSecs(3601) }));
    }

    // ---- Messages ----

    void rangeDays_data()
    {
        // The "to" day is exclusive: it is the day after the last one the range touches. A range
        // on 16 December therefore gives the 16th and the 17th.
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("one day") << modelRangePanelAt(16, 9) << modelRangePanelAt(16, 10) << u"2026-12-16"_s
                                 << u"2026-12-17"_s;
        // The end at 00:00 on the 17th touches nothing of that day, so the result is the same as
        // for a range ending at 10:00 on the 16th.
        QTest::newRow("to midnight") << modelRangePanelAt(16, 9) << modelRangePanelAt(17, 0) << u"2026-12-16"_s
                                     << u"2026-12-17"_s;
        // Two hours of the 17th are in the range, so the exclusive end moves on to the 18th.
        QTest::newRow("over midnight") << modelRangePanelAt(16, 22) << modelRangePanelAt(17, 2) << u"2026-12-16"_s
                                       << u"2026-12-18"_s;
        // A range with no length still covers the day it lies on. Without this the two dates would
        // be equal and would name no day.
        QTest::newRow("empty") << modelRangePanelAt(16, 9) << modelRangePanelAt(16, 9) << u"2026-12-16"_s
                               << u"2026-12-17"_s;
    }
    void rangeDays()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // The days are cut by the current calendar, so its zone has to agree with the local times
        // the rows are built from.
        const auto [gotFrom, gotTo] = RangePanelSection::rangeDays({ start, end }, Calendar::current());
        QCOMPARE(gotFrom, from);
        QCOMPARE(gotTo, to);
    }

    // The worked example, as a British English locale words it.
    void workedExample()
    {
        Calendar cal;
        // Zone and locale are fixed in a calendar of the test's own, so neither the machine's
        // settings nor the default locale can change the expected text.
        cal.zone = QTimeZone("Europe/London");
        cal.locale = QLocale(u"en_GB"_s);
        const auto t = [&cal](int day, int hour, int minute = 0) {
            return QDateTime(QDate(2026, 3, day), QTime(hour, minute), cal.zone);
        };
        const QList<Span> ranges { { t(3, 9), t(3, 17) }, { t(4, 9), t(4, 12) } };
        // The spans are out of order and overlap on purpose. On the 3rd, 08:00 to 10:30 is cut to
        // start at 09:00 and joined with 10:00 to 11:00, giving 09:00 to 11:00. On the 4th, 10:00
        // to 13:00 is cut to end at 12:00.
        const QList<Span> open { { t(3, 8), t(3, 10, 30) }, { t(3, 13), t(3, 15) }, { t(4, 10), t(4, 13) },
            { t(3, 10), t(3, 11) } };
        QCOMPARE(RangeMessage::availability(open, ranges, cal),
            u"Tue 3 Mar: 09:00\u201311:00, 13:00\u201315:00\nWed 4 Mar: 10:00\u201312:00"_s);
        // A slot must lie wholly inside a range. The one at 08:30 ends just as the range starts
        // and 16:45 runs past 17:00, so both are dropped, not cut. 09:00, 09:30 and 10:00 on the
        // 4th remain.
        const QList<Span> slots { { t(3, 8, 30), t(3, 9) }, { t(3, 9), t(3, 9, 30) }, { t(3, 9, 30), t(3, 10) },
            { t(3, 16, 45), t(3, 17, 15) }, { t(4, 10), t(4, 10, 30) } };
        QCOMPARE(RangeMessage::slots(slots, ranges, Length::ofMinutes(30), u"https://l/30"_s, cal),
            u"Tue 3 Mar: 09:00, 09:30 (30m)\nWed 4 Mar: 10:00 (30m)\n\nhttps://l/30"_s);
        // Whole spans are cut to the ranges first, and then those under 60 minutes go. 08:00 to
        // 12:00 leaves three hours, while 16:30 to 17:00 and 11:30 to 12:00 leave 30 minutes each.
        // The 4th then has nothing to list and gets no line.
        const QList<Span> whole { { t(3, 8), t(3, 12) }, { t(3, 16, 30), t(3, 18) }, { t(4, 11, 30), t(4, 14) } };
        QCOMPARE(RangeMessage::slots(
                     RangePanelSection::parts(whole, ranges, 60), ranges, Length::whole(), std::nullopt, cal),
            u"Tue 3 Mar: 09:00\u201312:00"_s);
        // Over midnight: two pieces under two days.
        const QList<Span> night { { t(3, 20), t(4, 2) } };
        QCOMPARE(RangeMessage::availability(night, { { t(3, 18), t(4, 6) } }, cal),
            u"Tue 3 Mar: 20:00\u201300:00\nWed 4 Mar: 00:00\u201302:00"_s);
        // No link without a listed slot.
        QCOMPARE(RangeMessage::slots({}, ranges, Length::ofMinutes(30), u"https://l"_s, cal), QString());
    }

    // The message's times take the locale's own clock, as the grid's do:
    // the C locale's (a minimal system's) 24 hours too.
    void messageTakesTheLocaleClock_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("times");
        // The C and POSIX locales are in the list because their clock must come out as 24 hours
        // and must not fall back to the 12-hour form with AM and PM.
        QTest::newRow("C") << u"C"_s << u"13:00\u201315:30"_s;
        QTest::newRow("POSIX") << u"POSIX"_s << u"13:00\u201315:30"_s;
        QTest::newRow("12-hour") << u"en_US"_s << u"1:00 PM\u20133:30 PM"_s;
        QTest::newRow("German") << u"de_DE"_s << u"13:00\u201315:30"_s;
    }
    void messageTakesTheLocaleClock()
    {
        QFETCH(QString, locale);
        QFETCH(QString, times);
        Calendar cal;
        cal.zone = QTimeZone("Europe/London");
        cal.locale = QLocale(locale);
        const auto t
            = [&cal](int hour, int minute = 0) { return QDateTime(QDate(2026, 3, 3), QTime(hour, minute), cal.zone); };
        QString text = RangeMessage::availability({ { t(13), t(15, 30) } }, { { t(9), t(17) } }, cal);
        // Locale data may put a narrow or a plain no-break space before PM. Both are turned into
        // ordinary spaces, so the comparison is about the clock and not about which space is used.
        text.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
        // Just the end of the line is compared, since the wording of the day differs from locale
        // to locale. The whole text is printed when the check fails.
        QVERIFY2(text.endsWith(u": "_s + times), qPrintable(text));
    }

    // The third argument is a minimum in minutes. The spans are 60 and 30 seconds long, and the
    // shorter one is dropped for a minimum of 0 as well as 1, so less than a minute is never
    // listed. The last check uses a range that starts after both spans.
    void partsKeepTheMinimum()
    {
        const QDateTime s = modelRangePanelAt(16, 9);
        const QList<Span> slots { { s, s.addSecs(60) }, { s.addSecs(3600), s.addSecs(3630) } };
        QCOMPARE(RangePanelSection::parts(slots, { { s, s.addSecs(7200) } }, 0).size(), 1);
        QCOMPARE(RangePanelSection::parts(slots, { { s, s.addSecs(7200) } }, 1).size(), 1);
        QCOMPARE(RangePanelSection::parts(slots, { { s.addSecs(7200), s.addSecs(9000) } }, 1).size(), 0);
    }

    // An empty message copies nothing and says so; an answer copies with "Copied".
    void availabilityMessage()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        offer(model, { offeredStructure(u"s1"_s, { pageOf(u"p1"_s, u"Intro"_s) }) });
        const QList<Span> ranges { { modelRangePanelAt(16, 9), modelRangePanelAt(16, 12) } };
        // The first answer has no "open" entry at all, which must count as nothing open and not as
        // a failure.
        QJsonObject answer { { u"listings"_s, QJsonArray() } };
        m_server.onAdmin(
            u"GET"_s, u"structures/{id}/listings"_s, FakeServer::Reply::json(QJsonDocument(answer).toJson()));
        model.rangePanel().copyAvailabilityMessage(ranges);
        QTRY_COMPARE(model.toast(), std::optional<QString>(u"Nothing to copy in the picked ranges"_s));
        QVERIFY(m_copied.isEmpty());
        // The open hour from 10:00 to 11:00 lies inside the asked range from 09:00 to 12:00, so it
        // must come through uncut. The reply is registered again because the server was given the
        // old body as bytes.
        answer.insert(u"open"_s,
            QJsonArray { QJsonObject { { u"start"_s, modelRangePanelAt(16, 10).toString(Qt::ISODate) },
                { u"end"_s, modelRangePanelAt(16, 11).toString(Qt::ISODate) } } });
        m_server.onAdmin(
            u"GET"_s, u"structures/{id}/listings"_s, FakeServer::Reply::json(QJsonDocument(answer).toJson()));
        model.rangePanel().copyAvailabilityMessage(ranges);
        // The copy waits for the server, so the test has to wait as well. Once the text is there,
        // the toast is expected to be there too.
        QTRY_COMPARE(m_copied.size(), 1);
        QCOMPARE(model.toast(), std::optional<QString>(u"Copied"_s));
        // The expected times are worded with the model's own calendar, so the test holds under any
        // clock format.
        QVERIFY(m_copied.first().endsWith(RangeMessage::timeText(modelRangePanelAt(16, 10), model.calendar())
            + u"\u2013"_s + RangeMessage::timeText(modelRangePanelAt(16, 11), model.calendar())));
    }

    // Two quick presses: the newer copy decides even when the older answer comes last.
    void newerCopySupersedes()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        offer(model, { offeredStructure(u"s1"_s, { pageOf(u"p1"_s, u"Intro"_s) }) });
        const QJsonObject answer { { u"listings"_s, QJsonArray() },
            { u"open"_s,
                QJsonArray { QJsonObject { { u"start"_s, modelRangePanelAt(16, 10).toString(Qt::ISODate) },
                    { u"end"_s, modelRangePanelAt(16, 11).toString(Qt::ISODate) } } } } };
        m_server.onAdmin(
            u"GET"_s, u"structures/{id}/listings"_s, FakeServer::Reply::json(QJsonDocument(answer).toJson()));
        // Holds back the answer to the first press, which makes it arrive after the second one.
        m_server.holdNext(FakeServer::adminPath(u"structures/s1/listings"_s));
        model.rangePanel().copyAvailabilityMessage({ { modelRangePanelAt(16, 9), modelRangePanelAt(16, 12) } });
        // The second press has to wait until the first request has reached the server; otherwise
        // the held answer could be that of the second press.
        QTRY_COMPARE(m_server.requests().size(), 1);
        model.rangePanel().copyAvailabilityMessage({ { modelRangePanelAt(16, 10), modelRangePanelAt(16, 11) } });
        QTRY_COMPARE(m_copied.size(), 1);
        m_server.release();
        // That nothing more happens can't be waited for with QTRY_COMPARE, which would pass at
        // once. The fixed wait gives the late answer time to arrive and do harm.
        QTest::qWait(100);
        QCOMPARE(m_copied.size(), 1);
    }

    void failedCopyReportsAndCopiesNothing()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        offer(model, { offeredStructure(u"s1"_s, { pageOf(u"p1"_s, u"Intro"_s) }) });
        m_server.onAdmin(u"GET"_s, u"structures/{id}/listings"_s, FakeServer::Reply::error(500, u"Broken"_s));
        model.rangePanel().copyAvailabilityMessage({ { modelRangePanelAt(16, 9), modelRangePanelAt(16, 12) } });
        // The error is awaited first. Checked straight after the call, the empty list of copies
        // would prove nothing, as no answer would have come yet.
        QTRY_VERIFY(model.error().has_value());
        QVERIFY(m_copied.isEmpty());
    }

    // ---- Private links ----

    void privateLinkWindows_data()
    {
        QTest::addColumn<int>("ranges");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
    }
    void privateLinkWindows()
    {
        QFETCH(int, ranges);
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        offer(model, { offeredStructure(u"s1"_s, { pageOf(u"p1"_s, u"Intro"_s) }) });
        // The link is made for the picked page, so without a pick that resolves to a live page
        // there would be nothing to link to.
        model.rangePanel().setRangeSlotsPick(RangeSlotsPick { u"s1"_s, u"p1"_s, Length::ofMinutes(30) });
        QList<Span> spans { { modelRangePanelAt(16, 9), modelRangePanelAt(16, 12) } };
        if (ranges == 2)
            spans.append({ modelRangePanelAt(17, 9), modelRangePanelAt(17, 12) });
        model.rangePanel().createPrivateLink(spans);
        QTRY_COMPARE(model.toast(), std::optional<QString>(u"Link copied"_s));
        QCOMPARE(m_copied.size(), 1);
        // A copy of the request list, held in a local so that the iterator found in it stays
        // valid. The link's own request is looked up by its method because the list may hold
        // others.
        const auto posts = m_server.requests();
        const auto post = std::find_if(
            posts.cbegin(), posts.cend(), [](const FakeServer::Request& r) { return r.method == u"POST"_s; });
        QVERIFY(post != posts.cend());
        const QJsonObject body = QJsonDocument::fromJson(post->body).object();
        // One range is not repeated as a list of windows; two ranges are sent with both in it. The
        // count below reads a missing key as an empty array, hence 0 for one range.
        QCOMPARE(body.contains(u"windows"_s), ranges == 2);
        QCOMPARE(body.value(u"windows"_s).toArray().size(), ranges == 2 ? 2 : 0);
    }

    // A row kept from before the picked ranges changed acts on the ranges picked now.
    void rowsActOnTheRangesPickedNow()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        offer(model, { offeredStructure(u"s1"_s, { pageOf(u"p1"_s, u"Intro"_s) }) });
        model.rangePanel().setRangeSlotsPick(RangeSlotsPick { u"s1"_s, u"p1"_s, Length::ofMinutes(30) });
        pick(model, { { modelRangePanelAt(15, 14), modelRangePanelAt(15, 15) } });
        // The rows are kept from the pick on 15 December and then run after the pick has moved to
        // the 16th.
        const std::optional<RangeRows> before = model.rangePanel().rangeRows();
        QVERIFY(before);
        pick(model, { { modelRangePanelAt(16, 14), modelRangePanelAt(16, 15) } });
        const auto link = std::find_if(before->slots.cbegin(), before->slots.cend(),
            [](const RangeRow& row) { return row.id == u"bookingLink"_s; });
        QVERIFY(link != before->slots.cend());
        link->run();
        QTRY_COMPARE(model.toast(), std::optional<QString>(u"Link copied"_s));
        const auto posts = m_server.requests();
        const auto post = std::find_if(
            posts.cbegin(), posts.cend(), [](const FakeServer::Request& r) { return r.method == u"POST"_s; });
        QVERIFY(post != posts.cend());
        const QJsonObject body = QJsonDocument::fromJson(post->body).object();
        // Compared as times and not as text, so the body may write the same instant in another
        // offset.
        QCOMPARE(QDateTime::fromString(body.value(u"from"_s).toString(), Qt::ISODate), modelRangePanelAt(16, 14));
        QCOMPARE(QDateTime::fromString(body.value(u"to"_s).toString(), Qt::ISODate), modelRangePanelAt(16, 15));
    }

    void privateLinkMenuAndShowing()
    {
        CalendarModel model;
        PrivateLink a;
        a.token = u"a"_s;
        a.pageTitle = u"Intro"_s;
        a.from = modelRangePanelAt(16, 9);
        a.to = modelRangePanelAt(16, 10);
        PrivateLink b = a;
        b.token = u"b"_s;
        b.pageTitle = u"Call"_s;
        model.structures().setPrivateLinks({ a, b });
        // When none of the tokens is known there is no menu at all, which is not the same as a
        // menu without items.
        QVERIFY(!model.rangePanel().privateLinkMenu({ u"x"_s }));
        // The items follow the order of the tokens asked for, not that of the stored links: b, x,
        // a gives b and a, with the unknown x left out.
        const auto items = model.rangePanel().privateLinkMenu({ u"b"_s, u"x"_s, u"a"_s });
        QVERIFY(items);
        QCOMPARE(items->size(), 2);
        QCOMPARE(items->at(0).token, u"b"_s);
        QVERIFY(items->at(0).title.startsWith(u"Call"_s));
        // A token with no link behind it must not open the sheet.
        model.rangePanel().showPrivateLink(u"x"_s);
        QCOMPARE(model.sheet(), std::nullopt);
        // Another sheet is open first, to check that showing a link replaces it.
        model.navigation().toggle(Sheet::Settings);
        model.rangePanel().showPrivateLink(u"a"_s);
        QCOMPARE(model.sheet(), std::optional(Sheet::Links));
        QCOMPARE(model.linkToShow(), std::optional<QString>(u"a"_s));
        // The Links sheet is already open here. Showing a second link must leave it open, where a
        // plain toggle would close it.
        model.rangePanel().showPrivateLink(u"b"_s);
        QCOMPARE(model.sheet(), std::optional(Sheet::Links));
    }

    // ---- Free resources ----

    void covering_data()
    {
        // Each row is judged against the range from 09:00 to 17:00. Spans that touch count as
        // joined, their order doesn't matter, and a hole of half an hour or a late start is enough
        // to fail.
        QTest::addColumn<QList<Span>>("free");
        QTest::addColumn<bool>("covers");
        QTest::newRow("touching") << QList<Span> { { modelRangePanelAt(16, 9), modelRangePanelAt(16, 12) },
            { modelRangePanelAt(16, 12), modelRangePanelAt(16, 17) } }
                                  << true;
        QTest::newRow("gap") << QList<Span> { { modelRangePanelAt(16, 9), modelRangePanelAt(16, 12) },
            { modelRangePanelAt(16, 12, 30), modelRangePanelAt(16, 17) } }
                             << false;
        QTest::newRow("unsorted") << QList<Span> { { modelRangePanelAt(16, 12), modelRangePanelAt(16, 17) },
            { modelRangePanelAt(16, 9), modelRangePanelAt(16, 12) } }
                                  << true;
        QTest::newRow("wider") << QList<Span> { { modelRangePanelAt(16, 8), modelRangePanelAt(16, 18) } } << true;
        QTest::newRow("late start") << QList<Span> { { modelRangePanelAt(16, 9, 30), modelRangePanelAt(16, 18) } }
                                    << false;
        QTest::newRow("none") << QList<Span> {} << false;
    }
    void covering()
    {
        QFETCH(QList<Span>, free);
        QFETCH(bool, covers);
        QCOMPARE(RangePanelSection::coversRange(free, { modelRangePanelAt(16, 9), modelRangePanelAt(16, 17) }), covers);
        // A range with no length needs nothing free, so it is covered even by an empty list.
        QVERIFY(RangePanelSection::coversRange({}, { modelRangePanelAt(16, 9), modelRangePanelAt(16, 9) }));
    }

    // A failed request leaves its resource unknown: the next search asks it again.
    void failedResourceIsAskedAgain()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.workspaces().setWorkspaces({ workspace({ resource(u"r1"_s, u"Room"_s), resource(u"r2"_s, u"Van"_s) }) });
        const Span range { modelRangePanelAt(16, 9), modelRangePanelAt(16, 10) };
        // Free from 08:00 to 18:00, which is wider than the range asked for, so each resource that
        // gets this answer counts as free.
        const QString free = resourceAnswer({ { modelRangePanelAt(16, 8), modelRangePanelAt(16, 18) } });
        m_server.onAdmin(u"GET"_s, u"resources/{id}/availability"_s, FakeServer::Reply::json(free.toUtf8()));
        // Just the next request for r2 fails; the one after it gets the general reply registered
        // above.
        m_server.failNextTo(
            u"GET"_s, FakeServer::adminPath(u"resources/r2/availability"_s), FakeServer::Reply::error(500, u"No"_s));
        QCoro::waitFor(model.rangePanel().findFreeResources(range));
        const QString key = RangePanelSection::rangeKey(range);
        QCOMPARE(model.rangePanel().freeResources(key), std::optional(QSet<QString> { u"r1"_s }));
        m_server.clearRequests();
        QCoro::waitFor(model.rangePanel().findFreeResources(range));
        // One request shows that r1, which is already known, isn't asked again and that the failed
        // r2 is.
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(model.rangePanel().freeResources(key), std::optional(QSet<QString> { u"r1"_s, u"r2"_s }));
        // Everything known: nothing is asked.
        m_server.clearRequests();
        QCoro::waitFor(model.rangePanel().findFreeResources(range));
        QCOMPARE(m_server.requests().size(), 0);
        // A new connection forgets it all.
        model.setConnection(connectionTo(m_other));
        QCOMPARE(model.rangePanel().freeResources(key), std::nullopt);
    }

    void cancelledSearchWritesNothing()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.workspaces().setWorkspaces({ workspace({ resource(u"r1"_s, u"Room"_s) }) });
        const Span range { modelRangePanelAt(16, 9), modelRangePanelAt(16, 10) };
        m_server.onAdmin(u"GET"_s, u"resources/{id}/availability"_s,
            FakeServer::Reply::json(
                resourceAnswer({ { modelRangePanelAt(16, 8), modelRangePanelAt(16, 18) } }).toUtf8()));
        m_server.holdNext(FakeServer::adminPath(u"resources/r1/availability"_s));
        ModelTask task;
        QCoro::Task<void> search = model.rangePanel().findFreeResources(range, task);
        // Cancelling has to meet a request under way. Before this point the search might not have
        // asked anything yet.
        QTRY_COMPARE(m_server.requests().size(), 1);
        task.cancel();
        // The answer is still held, so the search can finish here only because it was cancelled.
        // Releasing it comes last for that reason.
        QCoro::waitFor(std::move(search));
        QCOMPARE(model.rangePanel().freeResources(RangePanelSection::rangeKey(range)), std::nullopt);
        m_server.release();
    }

    // The list's search ends with the list: when it goes, when the picked
    // ranges become none, when the scope changes and when the answers are
    // dropped. Its request under way is cancelled and nothing of it is
    // written, also not for a list that shows the same range again.
    void listSearchEndsWithTheList_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("list went") << u"list"_s;
        QTest::newRow("no ranges picked") << u"ranges"_s;
        QTest::newRow("other server") << u"scope"_s;
        QTest::newRow("answers dropped") << u"drop"_s;
    }
    void listSearchEndsWithTheList()
    {
        QFETCH(QString, ending);
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.workspaces().setWorkspaces({ workspace({ resource(u"r1"_s, u"Room"_s) }) });
        const Span range { modelRangePanelAt(16, 9), modelRangePanelAt(16, 10) };
        const QString key = RangePanelSection::rangeKey(range);
        const QString path = FakeServer::adminPath(u"resources/r1/availability"_s);
        m_server.onAdmin(u"GET"_s, u"resources/{id}/availability"_s,
            FakeServer::Reply::json(
                resourceAnswer({ { modelRangePanelAt(16, 8), modelRangePanelAt(16, 18) } }).toUtf8()));
        // The answer that would mark the room as free is held back, so the search is still waiting
        // when its list ends.
        m_server.holdNext(path);
        pick(model, { { range.start, range.end } });
        ModelTask shown;
        QCoro::Task<void> search = model.rangePanel().searchFreeResources(shown);
        QTRY_COMPARE(m_server.held(path), 1);

        if (ending == u"list"_s)
            shown.cancel();
        else if (ending == u"ranges"_s)
            pick(model, {});
        else if (ending == u"scope"_s)
            model.setConnection(connectionTo(m_other));
        else
            model.rangePanel().dropFreeResources();
        // It stops at once, not when the answer comes.
        QTRY_VERIFY(search.isReady());
        m_server.release();
        // The late answer gets its chance to be handled before the check that nothing was written.
        ModelEnvironment::settle();
        QCOMPARE(model.rangePanel().freeResources(key), std::nullopt);
        // The model now talks to the other server, so the replies and counts that follow on this
        // one would not apply.
        if (ending == u"scope"_s)
            return;

        // The same range picked again for a list shown again: only its own
        // answer counts, here that the room is taken.
        m_server.onAdmin(
            u"GET"_s, u"resources/{id}/availability"_s, FakeServer::Reply::json(resourceAnswer({}).toUtf8()));
        // A search begun again after a drop (a live change) asks only for a
        // list still shown with ranges picked.
        m_server.clearRequests();
        // After a drop the list is still shown with its range picked, so the room is asked about
        // once. In the other two cases either the list or the picked range is gone, and nothing
        // may be asked.
        QCoro::waitFor(model.rangePanel().searchFreeResourcesAgain());
        const bool again = ending == u"drop"_s;
        QCOMPARE(m_server.requestsTo(path).size(), again ? 1 : 0);
        // An empty set means the range was asked about and nothing is free; no value means it
        // isn't known. The two must not be mixed up, since a known answer stops further requests.
        QCOMPARE(model.rangePanel().freeResources(key), again ? std::optional(QSet<QString> {}) : std::nullopt);
        pick(model, { { range.start, range.end } });
        const ModelTask later;
        QCoro::waitFor(model.rangePanel().searchFreeResources(later));
        QCOMPARE(model.rangePanel().freeResources(key), std::optional(QSet<QString> {}));
        // Asked once in all: a range whose answer is known is not asked again.
        QCOMPARE(m_server.requestsTo(path).size(), 1);
    }

    // A list made again (its panel moved) replaces the run of the one it
    // follows; that one going stops nothing of the new one's.
    void newListKeepsItsSearch()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.workspaces().setWorkspaces({ workspace({ resource(u"r1"_s, u"Room"_s) }) });
        const Span range { modelRangePanelAt(16, 9), modelRangePanelAt(16, 10) };
        const QString path = FakeServer::adminPath(u"resources/r1/availability"_s);
        m_server.onAdmin(u"GET"_s, u"resources/{id}/availability"_s,
            FakeServer::Reply::json(
                resourceAnswer({ { modelRangePanelAt(16, 8), modelRangePanelAt(16, 18) } }).toUtf8()));
        // Both searches are to be caught waiting, the old one and the one that replaces it, so two
        // answers are held.
        m_server.holdNext(path, 2);
        pick(model, { { range.start, range.end } });
        ModelTask first;
        QCoro::Task<void> old = model.rangePanel().searchFreeResources(first);
        QTRY_COMPARE(m_server.held(path), 1);
        ModelTask second;
        QCoro::Task<void> search = model.rangePanel().searchFreeResources(second);
        // The old run ends as soon as the new list searches, while its own answer is still held
        // and its task not yet cancelled.
        QTRY_VERIFY(old.isReady());
        QTRY_COMPARE(m_server.requestsTo(path).size(), 2);
        // The first list goes after it was replaced. Its cancel must reach its own run alone, or
        // the search of the second list would stop and leave no entry.
        first.cancel();
        m_server.release();
        QCoro::waitFor(std::move(search));
        QCOMPARE(model.rangePanel().freeResources(RangePanelSection::rangeKey(range)),
            std::optional(QSet<QString> { u"r1"_s }));
    }

    // No resources: an empty entry, never asked again.
    void noResourcesGivesAnEmptyEntry()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const Span range { modelRangePanelAt(16, 9), modelRangePanelAt(16, 10) };
        QCoro::waitFor(model.rangePanel().findFreeResources(range));
        // The model was given no workspaces, so there is nothing to ask about. The entry is an
        // empty set and not a missing value, which marks the range as done.
        QCOMPARE(model.rangePanel().freeResources(RangePanelSection::rangeKey(range)), std::optional(QSet<QString> {}));
    }
};

// The suite runs without a GUI application. The class with Q_OBJECT is defined in this source
// file, so the moc output has to be included after it; without that the test slots can't be found
// and the file won't link.
TOLVA_TEST_GUILESS_MAIN(ModelRangePanelTest)
#include "tst_ModelRangePanel.moc"
