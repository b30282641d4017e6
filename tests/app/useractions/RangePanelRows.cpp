// The range panel through the window: picking time ranges on the grid shows
// its choices; typing over the range, the arrow keys and Return act on it;
// the page chooser, the copy rows and the private link work against the demo
// server; a right click in the range opens the menu for that time.
#include "UserActionsScene.h"
#include "model/overlay/PeeksSection.h"
#include "model/structures/StructuresSection.h"

#include "app/panel/EditPanel.h"
#include "app/range/RangeCard.h"
#include "app/range/RangeChoices.h"
#include "app/range/RangePanel.h"
#include "app/range/SlotsDropdown.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/overlay/PeekPreview.h"
#include "model/polls/PollsSection.h"
#include "model/range/RangeMessage.h"
#include "model/range/RangePanelSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include <QPainter>
#include <QPointer>

#include <functional>

namespace useractions {

namespace rangepanel {

    /// Drags over free time of the demo Tuesday (or `days` after it), from `from` to `to` minutes.
    void pickRange(Scene& s, double from, double to, Qt::KeyboardModifiers modifiers = {}, int days = 0)
    {
        const QDate day = s.tuesday.addDays(days);
        QVERIFY(s.wheelToMinute(from));
        const QPointF start = s.at(day, from + 1);
        const QPointF end = s.at(day, to - 1);
        QTest::mousePress(s.window().windowHandle(), Qt::LeftButton, modifiers, s.inWindow(start));
        for (double y = start.y() + 3; y < end.y(); y += 3)
            QTest::mouseMove(s.window().windowHandle(), s.inWindow(QPointF(start.x(), y)), 2);
        QTest::mouseRelease(s.window().windowHandle(), Qt::LeftButton, modifiers, s.inWindow(end));
    }

    /// The range panel on screen, once it shows.
    RangePanel* shown(Scene&)
    {
        InspectorPanel* panel = Inspector::shared().panel();
        RangePanel* range = panel && panel->isVisible() ? panel->findChild<RangePanel*>() : nullptr;
        return range && range->isVisible() ? range : nullptr;
    }

    template <typename T> T* child(Scene& s, const QString& name)
    {
        RangePanel* panel = shown(s);
        T* found = panel ? panel->findChild<T*>(name) : nullptr;
        return found && found->isVisible() ? found : nullptr;
    }

