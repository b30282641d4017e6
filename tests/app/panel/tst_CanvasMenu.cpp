// The calendar canvas's context menu: its items for each kind of hit.
#include "ModelDataSupport.h"
#include "TestMain.h"
#include "model/CalendarsSection.h"

#include "app/panel/CanvasMenu.h"
#include "app/panel/ClosureMenuItem.h"
#include "app/panel/MenuAtPointer.h"
#include "grid/GridItem.h"
#include "model/EditStateSection.h"
#include "model/ModelHosts.h"
#include "model/PickedRangesSection.h"
#include "model/PollsSection.h"

#include <QAction>

namespace {

// The minute defaults to zero; with hour 0 this gives the midnights that bound an all-day event.
QDateTime canvasMenuAt(int day, int hour, int minute = 0)
{
    return ModelEnvironment::local(2026, 12, day, hour, minute);
}

// Flattens a menu into text so that one comparison covers order, separators and keys. An action
// with a key reads like "Duplicate ^d", one without a key is its bare title, a separator is "--"
// and a section starts with "# ".
QStringList titles(const QList<MenuEntry>& entries)
{
    QStringList out;
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::Action:
            out.append(entry.title + (entry.key.isEmpty() ? QString() : u" ^"_s + entry.key));
            break;
        case MenuEntry::Kind::Separator:
            out.append(u"--"_s);
            break;
        case MenuEntry::Kind::Section:
            out.append(u"# "_s + entry.title);
            break;
        }
    }
    return out;
}

// A hit on a timed event. The item carries the event itself as its source, so the tests need no
// grid to produce one.
CanvasHit itemHit(const CalendarEvent& event)
{
    GridItem item;
    item.key = event.key();
    item.source.value = GridItem::Source::Event { event };
    return CanvasHit { CanvasHit::Item { item, std::nullopt } };
}

// All-day events arrive as a different kind of hit, and their menu differs: no duplicate, no poll,
// and a copy item without a key.
CanvasHit allDayHit(const CalendarEvent& event)
{
    AllDayItem item;
    item.key = event.key();
    item.event = event;
    return CanvasHit { CanvasHit::AllDay { item } };
}

Selection selected(const CalendarEvent& event)
{
    return Selection { event.key(), Selection::Event { event }, QRectF() };
}

// The result points into the list that was passed in, or is null if no title matches. Keep the
// list in a variable when the entry is to be used; a temporary list will do only for a null check
// within the same expression.
const MenuEntry* find(const QList<MenuEntry>& entries, const QString& title)
{
    for (const MenuEntry& entry : entries)
        if (entry.title == title)
            return &entry;
    return nullptr;
}

} // namespace

// Most tests describe a hit, ask CanvasMenu for the entries and compare titles or run an entry.
// Working on the list avoids opening a menu; only a few tests build the real one. Each test gets a
// fresh model.
class TestCanvasMenu : public ModelSuite {
    Q_OBJECT

protected:
    void setUpTest() override
    {
        m_model = std::make_unique<CalendarModel>();
        // "mine" can be written to and "shared" only read, which is what separates the full menus
        // from the short ones.
        m_model->calendars().setCalendarInfos(
            { calendarOf(u"mine"_s, u"owner"_s, true), calendarOf(u"shared"_s, u"reader"_s) });
        // Days in a hit are counted from this anchor, so day 2 is the 16th, where most of the
        // events are placed.
        m_model->setAnchor(canvasMenuAt(14, 0));
        m_copied.clear();
        // Copied text lands in m_copied, so the tests can read what an entry copied.
        Pasteboard::install([this](const QString& text) { m_copied.append(text); });
    }

    // Held by pointer so that builtMenu() can destroy the model in the middle of a test.
    std::unique_ptr<CalendarModel> m_model;
    QStringList m_copied;

private Q_SLOTS:
    void cleanup()
    {
        // The model goes before the environment it was made in. Resetting again after builtMenu()
        // does nothing.
        m_model.reset();
        // The installed function captures this test object, so it is taken out again after each
        // test.
        Pasteboard::install(nullptr);
        m_env.tearDown();
    }

