// The sidebar's views over a model: rows kept by id, picks, menus, rename, drags, the fold and the mini month.
#include "ModelDataSupport.h"
#include "TestMain.h"
#include "model/calendars/CalendarsSection.h"
#include "model/calendars/MonthViewSection.h"
#include "model/grid/EditStateSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/structures/StructuresSection.h"

#include "app/sidebar/BookingsRow.h"
#include "app/sidebar/CalendarList.h"
#include "app/sidebar/CalendarMenu.h"
#include "app/sidebar/CalendarRow.h"
#include "app/sidebar/MiniMonth.h"
#include "app/sidebar/RenameField.h"
#include "app/sidebar/StructureRow.h"
#include "model/preferences/PreferencesSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "net/ServerReach.h"
#include "ui/controls/ControlAccessibility.h"
#include "ui/list/Branched.h"
#include "ui/list/ListHeadings.h"
#include "ui/style/Animator.h"
#include "ui/style/ColorScheme.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>

class SidebarViewsTest : public ModelSuite {
    Q_OBJECT

protected:
    void setUpTest() override { Animator::setAnimationsEnabled(false); }

    /// Two writable calendars, a read-only one, a hidden one, a held one and
    /// the two availability calendars with one structure each.
    static void fill(CalendarModel& model)
    {
        model.calendars().setCalendarInfos({ calendarOf(u"work"_s, u"owner"_s, true), calendarOf(u"home"_s, u"owner"_s),
            calendarOf(u"ro"_s, u"reader"_s), calendarOf(u"gone"_s, u"owner"_s), calendarOf(u"hold:x"_s, u"owner"_s),
            calendarOf(u"auto"_s, u"owner"_s), calendarOf(u"manual"_s, u"owner"_s) });
        model.calendars().setGoogle(googleWith(u"auto"_s, u"manual"_s));
        Overview overview;
        overview.sites = { structureOf(u"a1"_s, u"Office"_s), structureOf(u"a2"_s, u"Calls"_s),
            structureOf(u"m1"_s, u"Mornings"_s, u"manual"_s) };
        model.setOverview(overview);
        model.structures().setOrder({ u"a1"_s, u"a2"_s, u"m1"_s });
        model.preferences().setCalendarOrder(
            { u"work"_s, u"gone"_s, u"home"_s, u"hold:x"_s, u"ro"_s, u"auto"_s, u"manual"_s });
        model.preferences().setSidebarHidden({ u"gone"_s });
    }

private Q_SLOTS:
    // Grouping reaches the rows: ordinary rows, one block per availability calendar, the fold.
    void sections()
    {
        CalendarModel model;
        fill(model);
        CalendarList list(model);
        list.resize(260, 800);
        QVERIFY(list.row(u"work"_s) && list.row(u"home"_s) && list.row(u"ro"_s));
        QVERIFY(!list.row(u"gone"_s) && !list.row(u"hold:x"_s) && !list.row(u"auto"_s));
        QCOMPARE(list.subheading(u"auto"_s)->text(), u"Divided"_s);
        QCOMPARE(list.subheading(u"manual"_s)->text(), u"Whole"_s);
        QVERIFY(list.structureRow(u"a1"_s) && list.structureRow(u"m1"_s));
        QVERIFY(!list.row(u"ro"_s)->selectable());
        QVERIFY(list.row(u"work"_s)->selected());
        QVERIFY(!list.foldHeader()->isHidden());
        QVERIFY(!list.hiddenRow(u"gone"_s));
        model.preferences().setHiddenFolded(false);
        ModelEnvironment::settle();
        QVERIFY(list.hiddenRow(u"gone"_s));
        QCOMPARE(list.blocks(), (QList<ReorderItem> { { u"auto"_s, 23 + 68 + 7 }, { u"manual"_s, 23 + 34 + 7 } }));
    }

    // A model change updates the same row objects in place.
    void rowsKeptById()
    {
        CalendarModel model;
        fill(model);
        CalendarList list(model);
        CalendarRow* work = list.row(u"work"_s);
        model.preferences().setHiddenCalendars({ u"work"_s });
        ModelEnvironment::settle();
        QCOMPARE(list.row(u"work"_s), work);
        QCOMPARE(work->on(), std::optional(false));
    }

