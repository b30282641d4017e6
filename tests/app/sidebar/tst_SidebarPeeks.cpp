// The peeks: the popover's showing and dismissal, the rows, and the quick polls, bookable-slot and populate contents.
#include "ModelDataSupport.h"
#include "TestMain.h"

#include "app/sidebar/BookableSlotsRow.h"
#include "app/sidebar/PeekAnchor.h"
#include "app/sidebar/PeekRow.h"
#include "app/sidebar/PopulatePeek.h"
#include "app/sidebar/QuickPollsPeek.h"
#include "model/polls/PollsSection.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/style/FrameClock.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>

#include <memory>

namespace {

AdminPage pageOf(const QString& slug, QList<Length> lengths, bool archived = false)
{
    AdminPage page;
    page.slug = slug;
    page.title = slug.toUpper();
    page.lengths = std::move(lengths);
    page.url = u"https://book/"_s + slug;
    // Left unset instead of set to false, so ordinary pages also cover the case of an absent
    // value.
    if (archived)
        page.archived = true;
    return page;
}

// Separators become "-", so one list comparison checks the wording, the order and the grouping of
// a menu.
QStringList texts(const QMenu& menu)
{
    QStringList result;
    for (QAction* action : menu.actions())
        result.append(action->isSeparator() ? u"-"_s : action->text());
    return result;
}

} // namespace

// These tests build widgets directly from small hand-made values, with no server. What they share
// is static: the frame clock, the count of open popovers and the record of dismissals, all reset
// in setUpTest so that the order of tests does not matter.
class SidebarPeeksTest : public ModelSuite {
    Q_OBJECT

protected:
    void setUpTest() override
    {
        FrameClock::shared().reset();
        // With the clock in manual mode, time passes when a test calls advance(), so the reopening
        // guard is checked without real waiting.
        FrameClock::shared().setManual(true);
        PeekPopovers::resetForTesting();
        // Fixes one form of popover for these tests, so that anchor() does not depend on which
        // mode would be picked otherwise.
        TolvaPopover::setForcedMode(TolvaPopover::Mode::overlay);
    }

private Q_SLOTS:
    // A click on the host's button within 0.4 s of its peek's dismissal does not reopen it.
    void reopenGuard()
    {
        // The dismissal is kept per name: "populate" stays clickable while "quickPolls" is held
        // back.
        PeekPopovers::noteDismissed(u"quickPolls"_s);
        QVERIFY(PeekPopovers::ignoresClick(u"quickPolls"_s));
        QVERIFY(!PeekPopovers::ignoresClick(u"populate"_s));
        FrameClock::shared().advance(0.39);
        QVERIFY(PeekPopovers::ignoresClick(u"quickPolls"_s));
        // The steps add up to 0.39 + 0.02 = 0.41 s, just past the limit of 0.4, so the two checks
        // enclose it from both sides.
        FrameClock::shared().advance(0.02);
        QVERIFY(!PeekPopovers::ignoresClick(u"quickPolls"_s));
    }

    // Shown only once in a window; hidden and shown again within one turn it stays open; an outside press dismisses.
    void anchor()
    {
        QWidget window;
        window.resize(400, 300);
        auto* control = new QWidget(&window);
        control->setGeometry(10, 10, 40, 20);
        auto* elsewhere = new QWidget(&window);
        elsewhere->setGeometry(200, 200, 50, 50);
        // Declared after the window, so the anchor is destroyed before the control it points to.
        PeekAnchor anchor(control);
        int dismissed = 0;
        // A factory, not a widget: each call makes a new label without a parent, so whoever calls
        // it has to take ownership.
        const auto content = [] { return new QLabel(u"Peek"_s); };
        anchor.update(
            true, [&] { ++dismissed; }, content);
        QVERIFY(!anchor.popoverShown()); // no window on screen yet
        // The wish to show is remembered although nothing could be shown, so watching() and
        // popoverShown() are separate states.
        QVERIFY(anchor.watching());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The same request as before now succeeds because the window is exposed.
        anchor.update(
            true, [&] { ++dismissed; }, content);
        QVERIFY(anchor.popoverShown());
        QCOMPARE(PeekPopovers::open(), 1);
        // Both calls come before the event loop gets a turn, so the closing must not take effect
        // in between. An open count of 1 afterwards also shows that no second popover was added
        // beside the first.
        anchor.update(
            false, [&] { ++dismissed; }, content);
        anchor.update(
            true, [&] { ++dismissed; }, content);
        QCoreApplication::processEvents();
        QVERIFY(anchor.popoverShown());
        QCOMPARE(PeekPopovers::open(), 1);
        QTest::mousePress(elsewhere, Qt::RightButton);
        // At least one report is asked for, not exactly one, so a host's dismiss callback should
        // bear being called again.
        QVERIFY(dismissed >= 1);
        // The host answers the dismissal by asking for false, and needs no callback for that.
        // Watching ends within the call, while the popover may take some turns of the event loop
        // to go, hence the retrying check that follows.
        anchor.update(false, {}, content);
        QVERIFY(!anchor.watching());
        QTRY_VERIFY(!anchor.popoverShown());
        QCOMPARE(PeekPopovers::open(), 0);
    }