    void nothingToOffer()
    {
        QVERIFY(!CanvasMenu::menu(*m_model, CanvasHit::none()));
        QVERIFY(!CanvasMenu::menu(*m_model, CanvasHit { CanvasHit::Header { 2 } }));
        // A separator and a section give the user nothing to choose, so no menu is built from
        // them.
        QVERIFY(!CanvasMenu::build({ MenuEntry::separator(), MenuEntry::section(u"x"_s) }));
    }

    // Half an hour before the click, to the nearest quarter hour, from 00:00 to 23:00.
    void emptyTimeStart_data()
    {
        QTest::addColumn<double>("minute");
        QTest::addColumn<QTime>("start");
        // 620 less 30 is 590 minutes, and the nearest quarter hour is 585, which is 9:45.
        QTest::newRow("10:20") << 620.0 << QTime(9, 45);
        // 10 less 30 is below zero, so the start is held at midnight and does not slip into the
        // day before.
        QTest::newRow("00:10") << 10.0 << QTime(0, 0);
        // 1430 less 30 is 1400, which rounds to 1395 or 23:15; the upper limit brings it back to
        // 23:00.
        QTest::newRow("23:50") << 1430.0 << QTime(23, 0);
    }
    void emptyTimeStart()
    {
        QFETCH(double, minute);
        QFETCH(QTime, start);
        const QDateTime got = CanvasMenu::emptyStart(*m_model, 2, minute);
        QCOMPARE(got.toLocalTime().date(), QDate(2026, 12, 16));
        QCOMPARE(got.toLocalTime().time(), start);
    }