    // Ticks and picks reach the calendar rows, the fold's rows and the block
    // headings in place, each change on its own.
    void picksUpdateInPlace()
    {
        CalendarModel model;
        fill(model);
        model.preferences().setHiddenFolded(false);
        CalendarList list(model);
        ModelEnvironment::settle();
        QVERIFY(list.hiddenRow(u"gone"_s));
        QCOMPARE(list.hiddenRow(u"gone"_s)->on(), std::optional(true));
        model.calendars().toggleCalendar(u"gone"_s);
        ModelEnvironment::settle();
        QCOMPARE(list.hiddenRow(u"gone"_s)->on(), std::optional(false));
        model.calendars().toggleCalendar(u"home"_s);
        ModelEnvironment::settle();
        QCOMPARE(list.row(u"home"_s)->on(), std::optional(false));
        QCOMPARE(list.row(u"work"_s)->on(), std::optional(true));

        model.calendars().setActiveCalendar(u"home"_s);
        ModelEnvironment::settle();
        QVERIFY(list.row(u"home"_s)->selected());
        QVERIFY(!list.row(u"work"_s)->selected());
        QVERIFY(list.row(u"home"_s)->selectable());
        QVERIFY(!list.row(u"ro"_s)->selectable());

        model.overlay().setShownStructures(QSet<QString> { u"a1"_s, u"a2"_s });
        ModelEnvironment::settle();
        QVERIFY(!list.subheading(u"auto"_s)->selected());
        model.calendars().setActiveCalendar(u"auto"_s);
        ModelEnvironment::settle();
        QVERIFY(list.subheading(u"auto"_s)->selected());
        QVERIFY(!list.row(u"home"_s)->selected());
        model.calendars().setActiveCalendar(u"work"_s);
        ModelEnvironment::settle();
        QVERIFY(!list.subheading(u"auto"_s)->selected());
        QVERIFY(list.row(u"work"_s)->selected());
    }