    void clickWidget(QWidget* widget)
    {
        QTest::mouseMove(widget, widget->rect().center());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    /// Hovers the widget `find` gives, then clicks the one it gives after the
    /// hover: lighting a row may lay the panel out anew.
    void clickFound(const std::function<QWidget*()>& find)
    {
        QPointer<QWidget> widget = find();
        QVERIFY(widget);
        QTest::mouseMove(widget, widget->rect().center());
        QTest::qWait(50);
        QTRY_VERIFY((widget = find()));
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    /// Waits for the panel's row line `name` to be on, then clicks it.
    void clickRowLine(Scene& s, const QString& name)
    {
        QTRY_VERIFY_WITH_TIMEOUT(child<RowLine>(s, name) && child<RowLine>(s, name)->row().enabled, 3'000);
        clickFound([&s, &name] { return child<RowLine>(s, name); });
    }

    /// Puts the frame clock and the motion setting back as the desktop has
    /// them when it goes: always (`always`), or only once the row failed.
    struct SteppedFrames {
        bool always = true;
        ~SteppedFrames()
        {
            if (!always && !QTest::currentTestFailed())
                return;
            FrameClock::shared().setManual(false);
            Motion::setReducedOverride(std::nullopt);
        }
    };

    /// The demo's consultation page, half-hour slots: the pick of the slot rows.
    RangeSlotsPick consultPick()
    {
        return RangeSlotsPick { u"consult"_s, u"consult-page"_s, Length::ofMinutes(30) };
    }

    /// What the rows copied, while `Copying` is in hand.
    QStringList& copied()
    {
        static QStringList texts;
        return texts;
    }

    /// Keeps what is copied in `copied()` until it goes, then lets the
    /// clipboard be again.
    struct Copying {
        Copying()
        {
            copied().clear();
            Pasteboard::install([](const QString& text) { copied().append(text); });
        }
        ~Copying() { Pasteboard::install(nullptr); }
    };

    /// Tuesday 14–15 picked with the consultation's half-hour slots, then
    /// the panel's row line `name` clicked: what it copied is `s.seen`.
    void copyWithRowLine(Scene& s, const QString& name)
    {
        s.model().rangePanel().setRangeSlotsPick(consultPick());
        pickRange(s, 14 * 60, 15 * 60);
        const Copying copying;
        clickRowLine(s, name);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(!copied().isEmpty(), 5'000);
        s.seen = copied();
    }

    /// Opens the canvas menu with a right click at `at` (canvas coordinates).
    QMenu* rightClick(Scene& s, QPointF at)
    {
        CalendarCanvas& canvas = s.canvas();
        const QPoint point = at.toPoint();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, canvas.mapToGlobal(point));
        QApplication::sendEvent(&canvas, &event);
        QMenu* menu = nullptr;
        static_cast<void>(QTest::qWaitFor(
            [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, 3'000));
        if (menu)
            static_cast<void>(QTest::qWaitForWindowExposed(menu));
        return menu;
    }

    // Keeps what the list starts with (the typing, and whether its "New
    // Event" card is lit), then asks for "New Event" in the time menu at
    // `minute` on Tuesday. The morph is stepped frame by frame from here on.
    void newEventFromTheTimeMenu(Scene& s, int minute)
    {
        s.seen = QStringList { s.model().rangePanel().typed(),
            s.model().rangePanel().newEventLit ? u"lit"_s : u"unlit"_s };
        Motion::setReducedOverride(false);
        FrameClock::shared().setManual(true);
        QMenu* menu = rightClick(s, s.at(s.tuesday, minute));
        QVERIFY(menu);
        QAction* item = endtoend::withText(menu->actions(), u"New Event"_s);
        QVERIFY(item);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    // The list started with nothing typed and its card unlit, and "New
    // Event" grew an empty title out of the unlit card.
    void grewAnEmptyTitle(Scene& s)
    {
        QCOMPARE(s.seen, (QStringList { QString(), u"unlit"_s }));
        QTRY_VERIFY_WITH_TIMEOUT(s.model().gridDrafts().drafting(), 3'000);
        RangePanel* panel = shown(s);
        QVERIFY(panel);
        QTRY_VERIFY_WITH_TIMEOUT(panel->morphProgress(), 3'000);
        QCOMPARE(panel->ghosts()->box().text, QString());
        QVERIFY(!panel->ghosts()->card().from.lit);
        QCoreApplication::processEvents();
        FrameClock::shared().advance(2);
        QTRY_COMPARE_WITH_TIMEOUT(panel->morphProgress(), std::nullopt, 3'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.titleField(), 3'000);
        QCOMPARE(s.titleField()->toPlainText(), QString());
    }

    /// The menu's entries: an action by its text, a section as "# " and its
    /// title, a plain separator as "--".
    QStringList entries(const QMenu& menu)
    {
        QStringList out;
        for (const QAction* action : menu.actions())
            out.append(!action->isSeparator()  ? action->text()
                    : action->text().isEmpty() ? u"--"_s
                                               : u"# "_s + action->text());
        return out;
    }

} // namespace rangepanel

void addRangePanelRows(const Row& row)
{
    using namespace rangepanel;

    row(
        "a dragged time range shows the range panel", [](Scene& s) { pickRange(s, 14 * 60, 15 * 60); },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(shown(s), 3'000);
            QCOMPARE(s.model().pickedRanges().editRanges().size(), 1);
            QVERIFY(s.model().rangePanel().rangePanelShown());
            // The cards come with the list's first build after the panel shows.
            QTRY_VERIFY_WITH_TIMEOUT(child<RangeCard>(s, u"rangeCard:new"_s), 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(child<RangeCard>(s, u"rangeCard:quickPoll"_s), 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(s, u"fromSlots"_s), 3'000);
            auto* within = child<TolvaLabel>(s, u"within"_s);
            QVERIFY(within);
            QVERIFY(within->text().startsWith(u"Within time range "_s));
            // The demo's rooms are free on a weekday afternoon.
            QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(s, u"resources"_s), 5'000);
            s.pictureBothSchemes(u"range-panel-one-range"_s);
        });

    // A sheet over the calendar closes the range panel while its search for
    // free resources waits for a room: the late answer is kept nowhere, and
    // the panel that shows once the sheet goes asks afresh.
    row(
        "a sheet over the range panel ends its resource search",
        [](Scene& s) {
            const QString room = FakeServer::adminPath(u"resources/room4/availability"_s);
            // Every search the drag starts waits for the room.
            s.server->holdNext(room, 50);
            pickRange(s, 14 * 60, 15 * 60);
            QTRY_VERIFY_WITH_TIMEOUT(shown(s), 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(s.server->held(room) > 0, 5'000);
            s.settle();
            s.key(Qt::Key_2, Qt::ControlModifier);
            QTRY_VERIFY_WITH_TIMEOUT(s.model().sheet() && !shown(s), 5'000);
            s.server->stopHolding();
            s.settle();
            const QString key = RangePanelSection::rangeKey(s.model().rangePanel().pickedSpans().value(0));
            s.seen = QStringList { s.model().rangePanel().freeResources(key) ? u"answered"_s : u"none"_s };
            s.server->clearRequests();
            s.key(Qt::Key_2, Qt::ControlModifier);
        },
        [](Scene& s) {
            const QString room = FakeServer::adminPath(u"resources/room4/availability"_s);
            QCOMPARE(s.seen, QStringList { u"none"_s });
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().sheet() && shown(s), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.server->requestsTo(room).isEmpty(), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(s, u"resources"_s), 5'000);
        });

    row(
        "a second range picked with Ctrl joins the first",
        [](Scene& s) {
            pickRange(s, 14 * 60, 15 * 60);
            QTRY_VERIFY_WITH_TIMEOUT(shown(s), 3'000);
            pickRange(s, 10 * 60, 11 * 60, Qt::ControlModifier, 1);
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(s.model().pickedRanges().editRanges().size(), 2, 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(child<TolvaLabel>(s, u"within"_s), 3'000);
            QTRY_COMPARE(child<TolvaLabel>(s, u"within"_s)->text(), u"Within 2 time ranges"_s);
            s.pictureBothSchemes(u"range-panel-two-ranges"_s);
        });

    row(
        "typing over a picked range makes a draft with that title",
        [](Scene& s) {
            pickRange(s, 14 * 60, 15 * 60);
            QTRY_VERIFY_WITH_TIMEOUT(shown(s), 3'000);
            for (const char letter : { 'l', 'u', 'n', 'c', 'h' })
                QTest::keyClick(s.window().windowHandle(), letter);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(s.model().gridDrafts().drafting(), 3'000);
            QVERIFY(s.model().rangePanel().rangePanelShown());
            QCOMPARE(s.model().pickedRanges().rangeDraftKey(), std::optional(s.model().editState().selection()->key));
            QTRY_VERIFY_WITH_TIMEOUT(s.titleField(), 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(s.titleField()->toPlainText().startsWith(u"lunch"_s), 3'000);
            s.pictureBothSchemes(u"range-panel-editor"_s);
        });

    row(
        "clicking New Event grows its card into the draft's editor",
        [](Scene& s) {
            const SteppedFrames back { false };
            pickRange(s, 14 * 60, 15 * 60);
            QTRY_VERIFY_WITH_TIMEOUT(child<RangeCard>(s, u"rangeCard:new"_s), 3'000);
            // The pointer comes onto the card from outside it, so the card is
            // lit under it before the click, whatever the earlier rows left.
            QPointer<RangeCard> card = child<RangeCard>(s, u"rangeCard:new"_s);
            QTest::mouseMove(&s.window(), QPoint(2, 2));
            QTest::mouseMove(card, card->rect().center());
            QTRY_VERIFY_WITH_TIMEOUT(card && card->lit(), 3'000);
            // The morph is stepped frame by frame from here on.
            Motion::setReducedOverride(false);
            FrameClock::shared().setManual(true);
            clickFound([&s] { return child<RangeCard>(s, u"rangeCard:new"_s); });
        },
        [](Scene& s) {
            const SteppedFrames back;
            QTRY_VERIFY_WITH_TIMEOUT(s.model().gridDrafts().drafting(), 3'000);
            RangePanel* panel = shown(s);
            QVERIFY(panel);
            QTRY_VERIFY_WITH_TIMEOUT(panel->morphProgress(), 3'000);
            QVERIFY(panel->ghosts()->isVisible());
            QVERIFY(panel->editor()->property("rangeMorphing").toBool());
            // The card was lit under the pointer: the ghost starts from its hover fill.
            QVERIFY(panel->ghosts()->card().from.lit);
            // Half way: the label gone, the editor fading in inside the growing card.
            FrameClock& clock = FrameClock::shared();
            for (int frame = 0; frame < 120 && panel->morphProgress().value_or(1) < 0.5; ++frame) {
                clock.advance(FrameClock::frameInterval);
                QCoreApplication::processEvents();
            }
            QVERIFY(panel->morphProgress());
            const double p = *panel->morphProgress();
            QVERIFY2(p >= 0.5 && p < 0.95, qPrintable(QString::number(p)));
            QVERIFY(panel->reveal() && panel->reveal()->reveal().opacity() > 0);
            const QRectF grown = panel->ghosts()->card().look(false).rect;
            QVERIFY(grown.height() > panel->ghosts()->card().from.card.height());
            s.pictureBothSchemes(u"range-panel-morph-mid-way"_s);
            clock.advance(2);
            QCOMPARE(panel->morphProgress(), std::nullopt);
            QVERIFY(!panel->ghosts()->isVisible());
            QVERIFY(!panel->editor()->property("rangeMorphing").toBool());
            QVERIFY(!panel->editor()->graphicsEffect());
            QTRY_VERIFY_WITH_TIMEOUT(s.titleField() && s.titleField()->hasFocus(), 3'000);
            s.pictureBothSchemes(u"range-panel-morph-editor"_s);
        });

    row(
        "the arrow keys light a row and Return runs it",
        [](Scene& s) {
            pickRange(s, 14 * 60, 15 * 60);
            QTRY_VERIFY_WITH_TIMEOUT(shown(s), 3'000);
            s.key(Qt::Key_Down);
        },
        [](Scene& s) {
            QCOMPARE(s.model().rangePanel().lit(), std::optional<QString>(u"new"_s));
            QTRY_VERIFY(child<RangeCard>(s, u"rangeCard:new"_s)->lit());
            s.key(Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(s.model().gridDrafts().drafting(), 3'000);
            QCOMPARE(s.model().rangePanel().lit(), std::nullopt);
        });

    row(
        "the page chooser picks a page and length for the slot rows",
        [](Scene& s) {
            s.model().rangePanel().setRangeSlotsPick(std::nullopt);
            pickRange(s, 14 * 60, 15 * 60);
            QTRY_VERIFY_WITH_TIMEOUT(child<SlotsDropdown>(s, u"slotsDropdown"_s), 3'000);
            clickFound([&s] { return child<SlotsDropdown>(s, u"slotsDropdown"_s); });
        },
        [](Scene& s) {
            SlotsDropdown* face = child<SlotsDropdown>(s, u"slotsDropdown"_s);
            QCOMPARE(face->faceText(), u"None"_s);
            QTRY_VERIFY_WITH_TIMEOUT(face->popover() && face->popover()->isVisible(), 3'000);
            QVERIFY(!child<RowLine>(s, u"rowLine:slotsMessage"_s)->row().enabled);
            s.pictureBothSchemes(u"range-panel-slots-open"_s);
            auto* line = face->popover()->findChild<PageLine*>();
            QVERIFY(line);
            QWidget* title = line->findChild<QWidget*>(u"pageTitle"_s);
            clickWidget(title);
            QTRY_VERIFY(!face->popover());
            QVERIFY(s.model().rangePanel().rangeSlotsPick());
            QTRY_VERIFY(child<RowLine>(s, u"rowLine:slotsMessage"_s)
                && child<RowLine>(s, u"rowLine:slotsMessage"_s)->row().enabled);
            QCOMPARE(child<SlotsDropdown>(s, u"slotsDropdown"_s)->faceText(),
                s.model().rangePanel().rangeSlotsPage()->second.title + u' '
                    + s.model().rangePanel().rangeSlotsPick()->length.label());
        });

    row(
        "the availability card copies the open times",
        [](Scene& s) {
            pickRange(s, 12 * 60, 17 * 60);
            QTRY_VERIFY_WITH_TIMEOUT(child<RangeCard>(s, u"rangeCard:copyMessage"_s), 3'000);
            QTRY_VERIFY(child<RangeCard>(s, u"rangeCard:copyMessage"_s)->row().enabled);
            clickFound([&s] { return child<RangeCard>(s, u"rangeCard:copyMessage"_s); });
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(s.model().toast() == std::optional<QString>(u"Copied"_s)
                    || s.model().toast() == std::optional<QString>(u"Nothing to copy in the picked ranges"_s),
                5'000);
            QVERIFY(std::any_of(s.server->requests().cbegin(), s.server->requests().cend(),
                [](const FakeServer::Request& r) { return r.path.endsWith(u"/listings"_s); }));
        });

    // A right click inside the picked range opens the menu for that time:
    // a new event over the whole range, or a poll within it. "New Event"
    // drafts the range.
    row(
        "the time menu of a picked range drafts an event over it",
        [](Scene& s) {
            pickRange(s, 14 * 60, 15 * 60);
            QTRY_VERIFY_WITH_TIMEOUT(shown(s), 3'000);
            QMenu* menu = rightClick(s, s.at(s.tuesday, 14 * 60 + 30));
            QVERIFY(menu);
            s.seen = entries(*menu);
            s.pictureWithPopup(menu, u"range-panel-time-menu"_s);
            QAction* item = endtoend::withText(menu->actions(), u"New Event"_s);
            QVERIFY(item);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        },
        [](Scene& s) {
            QCOMPARE(s.seen.mid(0, 3), (QStringList { u"New Event"_s, u"--"_s, u"# Polls"_s }));
            QVERIFY2(s.seen.value(3).startsWith(u"Create poll within time range: "_s), qPrintable(s.seen.join(u'|')));
            QVERIFY2(s.seen.value(4).startsWith(u"Create quick poll ("_s), qPrintable(s.seen.join(u'|')));
            QTRY_VERIFY_WITH_TIMEOUT(s.model().gridDrafts().drafting(), 3'000);
            const std::optional<Selection> draft = s.model().editState().selection();
            QVERIFY(draft);
            const auto* span = std::get_if<Selection::Draft>(&draft->item);
            QVERIFY(span);
            QCOMPARE(span->start, QDateTime(s.tuesday, QTime(14, 0)));
            QCOMPARE(span->end, QDateTime(s.tuesday, QTime(15, 0)));
            // The range's draft: the panel stays, now with the editor.
            QVERIFY(s.model().rangePanel().rangePanelShown());
        });

    // A draft typed over the range and dropped with Escape (the range goes
    // with it) leaves nothing typed behind: "New Event" from the time menu of
    // the range picked again grows an empty title out of an unlit card.
    row(
        "a draft dropped with Escape leaves nothing typed for the next one",
        [](Scene& s) {
            const SteppedFrames back { false };
            pickRange(s, 14 * 60, 15 * 60);
            QTRY_VERIFY_WITH_TIMEOUT(shown(s), 3'000);
            for (const char letter : { 'l', 'u', 'n', 'c', 'h' })
                QTest::keyClick(s.window().windowHandle(), letter);
            QTRY_VERIFY_WITH_TIMEOUT(s.titleField() && s.titleField()->hasFocus(), 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(s.titleField()->toPlainText().startsWith(u"lunch"_s), 3'000);
            QTest::keyClick(s.titleField(), Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().gridDrafts().drafting(), 3'000);
            pickRange(s, 14 * 60, 15 * 60);
            QTRY_VERIFY_WITH_TIMEOUT(child<RangeCard>(s, u"rangeCard:new"_s), 3'000);
            newEventFromTheTimeMenu(s, 14 * 60 + 30);
        },
        [](Scene& s) {
            const SteppedFrames back;
            grewAnEmptyTitle(s);
        });

    // A draft typed over the lit "New Event" card takes the range, and with
    // it the list's rows, while the panel stays as the draft's editor. A range
    // picked beside the draft brings rows back and drops the draft: the list
    // shows again only once the editor over it has gone, and starts then
    // with nothing typed and the card unlit, so the time menu's "New Event"
    // grows an empty title out of an unlit card. (Titled, the dropped draft
    // is made; the row deletes it again.)
    row(
        "a range picked beside a typed draft brings the choices back with nothing typed",
        [](Scene& s) {
            const SteppedFrames back { false };
            pickRange(s, 14 * 60, 15 * 60);
            QTRY_VERIFY_WITH_TIMEOUT(shown(s), 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(child<RangeCard>(s, u"rangeCard:new"_s), 3'000);
            QPointer<RangePanel> panel = shown(s);
            // Typed with "New Event" under the pointer: its card is lit. The
            // pointer comes onto it from outside, whatever the last row left.
            RangeCard* card = child<RangeCard>(s, u"rangeCard:new"_s);
            QTest::mouseMove(card, QPoint(card->width() / 2, -20));
            QTest::mouseMove(card, card->rect().center());
            QTRY_COMPARE_WITH_TIMEOUT(s.model().rangePanel().lit(), std::optional(u"new"_s), 3'000);
            for (const char letter : { 'l', 'u', 'n', 'c', 'h' })
                QTest::keyClick(s.window().windowHandle(), letter);
            QTRY_VERIFY_WITH_TIMEOUT(s.titleField() && s.titleField()->hasFocus(), 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(s.titleField()->toPlainText().startsWith(u"lunch"_s), 3'000);
            QVERIFY(s.model().rangePanel().newEventLit);
            QVERIFY(s.model().pickedRanges().editRanges().isEmpty());
            QVERIFY(!s.model().rangePanel().rangeRows());
            // The card has grown into the editor, which now stands alone over the list.
            QTRY_COMPARE_WITH_TIMEOUT(panel->morphProgress(), std::nullopt, 3'000);
            QCOMPARE(shown(s), panel.data());
            QVERIFY(!panel->choices()->isVisible());

            // Beside the draft, in an hour of the day that earlier rows left free.
            int beside = 16 * 60;
            const auto taken = [&s](int from) {
                const QDateTime start(s.tuesday, QTime(from / 60, 0));
                const QDateTime end = start.addSecs(3600);
                QStringList titles;
                for (const CalendarEvent& event : s.model().events())
                    if (!event.allDay && event.start < end && start < event.end)
                        titles.append(event.title);
                return titles;
            };
            while (beside < 20 * 60 && !taken(beside).isEmpty())
                beside += 60;
            QVERIFY2(taken(beside).isEmpty(), qPrintable(taken(beside).join(u", "_s)));
            pickRange(s, beside, beside + 60);
            QTRY_VERIFY2_WITH_TIMEOUT(!s.model().gridDrafts().drafting(),
                qPrintable(s.model().editState().selection().value_or(Selection {}).key + u" ranges "_s
                    + QString::number(s.model().pickedRanges().editRanges().size()) + u" picks time "_s
                    + QString::number(s.model().gridEdits().clickPicksTime()) + u" at "_s + QString::number(beside)
                    + u" days "_s + QString::number(s.model().dayCount())),
                3'000);
            QTRY_VERIFY_WITH_TIMEOUT(child<RangeCard>(s, u"rangeCard:new"_s), 3'000);
            // The same panel: its list came back under the editor that went.
            QCOMPARE(shown(s), panel.data());
            newEventFromTheTimeMenu(s, beside + 30);
        },
        [](Scene& s) {
            const SteppedFrames back;
            grewAnEmptyTitle(s);
            if (QTest::currentTestFailed())
                return;

            // The made "lunch" goes again, so that the range's time is free for the rows after.
            QTest::keyClick(s.titleField(), Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().gridDrafts().drafting(), 3'000);
            std::optional<EventRef> made;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (const CalendarEvent& event : s.model().events())
                        if (event.title == u"lunch"_s && event.eventId && event.ref())
                            made = event.ref();
                    return made.has_value();
                }(),
                10'000);
            s.model().gridEdits().deleteEvent(*made);
            QTRY_VERIFY_WITH_TIMEOUT(s.demo->eventTitled(u"lunch"_s).isEmpty(), 10'000);
        });

    // "Copy discrete slots as message" lists the page's slots inside the
    // range, with the link for that length after them.
    row(
        "Copy discrete slots as message copies the page's slots in the range",
        [](Scene& s) { copyWithRowLine(s, u"rowLine:slotsMessage"_s); },
        [](Scene& s) {
            s.model().rangePanel().setRangeSlotsPick(std::nullopt);
            QCOMPARE(s.model().toast(), std::optional<QString>(u"Copied"_s));
            const QList<FakeServer::Request> asked
                = s.server->requestsTo(u"/api/v1/admin/structures/consult/pages/consult-page/slots"_s);
            // The slots of the range's day, at the picked length (the preview may ask for the week too).
            const QString tuesday = s.tuesday.toString(Qt::ISODate);
            QVERIFY2(std::any_of(asked.cbegin(), asked.cend(),
                         [&tuesday](const FakeServer::Request& r) {
                             return r.query().value(u"from"_s) == tuesday && r.query().value(u"length"_s) == u"30"_s;
                         }),
                qPrintable(describe(asked)));
            QCOMPARE(s.seen.size(), 1);
            const QString text = s.seen.first();
            // The consultation is open 13:00–17:00 on Tuesdays: two half hours lie in the range.
            const QString day = RangeMessage::dayText(QDateTime(s.tuesday, QTime(14, 0)), s.model().calendar());
            QVERIFY2(text.startsWith(day + u": "_s), qPrintable(text));
            const QString line = text.section(u'\n', 0, 0);
            QCOMPARE(line.count(u','), 1);
            QVERIFY2(line.endsWith(u" ("_s + Length::ofMinutes(30).label() + u')'), qPrintable(text));
            QVERIFY2(
                text.endsWith(u"\n\n"_s + s.server->origin().toString() + u"/book/consult/30"_s), qPrintable(text));
        });

    // "Create private booking link" makes a link for the picked range on
    // the server, copies its address, and the list read afterwards holds it.
    row(
        "Create private booking link makes a link that the server lists",
        [](Scene& s) { copyWithRowLine(s, u"rowLine:bookingLink"_s); },
        [](Scene& s) {
            s.model().rangePanel().setRangeSlotsPick(std::nullopt);
            QCOMPARE(s.model().toast(), std::optional<QString>(u"Link copied"_s));
            const QList<FakeServer::Request> posts
                = s.server->requestsTo(u"/api/v1/admin/structures/consult/pages/consult-page/private-links"_s);
            QCOMPARE(posts.size(), qsizetype(1));
            QCOMPARE(posts.first().method, u"POST"_s);
            const QJsonObject body = QJsonDocument::fromJson(posts.first().body).object();
            QCOMPARE(body.value(u"length"_s).toInt(), 30);
            QCOMPARE(QDateTime::fromString(body.value(u"from"_s).toString(), Qt::ISODate),
                QDateTime(s.tuesday, QTime(14, 0)));
            QCOMPARE(
                QDateTime::fromString(body.value(u"to"_s).toString(), Qt::ISODate), QDateTime(s.tuesday, QTime(15, 0)));
            QVERIFY(!body.contains(u"windows"_s));
            // The server keeps the link; the address copied is its own.
            const QJsonObject made = s.demo->privateLinks().last();
            const QString token = made.value(u"token"_s).toString();
            QVERIFY2(token.startsWith(u"pl-made-"_s), qPrintable(token));
            QCOMPARE(s.seen, QStringList { made.value(u"url"_s).toString() });
            // Read again after the link was made, the list holds it.
            const auto listed = [&s, &token] {
                const QList<PrivateLink> links = s.model().structures().privateLinks();
                return std::any_of(
                    links.cbegin(), links.cend(), [&token](const PrivateLink& link) { return link.token == token; });
            };
            QTRY_VERIFY_WITH_TIMEOUT(listed(), 5'000);
            const QList<PrivateLink> links = s.model().structures().privateLinks();
            const auto link = std::find_if(
                links.cbegin(), links.cend(), [&token](const PrivateLink& each) { return each.token == token; });
            QCOMPARE(link->pageTitle, u"Consultation"_s);
            QCOMPARE(link->from, QDateTime(s.tuesday, QTime(14, 0)));
            QCOMPARE(link->to, QDateTime(s.tuesday, QTime(15, 0)));
            // Taken away again, so that the rows after find the week as it was.
            s.demo->removeMadePrivateLinks();
            s.model().pickedRanges().setEditRanges({});
            s.key(Qt::Key_R, Qt::ControlModifier);
            QTRY_VERIFY_WITH_TIMEOUT(!listed(), 8'000);
            s.settle();
        });

    // The consultation is open on Tuesdays and Fridays only: no slot of it
    // lies in a Monday range. "Create poll" there makes no poll, says why
    // and keeps its footer, and the week shows no times outside the range.
    row(
        "Create poll from a range without slots says why nothing is made",
        [](Scene& s) {
            s.model().rangePanel().setRangeSlotsPick(consultPick());
            pickRange(s, 14 * 60, 15 * 60, {}, -1);
            clickRowLine(s, u"rowLine:poll"_s);
            if (QTest::currentTestFailed())
                return;
            // The page's slots of the week are the draft's, all of them outside and off.
            QTRY_VERIFY_WITH_TIMEOUT(
                s.model().polls().pollDraft() && !s.model().polls().pollDraft()->options.isEmpty(), 5'000);
        },
        [](Scene& s) {
            // Whatever this row finds, the rows after it start without the draft.
            struct Leave {
                Scene& s;
                ~Leave()
                {
                    if (s.model().polls().pollDraft())
                        s.model().polls().cancelPollDraft();
                    s.model().rangePanel().setRangeSlotsPick(std::nullopt);
                }
            } leave { s };
            const Span range { QDateTime(s.monday(), QTime(14, 0)), QDateTime(s.monday(), QTime(15, 0)) };
            // A named copy: a loop over a member of the returned temporary
            // would read the list after the temporary is gone.
            const std::optional<Poll> draft = s.model().polls().pollDraft();
            QVERIFY(draft);
            for (const Poll::Option& option : draft->options)
                QVERIFY(
                    option.disabled.value_or(false) && s.model().polls().pollDraftOutside().contains(option.optionId));
            QTest::qWait(300); // the canvas has drawn the draft
            for (const GridItem& mark : s.canvas().snapshot().marks)
                QVERIFY2(mark.start >= range.start && mark.end <= range.end, qPrintable(mark.start.toString()));
            EditPanel* panel = nullptr;
            for (EditPanel* each : s.window().findChildren<EditPanel*>())
                if (each->isVisible() && each->footerButton(u"Create poll"_s))
                    panel = each;
            QVERIFY(panel);
            s.server->clearRequests();
            Scene::click(panel->footerButton(u"Create poll"_s));
            QTRY_VERIFY_WITH_TIMEOUT(WindowModal::shared().isUp(&s.window())
                    && WindowModal::shared().questionTitle() == u"No slots of the page in the picked ranges"_s,
                5'000);
            WindowModal::shared().goBack();
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(!panel->creating(), 3'000);
            QVERIFY(s.server->requestsTo(u"/api/v1/admin/polls"_s).isEmpty());
            // The draft stays with its footer on screen, under its editor.
            QVERIFY(s.model().polls().pollDraft());
            QCOMPARE(panel->footerTitles(), (QStringList { u"Cancel"_s, u"Create poll"_s }));
            TolvaButton* create = panel->footerButton(u"Create poll"_s);
            QTRY_VERIFY(create->isVisible() && create->height() > 20);
            QVERIFY(create->mapTo(&s.window(), QPoint(0, 0)).y() + create->height() <= s.window().height());
            s.pictureBothSchemes(u"range-panel-poll-without-slots"_s);
        });

    // Tuesday 14–15 and then Monday 14–15 (the panel stands right of the
    // range) read the same on the panel; a click on its row acts on Monday,
    // the range on screen.
    row(
        "a row clicked after another range was picked acts on that range",
        [](Scene& s) {
            s.model().rangePanel().setRangeSlotsPick(consultPick());
            pickRange(s, 14 * 60, 15 * 60);
            QTRY_VERIFY_WITH_TIMEOUT(child<RowLine>(s, u"rowLine:bookingLink"_s), 3'000);
            pickRange(s, 14 * 60, 15 * 60, {}, -1);
            QTRY_VERIFY_WITH_TIMEOUT(s.model().pickedRanges().editRange()
                    && s.model().pickedRanges().editRange()->start == QDateTime(s.monday(), QTime(14, 0)),
                3'000);
            const Copying copying;
            clickRowLine(s, u"rowLine:bookingLink"_s);
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY_WITH_TIMEOUT(!copied().isEmpty(), 5'000);
        },
        [](Scene& s) {
            s.model().rangePanel().setRangeSlotsPick(std::nullopt);
            const QList<FakeServer::Request> posts
                = s.server->requestsTo(u"/api/v1/admin/structures/consult/pages/consult-page/private-links"_s);
            QCOMPARE(posts.size(), qsizetype(1));
            const QJsonObject body = QJsonDocument::fromJson(posts.first().body).object();
            QCOMPARE(QDateTime::fromString(body.value(u"from"_s).toString(), Qt::ISODate),
                QDateTime(s.monday(), QTime(14, 0)));
            QCOMPARE(QDateTime::fromString(body.value(u"to"_s).toString(), Qt::ISODate),
                QDateTime(s.monday(), QTime(15, 0)));
            s.demo->removeMadePrivateLinks();
            s.model().pickedRanges().setEditRanges({});
            s.key(Qt::Key_R, Qt::ControlModifier);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().refreshing(), 8'000);
            s.settle();
        });

    // The pointer on "From slots" lays the chosen page's slots over the
    // calendar; another page chosen while they show takes their place.
    row(
        "the slots preview follows a new pick while it shows",
        [](Scene& s) {
            s.model().rangePanel().setRangeSlotsPick(consultPick());
            pickRange(s, 14 * 60, 15 * 60);
            // The list is built anew once the free rooms are known: the
            // section is taken from that list.
            QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(s, u"resources"_s), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(s, u"fromSlots"_s), 3'000);
            // Into the section from outside the panel: the entering shows the preview.
            QTest::mouseMove(s.window().windowHandle(), QPoint(4, 4));
            QTest::qWait(50);
            QPointer<QWidget> section = child<QWidget>(s, u"fromSlots"_s);
            QVERIFY(section);
            QTest::mouseMove(section, QPoint(section->width() / 2, 4));
            QTRY_VERIFY_WITH_TIMEOUT(
                s.model().peeks().peekPreview() && s.model().peeks().peekPreview()->slug == u"consult"_s, 3'000);
            s.model().rangePanel().setRangeSlotsPick(
                RangeSlotsPick { u"consult"_s, u"consult-priority"_s, Length::ofMinutes(60) });
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(
                s.model().peeks().peekPreview() && s.model().peeks().peekPreview()->slug == u"priority"_s, 3'000);
            QCOMPARE(s.model().peeks().peekPreview()->kind, PeekPreview::Kind::Page);
            QCOMPARE(s.model().peeks().peekPreview()->structureId, u"consult"_s);
            s.model().rangePanel().previewRangeSlots(false);
            s.model().rangePanel().setRangeSlotsPick(std::nullopt);
            QVERIFY(!s.model().peeks().peekPreview());
        });

    // A right click inside a picked range offers each bookable resource:
    // "Book Room 4" books the range's time on the server, which answers the
    // booking, and the room's bookings are read again.
    row(
        "the time menu of a picked range books a resource",
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(s.model().workspaces().resource(u"room4"_s), 8'000);
            pickRange(s, 14 * 60, 15 * 60);
            QTRY_VERIFY_WITH_TIMEOUT(shown(s), 3'000);
            s.server->clearRequests();
            QMenu* menu = rightClick(s, s.at(s.tuesday, 14 * 60 + 30));
            QVERIFY(menu);
            s.seen = entries(*menu);
            QAction* item = endtoend::withText(menu->actions(), u"Book Room 4"_s);
            QVERIFY2(item, qPrintable(s.seen.join(u'|')));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        },
        [](Scene& s) {
            const QString path = FakeServer::adminPath(u"resources/room4/bookings"_s);
            const auto posted = [&s, &path] {
                QList<FakeServer::Request> found;
                for (const FakeServer::Request& request : s.server->requestsTo(path))
                    if (request.method == u"POST"_s)
                        found.append(request);
                return found;
            };
            QTRY_COMPARE_WITH_TIMEOUT(posted().size(), 1, 5'000);
            QCOMPARE(QJsonDocument::fromJson(posted().first().body).object(),
                (QJsonObject { { u"start"_s, QDateTime(s.tuesday, QTime(14, 0)).toUTC().toString(Qt::ISODate) },
                    { u"end"_s, QDateTime(s.tuesday, QTime(15, 0)).toUTC().toString(Qt::ISODate) } }));
            QTRY_COMPARE_WITH_TIMEOUT(s.model().toast(), std::optional<QString>(u"Room 4 Booked"_s), 5'000);
            QVERIFY(!s.model().error());
            // The write is followed by a read of the room's bookings.
            const auto read = [&s, &path] {
                const QList<FakeServer::Request> asked = s.server->requestsTo(path);
                return std::any_of(
                    asked.cbegin(), asked.cend(), [](const FakeServer::Request& r) { return r.method == u"GET"_s; });
            };
            QTRY_VERIFY_WITH_TIMEOUT(read(), 5'000);
            // Put back for the other rows.
            for (const QJsonObject& booking : s.demo->workspaceServer().bookings(u"room4"_s))
                if (booking.value(u"mine"_s).toBool())
                    s.demo->workspaceServer().removeBooking(u"room4"_s, booking.value(u"id"_s).toString());
            s.model().editState().setEdit(std::nullopt);
            s.settle();
        });

    // As a new user would: a range picked on the Saturday, when the intro
    // calls have no slot, "Intro call" chosen in the page chooser, "Create
    // poll" in the panel and then in the draft's footer. Nothing is made,
    // and the window says why in front of everything, until it is read.
    row(
        "Create poll on a day without slots of the chosen page says why on screen",
        [](Scene& s) {
            s.model().rangePanel().setRangeSlotsPick(std::nullopt);
            pickRange(s, 10 * 60, 12 * 60, {}, 4);
            QTRY_VERIFY_WITH_TIMEOUT(child<SlotsDropdown>(s, u"slotsDropdown"_s), 3'000);
            clickFound([&s] { return child<SlotsDropdown>(s, u"slotsDropdown"_s); });
            SlotsDropdown* face = child<SlotsDropdown>(s, u"slotsDropdown"_s);
            QTRY_VERIFY_WITH_TIMEOUT(face->popover() && face->popover()->isVisible(), 3'000);
            // The chooser lists the pages by availability, in the model's order.
            int index = 0;
            bool found = false;
            for (const RangePanelSection::StructurePages& each : s.model().rangePanel().slotsByAvailability()) {
                for (const AdminPage& page : each.pages) {
                    if ((found = page.title == u"Intro call"_s))
                        break;
                    ++index;
                }
                if (found)
                    break;
            }
            const QList<PageLine*> lines = face->popover()->findChildren<PageLine*>();
            QVERIFY(found && index < lines.size());
            clickWidget(lines.at(index)->findChild<QWidget*>(u"pageTitle"_s));
            QTRY_VERIFY(!face->popover());
            QCOMPARE(s.model().rangePanel().rangeSlotsPage()->second.title, u"Intro call"_s);
            clickRowLine(s, u"rowLine:poll"_s);
            if (QTest::currentTestFailed())
                return;
            // The week's intro slots are the draft's, all outside the Saturday range.
            QTRY_VERIFY_WITH_TIMEOUT(
                s.model().polls().pollDraft() && !s.model().polls().pollDraftOutside().isEmpty(), 5'000);
            EditPanel* panel = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (EditPanel* each : s.window().findChildren<EditPanel*>())
                        if (each->isVisible() && each->footerButton(u"Create poll"_s)
                            && each->footerButton(u"Create poll"_s)->isVisible())
                            panel = each;
                    return panel != nullptr;
                }(),
                5'000);
            s.settle();
            s.server->clearRequests();
            Scene::click(panel->footerButton(u"Create poll"_s));
        },
        [](Scene& s) {
            struct Leave {
                Scene& s;
                ~Leave()
                {
                    if (WindowModal::shared().isUp(&s.window()))
                        WindowModal::shared().goBack();
                    if (s.model().polls().pollDraft())
                        s.model().polls().cancelPollDraft();
                    s.model().rangePanel().setRangeSlotsPick(std::nullopt);
                }
            } leave { s };
            const QString title = u"No slots of the page in the picked ranges"_s;
            QTRY_VERIFY_WITH_TIMEOUT(
                WindowModal::shared().isUp(&s.window()) && WindowModal::shared().questionTitle() == title, 5'000);
            QTest::qWait(500); // the card springs in
            // The card is on screen, inside the window, over everything else.
            QWidget* card = WindowModal::shared().content();
            QVERIFY(card && card->isVisible());
            const QRect inWindow(card->mapTo(&s.window(), QPoint(0, 0)), card->size());
            QVERIFY2(s.window().rect().contains(inWindow),
                qPrintable(
                    u"%1,%2 %3x%4"_s.arg(inWindow.x()).arg(inWindow.y()).arg(inWindow.width()).arg(inWindow.height())));
            QWidget* top = s.window().childAt(inWindow.center());
            QVERIFY(top && (top == card || card->isAncestorOf(top)));
            QStringList texts;
            for (const TolvaLabel* label : card->findChildren<TolvaLabel*>())
                if (label->isVisible())
                    texts.append(label->text());
            QVERIFY2(texts.contains(title), qPrintable(texts.join(u" | "_s)));
            s.pictureBothSchemes(u"range-panel-poll-saturday-without-slots"_s);
            QVERIFY(s.server->requestsTo(u"/api/v1/admin/polls"_s).isEmpty());
            // "OK" (the default button, Return) takes it down; the draft stays
            // with its footer, for the user to pick other ranges.
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus && WindowModal::shared().overlay()->isAncestorOf(focus));
            QTest::keyClick(focus, Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 5'000);
            QVERIFY(s.model().polls().pollDraft());
            QVERIFY(!s.model().error());
        });
}

} // namespace useractions