    // A chip runs only the length pick; the rest of the row runs only the setup.
    void peekRowClicks()
    {
        int setups = 0;
        QList<Length> picked;
        PeekRow row(
            u"Intro"_s, 14, { Length::ofMinutes(30), Length::whole() }, false, [&] { ++setups; },
            [&](const Length& length) { picked.append(length); });
        // The extra 40 pixels leave free room to the right of the chips, so that the later click 3
        // pixels from the right edge lands on the row itself.
        row.resize(row.sizeHint().width() + 40, 26);
        // Chip indexes follow the order of the lengths passed in: 0 is 30 minutes, 1 is the whole
        // slot.
        QTest::mouseClick(&row, Qt::LeftButton, {}, row.chipRect(1).center().toPoint());
        QCOMPARE(picked, QList<Length> { Length::whole() });
        QCOMPARE(setups, 0);
        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(row.width() - 3, 13));
        QCOMPARE(setups, 1);
        // The count is still 1, so the click beside the chips did not also pick a length.
        QCOMPARE(picked.size(), 1);
        QVERIFY(!row.toggle());
    }

    // The peek's row and its "+" are tinted under the pointer and act on a left
    // click released inside them only (the "+" not while it is off).
    void hoverTargetsClick_data()
    {
        QTest::addColumn<bool>("row");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("peek row") << true << true;
        QTest::newRow("add button") << false << true;
        QTest::newRow("add button, off") << false << false;
    }
    // Both widgets are driven through their common base, so one sequence checks the same rules for
    // each: hover, then the clicks that must do nothing, then the one that must act.
    void hoverTargetsClick()
    {
        QFETCH(bool, row);
        QFETCH(bool, enabled);
        int acts = 0;
        std::unique_ptr<ListHoverTarget> target;
        if (row)
            target = std::make_unique<PeekRow>(u"Intro"_s, 14, QList<Length> {}, false, [&] { ++acts; });
        else
            target = std::make_unique<AddStructureButton>(14, u"Create Poll"_s, [&] { ++acts; });
        target->setEnabled(enabled);
        // The width is kept to at least 40, so the hover point at (3, 3) lies inside even when the
        // hint is narrow.
        target->resize(std::max(40, target->sizeHint().width()), target->sizeHint().height());
        // The widget is never shown, so the pointer's arrival is sent by hand. sendEvent delivers
        // it before returning, and hovered() can be read at once. It is expected to be true for
        // the switched-off button as well.
        QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        QCoreApplication::sendEvent(target.get(), &enter);
        QVERIFY(target->hovered());
        const QPoint inside = target->rect().center();
        QTest::mouseClick(target.get(), Qt::RightButton, {}, inside);
        // Press and release are split here: the press is inside, but the release at x = -5 lies
        // left of the widget, so together they must not count as a click.
        QTest::mousePress(target.get(), Qt::LeftButton, {}, inside);
        QTest::mouseRelease(target.get(), Qt::LeftButton, {}, QPoint(-5, inside.y()));
        QCOMPARE(acts, 0);
        QTest::mouseClick(target.get(), Qt::LeftButton, {}, inside);
        // Counts the whole sequence: the right click and the abandoned press added nothing, so an
        // enabled target stands at 1 and a disabled one at 0.
        QCOMPARE(acts, enabled ? 1 : 0);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(target.get(), &leave);
        QVERIFY(!target->hovered());
    }

    // One length offers no choice; the per-length items follow the length links only.
    void bookableSlotsMenu_data()
    {
        // Only the number of links varies. The page has two lengths in both cases, so the rows
        // show that the menu goes by links, not by lengths.
        QTest::addColumn<int>("links");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("one link") << 1
                                  << QStringList { u"Edit bookable slots “INTRO”…"_s, u"-"_s, u"Copy link"_s, u"-"_s,
                                         u"Create poll"_s, u"-"_s, u"Delete Bookable Slots…"_s };
        QTest::newRow("two links") << 2
                                   << QStringList { u"Edit bookable slots “INTRO”…"_s, u"-"_s, u"Copy 30m link"_s,
                                          u"Copy whole slot link"_s, u"-"_s, u"Create 30m poll"_s,
                                          u"Create whole slot poll"_s, u"-"_s, u"Delete Bookable Slots…"_s };
    }
    void bookableSlotsMenu()
    {
        QFETCH(int, links);
        QFETCH(QStringList, items);
        CalendarModel model;
        AdminPage page = pageOf(u"intro"_s, { Length::ofMinutes(30), Length::whole() });
        QList<AdminPage::LengthURL> urls { { Length::ofMinutes(30), u"https://book/intro?30"_s },
            { Length::whole(), u"https://book/intro?whole"_s } };
        // Takes the first links: 1 keeps the 30 minute link alone, which gives a plain "Copy
        // link"; 2 keeps both, and each entry then names its length.
        page.lengthUrls = urls.mid(0, links);
        BookableSlotsRow row(model, structureOf(u"s1"_s), page, 14);
        QMenu menu;
        row.fillMenu(&menu);
        QCOMPARE(texts(menu), items);
        // The row still shows both lengths when only one of them has a link.
        QCOMPARE(row.row()->times().size(), 2);
        // A single length is left out as a choice, so a page with just 30 minutes offers an empty
        // list, not a list of one.
        QVERIFY(BookableSlotsRow::offered(pageOf(u"one"_s, { Length::ofMinutes(30) })).isEmpty());
        QCOMPARE(BookableSlotsRow::switchName(true), u"Turn On Bookable Slots"_s);
        QCOMPARE(BookableSlotsRow::switchName(false), u"Turn Off Bookable Slots"_s);
        // The plain look shows the switch on for a page whose "off" is absent; the card look has none.
        QVERIFY(row.row()->toggle() && row.row()->toggle()->isOn());
        BookableSlotsRow card(model, structureOf(u"s1"_s), page, 12, true);
        QVERIFY(!card.row()->toggle());
    }

    // Quick polls: only running quick polls; a poll without a link has no "Copy link".
    void quickPolls()
    {
        CalendarModel model;
        Poll quick;
        quick.id = u"p1"_s;
        quick.title = u"Coffee"_s;
        quick.kind = u"quick"_s;
        quick.status = u"open"_s;
        // Each copy differs from the listed poll in one respect, here the status and below the
        // missing kind. Dropping either condition from the peek's filter would therefore give two
        // rows instead of one.
        Poll booked = quick;
        booked.id = u"p2"_s;
        booked.status = u"booked"_s;
        Poll plain = quick;
        plain.id = u"p3"_s;
        plain.kind = std::nullopt;
        model.polls().setPolls({ quick, booked, plain });
        int done = 0;
        QuickPollsPeek peek(model, 14, [&] { ++done; });
        QCOMPARE(peek.rows().size(), 1);
        QCOMPARE(peek.rows().first()->title(), u"Coffee"_s);
        QVERIFY(peek.minimumWidth() >= 240);
        QMenu menu;
        peek.fillMenu(&menu, quick);
        // The separator stands first even with nothing above it, so the menu without a link starts
        // with "-".
        QCOMPARE(texts(menu), (QStringList { u"-"_s, u"Delete Poll…"_s }));
        // Only the local poll gets the link; the model still holds the one without. The entry that
        // appears shows that fillMenu goes by the poll passed to it.
        quick.shareUrl = u"https://vote/p1"_s;
        QMenu linked;
        peek.fillMenu(&linked, quick);
        QCOMPARE(texts(linked), (QStringList { u"Copy link"_s, u"-"_s, u"Delete Poll…"_s }));
        // The same peek must lose its row when the model changes, without being built again.
        model.polls().setPolls({});
        ModelEnvironment::settle();
        QVERIFY(peek.rows().isEmpty());
    }

    // Populate: live structures with live pages, archived pages left out, switched-off pages kept.
    void populate()
    {
        Structure live = structureOf(u"s1"_s, u"Office"_s);
        AdminPage off = pageOf(u"off"_s, {});
        off.off = true;
        // The middle page is archived and the last is switched off, so the two states are told
        // apart within one structure.
        live.pages
            = { pageOf(u"a"_s, { Length::ofMinutes(30), Length::ofMinutes(60) }), pageOf(u"old"_s, {}, true), off };
        // The other two structures fail for different reasons: this one is archived itself
        // although its page is live, the next is live but has only an archived page.
        Structure archived = structureOf(u"s2"_s);
        archived.status = u"archived"_s;
        archived.pages = { pageOf(u"b"_s, {}) };
        Structure empty = structureOf(u"s3"_s);
        empty.pages = { pageOf(u"c"_s, {}, true) };
        QCOMPARE(idsOf(PopulatePeek::listed({ live, archived, empty })), QStringList { u"s1"_s });
        CalendarModel model;
        Overview overview;
        overview.sites = { live, archived, empty };
        model.setOverview(overview);
        QList<std::optional<Length>> picks;
        PopulatePeek peek(model, 14, [&](const AdminPage&, const QString& id, std::optional<Length> length) {
            QCOMPARE(id, u"s1"_s);
            picks.append(length);
        });
        // Of the three pages of "s1", "a" and "off" remain. The first row carries its 30 and 60
        // minute choices, and the last has none because its page lists no lengths.
        QCOMPARE(peek.rows().size(), 2);
        QCOMPARE(peek.rows().first()->times().size(), 2);
        QCOMPARE(peek.rows().last()->times().size(), 0);
    }
};

TOLVA_TEST_MAIN(SidebarPeeksTest)
#include "tst_SidebarPeeks.moc"