    // An availability row and its branch are drawn as the model now has them:
    // hiding one empties its box and dims its branch, showing it again puts both back.
    void structureLooksFollowTheModel()
    {
        CalendarModel model;
        fill(model);
        CalendarList list(model);
        list.resize(260, list.sizeHint().height());
        const auto picture = [&] {
            QImage image(list.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            list.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        // The rows' boxes and names, right of where the branches end.
        const auto content
            = [&](const QString& id) { return list.structureRow(id)->geometry().adjusted(2, 0, 0, 0) & list.rect(); };
        const QRect row = content(u"a1"_s);
        const QRect other = content(u"a2"_s);
        const auto differ = [](const QImage& a, const QImage& b, const QRect& area) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y))
                        return true;
            return false;
        };
        const QImage shown = picture();
        model.preferences().setHiddenStructures({ u"a1"_s });
        ModelEnvironment::settle();
        const QImage hidden = picture();
        QVERIFY(differ(shown, hidden, row));
        QVERIFY(differ(shown, hidden, QRect(0, row.top(), Branched::indent, row.height())));
        QVERIFY(!differ(shown, hidden, other));
        model.preferences().setHiddenStructures({});
        ModelEnvironment::settle();
        QVERIFY(!differ(shown, picture(), list.rect()));
    }

    // A row's name is written in its scheme's ink: light on the dark ground, dark on the light one.
    void nameInkFollowsTheScheme_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << true;
        QTest::newRow("light") << false;
    }
    void nameInkFollowsTheScheme()
    {
        QFETCH(bool, dark);
        CalendarModel model;
        fill(model);
        CalendarList list(model);
        ColorScheme::setDark(&list, dark);
        list.resize(260, list.sizeHint().height());
        CalendarRow* home = list.row(u"home"_s);
        QVERIFY(home);
        home->resize(240, 34);
        QImage picture(home->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(dark ? Qt::black : Qt::white);
        home->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        // The name's strongest pixel stands out from the ground.
        int best = dark ? 0 : 255;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = int(home->nameStart()); x < picture.width(); ++x) {
                const int v = qGray(picture.pixel(x, y));
                best = dark ? std::max(best, v) : std::min(best, v);
            }
        QVERIFY2(dark ? best > 160 : best < 128, qPrintable(u"strongest ink %1"_s.arg(best)));
    }

    // Select steps: a pick, then a click on the picked calendar goes back and clears the shown structures.
    void selectSteps()
    {
        CalendarModel model;
        fill(model);
        CalendarList list(model);
        model.overlay().setShownStructures(QSet<QString> { u"a1"_s });
        list.selectCalendar(u"home"_s);
        QCOMPARE(model.calendars().activeCalendar(), std::optional(u"home"_s));
        QCOMPARE(model.editState().activeStructure(), std::nullopt);
        QCOMPARE(model.overlay().shownStructures(), std::nullopt);
    }

    // The subheading picks its block's structures; a second click releases them.
    void blockSelect()
    {
        CalendarModel model;
        fill(model);
        CalendarList list(model);
        list.selectBlock(u"auto"_s, false);
        QCOMPARE(model.calendars().activeCalendar(), std::optional(u"auto"_s));
        QCOMPARE(model.overlay().shownStructures(), std::optional(QSet<QString> { u"a1"_s, u"a2"_s }));
        QCOMPARE(model.editState().activeStructure(), std::optional(u"a1"_s));
        list.selectBlock(u"auto"_s, false);
        QCOMPARE(model.overlay().shownStructures(), std::nullopt);
    }

    // Reordering calendar rows keeps the places of calendars the list does not show.
    void reorderKeepsHiddenPlaces()
    {
        CalendarModel model;
        fill(model);
        CalendarList list(model);
        list.resize(260, 800);
        ListMover* mover = list.mover(list.row(u"home"_s));
        QVERIFY(mover);
        mover->moved(-40);
        QVERIFY(mover->lifted());
        mover->ended();
        QCOMPARE(model.preferences().calendarOrder(),
            (QStringList { u"home"_s, u"gone"_s, u"work"_s, u"hold:x"_s, u"ro"_s, u"auto"_s, u"manual"_s }));
    }

    // Dragging a block's heading reorders the availability calendars inside the full order.
    void reorderBlocks()
    {
        CalendarModel model;
        fill(model);
        CalendarList list(model);
        list.resize(260, 800);
        ListMover* mover = list.mover(list.subheading(u"manual"_s));
        mover->moved(-80);
        QCOMPARE(mover->offset(), 0.0); // a handle never moves by itself
        mover->ended();
        QCOMPARE(model.preferences().calendarOrder(),
            (QStringList { u"work"_s, u"gone"_s, u"home"_s, u"hold:x"_s, u"ro"_s, u"manual"_s, u"auto"_s }));
    }

    // A structure dropped into the other block changes mode and order in one call.
    void dropIntoOtherBlock()
    {
        CalendarModel model;
        // Signed out, the call would change nothing; this server answers no one.
        model.setConnection(Connection { QUrl(u"http://127.0.0.1:9"_s), u"k"_s });
        fill(model);
        CalendarList list(model);
        list.resize(260, 800);
        ListMover* mover = list.mover(list.structureRow(u"a1"_s));
        // a1's middle is 17 in its group; its block is 98 high: +100 lands below m1's middle.
        mover->moved(100);
        mover->ended();
        QCOMPARE(model.structures().structure(u"a1"_s)->mode, std::optional(u"manual"_s));
        QCOMPARE(model.structures().order(), (QStringList { u"a2"_s, u"m1"_s, u"a1"_s }));
        // The refused request marks the server unreachable; later tests start reachable.
        QTRY_VERIFY(model.error());
        ServerReach::shared().answered();
    }

    // The colour menu: 24 named colours carrying their hex; no rename offered starts with "Colour".
    void calendarMenu()
    {
        CalendarModel model;
        fill(model);
        QMenu menu;
        CalendarMenu::fill(&menu, model, CalendarEntry { u"work"_s, u"Work"_s, RGB(0, 0, 0), false }, false, {});
        const QList<QAction*> actions = menu.actions();
        QCOMPARE(actions.first()->text(), u"Colour"_s);
        QCOMPARE(actions.last()->text(), u"Hide from Sidebar"_s);
        QMenu* colours = actions.first()->menu();
        const QList<QAction*> swatches = colours->actions(); // one list: begin and end must be of the same copy
        QCOMPARE(swatches.size(), 24);
        const auto cobalt
            = std::find_if(swatches.begin(), swatches.end(), [](QAction* a) { return a->text() == u"Cobalt"_s; });
        QVERIFY(cobalt != swatches.end());
        QCOMPARE((*cobalt)->data().toString(), u"#4285f4"_s);
        QMenu renamable;
        CalendarMenu::fill(&renamable, model, CalendarEntry { u"gone"_s, u"Gone"_s, RGB(0, 0, 0), false }, true, [] {});
        QCOMPARE(renamable.actions().first()->text(), u"Rename…"_s);
        QCOMPARE(renamable.actions().last()->text(), u"Show in Sidebar"_s);
        // A swatch of a text that is no colour still draws (the grey circle).
        QVERIFY(!CalendarMenu::swatch(u"nope"_s).isNull());
        // Hiding goes to the model.
        renamable.actions().last()->trigger();
        QVERIFY(!model.preferences().sidebarHidden().contains(u"gone"_s));
    }

    // The rename field reports once: Return then the focus loss, or Escape then the focus loss.
    void renameOnce()
    {
        QWidget window;
        window.resize(300, 100);
        QList<bool> finished;
        auto* field = new RenameField(
            u"Work"_s, 14, [&](bool commit) { finished.append(commit); }, {}, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(field->hasFocus());
        field->setText(u"Office"_s);
        QTest::keyClick(field, Qt::Key_Return);
        field->clearFocus();
        QCOMPARE(finished, QList<bool> { true });
        auto* other = new RenameField(
            u"Home"_s, 14, [&](bool commit) { finished.append(commit); }, {}, &window);
        other->show();
        QTRY_VERIFY(other->hasFocus());
        QTest::keyClick(other, Qt::Key_Escape);
        other->clearFocus();
        QCOMPARE(finished, (QList<bool> { true, false }));
    }

    // The list's rename: blank or unchanged names send nothing and close the field.
    void listRename()
    {
        CalendarModel model;
        fill(model);
        CalendarList list(model);
        const CalendarEntry work = model.calendars().calendarEntries().first();
        list.startRename(work);
        QCOMPARE(list.renaming(), std::optional(u"work"_s));
        list.finishRename(true);
        QCOMPARE(list.renaming(), std::nullopt);
    }

    // Each check row reads as a check box named as drawn and ticked as the
    // model has it; a reader's toggle ticks or clears it as a click on its box
    // does, and its press is the row's click (which only a calendar's toggles).
    void checkRowsReadAsCheckBoxes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("pressToggles");
        QTest::newRow("calendar") << u"calendar"_s << u"work"_s << true << true;
        QTest::newRow("availability") << u"structure"_s << u"Office"_s << true << false;
        QTest::newRow("bookings") << u"bookings"_s << u"Room"_s << false << false;
    }
    void checkRowsReadAsCheckBoxes()
    {
        QFETCH(QString, kind);
        QFETCH(bool, ticked);
        QFETCH(bool, pressToggles);
        controlaccessibility::ensureInstalled();
        CalendarModel model;
        fill(model);
        CalendarList list(model);
        list.resize(260, 800);
        list.show();
        Resource room;
        room.id = u"r1"_s;
        room.workspaceId = u"w1"_s;
        room.name = u"Room"_s;
        BookingsRow bookings(model, room, 34, 14);
        bookings.resize(240, 34);
        QWidget* row = kind == u"calendar" ? static_cast<QWidget*>(list.row(u"work"_s))
            : kind == u"structure"         ? static_cast<QWidget*>(list.structureRow(u"a1"_s))
                                           : static_cast<QWidget*>(&bookings);
        QVERIFY(row);
        const auto settle = [&] {
            ModelEnvironment::settle();
            bookings.refresh();
        };
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(row);
        QVERIFY(reader && reader->actionInterface());
        QCOMPARE(reader->role(), QAccessible::CheckBox);
        QTEST(reader->text(QAccessible::Name), "name");
        QVERIFY(reader->state().checkable);
        QCOMPARE(bool(reader->state().checked), ticked);
        QVERIFY(reader->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));

        reader->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        settle();
        QCOMPARE(bool(reader->state().checked), !ticked);
        reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        settle();
        QCOMPARE(bool(reader->state().checked), pressToggles ? ticked : !ticked);
        // The bookings row's press picks its layer: selected, as its tint shows.
        if (kind == u"bookings")
            QVERIFY(reader->state().selected);
    }

    // The mini month follows the calendar again as soon as the calendar moves; a day click moves it.
    void miniMonthFollows()
    {
        CalendarModel model;
        model.setAnchor(ModelEnvironment::local(2026, 12, 14));
        ModelEnvironment::settle();
        MiniMonth month(model, 28, 13, {}, true);
        month.resize(240, month.sizeHint().height());
        QCOMPARE(month.sizeHint().height(), 22 + 6 * 28 + 25);
        model.monthView().shiftMiniMonth(1);
        ModelEnvironment::settle();
        QVERIFY(model.monthView().miniMonth());
        QCOMPARE(month.cells().first().day, QDate(2026, 12, 28));
        model.setAnchor(ModelEnvironment::local(2026, 12, 21));
        ModelEnvironment::settle();
        QVERIFY(!model.monthView().miniMonth());
        // Today is the application clock's day, 16 December here.
        QStringList today;
        for (const MiniMonthGrid::Cell& cell : month.cells())
            if (cell.today)
                today.append(cell.day.toString(Qt::ISODate));
        QCOMPARE(today, QStringList { u"2026-12-16"_s });
        int picked = 0;
        MiniMonth plain(
            model, 28, 13, [&] { ++picked; }, false);
        QCOMPARE(plain.sizeHint().height(), 190);
        plain.pick(10);
        QCOMPARE(picked, 1);
    }

    // The back button, shown while the mini month is browsed, has its hover
    // tip; leaving it or clicking it takes the tip away. The up and down
    // buttons have none.
    void miniMonthBackTip()
    {
        CalendarModel model;
        model.setAnchor(ModelEnvironment::local(2026, 12, 14));
        ModelEnvironment::settle();
        QWidget window;
        auto* month = new MiniMonth(model, 28, 13, {}, true, &window);
        month->resize(240, month->sizeHint().height());
        window.resize(240, month->height());
        window.show();
        const auto move = [month](const QPointF& at) {
            QMouseEvent event(QEvent::MouseMove, at, month->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
            QCoreApplication::sendEvent(month, &event);
        };
        const QString text = u"Back to the calendar's month"_s;
        // Not browsed: no back button, no tip where it would be.
        move(month->backButton().center());
        QCOMPARE(model.tip(), std::nullopt);
        model.monthView().shiftMiniMonth(1);
        ModelEnvironment::settle();
        move(month->backButton().center());
        QVERIFY(model.tip());
        QCOMPARE(model.tip()->text, text);
        QCOMPARE(model.tip()->rect, month->backButton());
        QCOMPARE(month->accessibleItemName(int(month->cells().size())), u"Next month"_s);
        QCOMPARE(month->accessibleItemName(int(month->cells().size()) + 2), text);
        move(month->upButton().center());
        QCOMPARE(model.tip(), std::nullopt);
        move(month->backButton().center());
        QVERIFY(model.tip());
        QTest::mouseClick(month, Qt::LeftButton, {}, month->backButton().center().toPoint());
        QVERIFY(!model.monthView().miniMonth());
        QCOMPARE(model.tip(), std::nullopt);
    }
};

TOLVA_TEST_MAIN(SidebarViewsTest)
#include "tst_SidebarViews.moc"