    void emptyTimeOffersTheTimeChoices()
    {
        const QList<MenuEntry> entries = CanvasMenu::entries(*m_model, CanvasHit::emptyAt(2, 620));
        QVERIFY(!entries.isEmpty());
        // While a poll is edited, empty time has no menu.
        m_model->editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"q1"_s });
        QVERIFY(CanvasMenu::entries(*m_model, CanvasHit::emptyAt(2, 620)).isEmpty());
    }

    void readOnlyAllDayOnlyCopies()
    {
        CalendarEvent holiday = eventOf(u"Holiday"_s, u"shared"_s, canvasMenuAt(16, 0), canvasMenuAt(17, 0));
        holiday.allDay = true;
        const QList<MenuEntry> entries = CanvasMenu::entries(*m_model, allDayHit(holiday));
        QCOMPARE(titles(entries), QStringList { u"Copy"_s });
        // Running the entry copies the bare title for an all-day event, where a timed one also
        // gets further lines, and reports it in a toast.
        entries.first().run();
        QCOMPARE(m_copied, QStringList { u"Holiday"_s });
        QCOMPARE(m_model->toast().value_or(QString()), u"Copied"_s);

        // Only the calendar changes, so the added items come from the right to write and nothing
        // else.
        holiday.calendarId = u"mine"_s;
        QCOMPARE(titles(CanvasMenu::entries(*m_model, allDayHit(holiday))),
            (QStringList { u"Copy"_s, u"Rename…"_s, u"--"_s, u"Delete"_s }));
    }

    // An event of a writable calendar can be renamed from its menu; one of an
    // availability calendar takes its title from its structure and cannot.
    void renameItem()
    {
        m_model->calendars().setCalendarInfos(
            { calendarOf(u"mine"_s, u"owner"_s, true), calendarOf(u"auto"_s, u"owner"_s) });
        m_model->calendars().setGoogle(googleWith(u"auto"_s));
        const CalendarEvent event = eventOf(u"Review"_s, u"mine"_s, canvasMenuAt(16, 11), canvasMenuAt(16, 12));
        QVERIFY(find(CanvasMenu::entries(*m_model, itemHit(event)), u"Rename…"_s));
        const CalendarEvent slot = eventOf(u"Open"_s, u"auto"_s, canvasMenuAt(16, 13), canvasMenuAt(16, 14));
        // Shows that the calendar can be written to, so the missing rename below is due to its
        // being an availability calendar and not to a lack of rights.
        QVERIFY(m_model->calendars().writable(u"auto"_s));
        QVERIFY(!find(CanvasMenu::entries(*m_model, itemHit(slot)), u"Rename…"_s));
    }

    void timedEventItems()
    {
        const CalendarEvent event = eventOf(u"Review"_s, u"mine"_s, canvasMenuAt(16, 11), canvasMenuAt(16, 12));
        const QStringList expected { u"Duplicate ^d"_s, u"Copy ^c"_s, u"Rename…"_s, u"--"_s,
            u"Create Poll from Event"_s, u"--"_s, u"Delete"_s };
        QCOMPARE(titles(CanvasMenu::entries(*m_model, itemHit(event))), expected);

        // Read-only: no duplicate, no delete; the copy puts text on the
        // clipboard but leaves the event clipboard alone.
        const CalendarEvent shared = eventOf(u"Talk"_s, u"shared"_s, canvasMenuAt(16, 13), canvasMenuAt(16, 14));
        // Creating a poll only reads the event, so it stays on offer in a calendar that cannot be
        // written to.
        const QList<MenuEntry> entries = CanvasMenu::entries(*m_model, itemHit(shared));
        QCOMPARE(titles(entries), (QStringList { u"Copy ^c"_s, u"--"_s, u"Create Poll from Event"_s }));
        // Copy comes first here because there is no duplicate item before it.
        entries.first().run();
        QCOMPARE(m_copied.size(), 1);
        // The title stands alone on the first line; the comparison below then checks the whole
        // text.
        QVERIFY(m_copied.first().startsWith(u"Talk\n"_s));
        QCOMPARE(m_copied.first(), CanvasMenu::eventText(shared));
    }

    // With three selected, the delete item names them all and deletes the
    // selection; an unselected event deletes alone.
    void deleteNamesTheSelection()
    {
        const CalendarEvent a = eventOf(u"A"_s, u"mine"_s, canvasMenuAt(16, 9), canvasMenuAt(16, 10));
        const CalendarEvent b = eventOf(u"B"_s, u"mine"_s, canvasMenuAt(16, 11), canvasMenuAt(16, 12));
        const CalendarEvent c = eventOf(u"C"_s, u"mine"_s, canvasMenuAt(16, 13), canvasMenuAt(16, 14));
        const CalendarEvent d = eventOf(u"D"_s, u"mine"_s, canvasMenuAt(16, 15), canvasMenuAt(16, 16));
        m_model->setEvents({ a, b, c, d });
        // Two events are picked and the third is the selection proper. selectedRefs() joins them,
        // which is where the 3 in the titles comes from.
        m_model->pickedRanges().setPicked({ selected(a), selected(b) });
        m_model->editState().setSelection(selected(c));
        QCOMPARE(m_model->editState().selectedRefs().size(), 3);
        // The click falls on b, one of the picked events and not the main selection, and still
        // speaks for all three.
        const QList<MenuEntry> onSelected = CanvasMenu::entries(*m_model, itemHit(b));
        QVERIFY(find(onSelected, u"Delete 3 Events"_s));
        QVERIFY(find(onSelected, u"Create Poll from 3 Events"_s));
        // d is outside the selection, so its titles name no number although three others are
        // selected.
        const QList<MenuEntry> onOther = CanvasMenu::entries(*m_model, itemHit(d));
        QVERIFY(find(onOther, u"Delete"_s));
        QVERIFY(find(onOther, u"Create Poll from Event"_s));
    }

    // A hold whose poll is not known has no menu.
    void unknownHoldHasNoMenu()
    {
        CalendarEvent hold = eventOf(u"Held"_s, u"mine"_s, canvasMenuAt(16, 9), canvasMenuAt(16, 10));
        hold.hold = true;
        // No polls were set in the model, so the hold has none to belong to.
        QVERIFY(CanvasMenu::entries(*m_model, itemHit(hold)).isEmpty());
    }

    // A poll time: only while an open poll is edited; the right-clicked time
    // becomes the selected one.
    void pollTimes()
    {
        GridItem item;
        // The item stands for a poll time and not an event: its source is a mark with the option's
        // id, and the key is that id after "opt:".
        item.key = u"opt:o2"_s;
        item.source.value = GridItem::Source::Mark { u"o2"_s };
        const CanvasHit hit { CanvasHit::Item { item, std::nullopt } };
        // No poll is being edited yet, so the hit offers nothing.
        QVERIFY(CanvasMenu::entries(*m_model, hit).isEmpty());

        Poll poll;
        poll.id = u"q1"_s;
        poll.status = u"open"_s;
        poll.bookingType.id = u"s1"_s;
        // The three options share one time on purpose or not at all to the menu: they are told
        // apart by id alone.
        for (const QString& id : { u"o1"_s, u"o2"_s, u"o3"_s }) {
            Poll::Option option;
            option.optionId = id;
            option.start = canvasMenuAt(20, 9);
            option.end = canvasMenuAt(20, 10);
            poll.options.append(option);
        }
        m_model->polls().setPolls({ poll });
        // The ids must match the poll above: "q1" is its own and "s1" that of its booking type.
        m_model->editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"q1"_s });
        m_model->editState().setSelectedOptions({ u"o1"_s });
        // Asking for the entries also changes the model: the selection moves from o1 to the
        // clicked o2. Call it only for a real right-click.
        const QList<MenuEntry> entries = CanvasMenu::entries(*m_model, hit);
        QCOMPARE(m_model->editState().selectedOptions(), QSet<QString> { u"o2"_s });
        QVERIFY(find(entries, u"Pick Winner"_s));
        // Inverting {o2} among the three options leaves {o1, o3}. The entries were fetched before
        // this, so each works on the selection as it is when run.
        find(entries, u"Invert Selection"_s)->run();
        QCOMPARE(m_model->editState().selectedOptions(), (QSet<QString> { u"o1"_s, u"o3"_s }));
        find(entries, u"Select All"_s)->run();
        QCOMPARE(m_model->editState().selectedOptions().size(), 3);

        // A closed poll offers nothing.
        poll.status = u"booked"_s;
        // The edit state still names this poll; its new status alone empties the menu.
        m_model->polls().setPolls({ poll });
        QVERIFY(CanvasMenu::entries(*m_model, hit).isEmpty());
    }

    void adminPagesOnlyOverSafeAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("offered");
        QTest::newRow("https") << u"https://polls.example.com/admin/q1"_s << true;
        // Plain http is accepted for the local machine only, by number or by name; the same scheme
        // with another host is refused below.
        QTest::newRow("http loopback") << u"http://127.0.0.1:8080/admin"_s << true;
        QTest::newRow("http localhost") << u"http://localhost/admin"_s << true;
        QTest::newRow("http elsewhere") << u"http://polls.example.com/admin"_s << false;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("script") << u"javascript:alert(1)"_s << false;
        QTest::newRow("not an address") << u"::"_s << false;
    }
    void adminPagesOnlyOverSafeAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, offered);
        QCOMPARE(CanvasMenu::adminPage(address).has_value(), offered);
    }

    // Items that run a function: each runs its own, one never given one does nothing.
    void functionItems()
    {
        int runs = 0;
        const std::function<void()> count = [&runs] { ++runs; };
        MenuAtPointer::Item first(u"One"_s);
        MenuAtPointer::Item second(u"Two"_s);
        // Never given a function, so triggering it must neither crash nor add to the count.
        MenuAtPointer::Item idle(u"Idle"_s);
        first.setRun(count);
        second.setRun(count);
        first.trigger();
        second.trigger();
        idle.trigger();
        QCOMPARE(runs, 2);
        // This kind takes its function when constructed, where the items above get theirs through
        // setRun().
        ClosureMenuItem closure(u"Three"_s, count);
        closure.trigger();
        QCOMPARE(runs, 3);
        QVERIFY(closure.isEnabled());
    }

    // The built menu: Ctrl keys, and actions that outlive the model do nothing.
    void builtMenu()
    {
        const CalendarEvent event = eventOf(u"Review"_s, u"mine"_s, canvasMenuAt(16, 11), canvasMenuAt(16, 12));
        auto menu = CanvasMenu::menu(*m_model, itemHit(event));
        QVERIFY(menu);
        // The action belongs to the menu, so the pointer stays good while `menu` lives, also after
        // the model is gone.
        QAction* duplicate = menu->actions().first();
        QCOMPARE(duplicate->text(), u"Duplicate"_s);
        // The entry's key is the bare letter "d"; the Ctrl is added when the menu is built.
        QCOMPARE(duplicate->shortcut(), QKeySequence(u"Ctrl+D"_s));
        m_model.reset();
        // Passes if nothing happens: the action must notice that its model no longer exists before
        // using it.
        duplicate->trigger();
    }
};

TOLVA_TEST_MAIN(TestCanvasMenu)
#include "tst_CanvasMenu.moc"
