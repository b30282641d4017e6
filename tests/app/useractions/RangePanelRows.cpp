// The range panel through the window: picking time ranges on the grid shows
// its choices; typing over the range, the arrow keys and Return act on it;
// the page chooser and the copy rows work against the demo server.
#include "UserActionsScene.h"

#include "app/range/RangeCard.h"
#include "app/range/RangeChoices.h"
#include "app/range/RangePanel.h"
#include "app/range/SlotsDropdown.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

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

} // namespace rangepanel

void addRangePanelRows(const Row& row)
{
    using namespace rangepanel;

    row(
        "a dragged time range shows the range panel", [](Scene& s) { pickRange(s, 14 * 60, 15 * 60); },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(shown(s), 3'000);
            QCOMPARE(s.model().editRanges().size(), 1);
            QVERIFY(s.model().rangePanelShown());
            QVERIFY(child<RangeCard>(s, u"rangeCard:new"_s));
            QVERIFY(child<RangeCard>(s, u"rangeCard:quickPoll"_s));
            QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(s, u"fromSlots"_s), 3'000);
            auto* within = child<QLabel>(s, u"within"_s);
            QVERIFY(within);
            QVERIFY(within->text().startsWith(u"Within time range "_s));
            // The demo's rooms are free on a weekday afternoon.
            QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(s, u"resources"_s), 5'000);
            s.pictureBothSchemes(u"range-panel-one-range"_s);
        });

    row(
        "a second range picked with Ctrl joins the first",
        [](Scene& s) {
            pickRange(s, 14 * 60, 15 * 60);
            QTRY_VERIFY_WITH_TIMEOUT(shown(s), 3'000);
            pickRange(s, 10 * 60, 11 * 60, Qt::ControlModifier, 1);
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(s.model().editRanges().size(), 2, 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(s, u"within"_s), 3'000);
            QTRY_COMPARE(child<QLabel>(s, u"within"_s)->text(), u"Within 2 time ranges"_s);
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
            QTRY_VERIFY_WITH_TIMEOUT(s.model().drafting(), 3'000);
            QVERIFY(s.model().rangePanelShown());
            QCOMPARE(s.model().rangeDraftKey(), std::optional(s.model().selection()->key));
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
            QTRY_VERIFY_WITH_TIMEOUT(s.model().drafting(), 3'000);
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
            QTRY_VERIFY_WITH_TIMEOUT(s.model().drafting(), 3'000);
            QCOMPARE(s.model().rangePanel().lit(), std::nullopt);
        });

    row(
        "the page chooser picks a page and length for the slot rows",
        [](Scene& s) {
            s.model().setRangeSlotsPick(std::nullopt);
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
            QVERIFY(s.model().rangeSlotsPick());
            QTRY_VERIFY(child<RowLine>(s, u"rowLine:slotsMessage"_s)
                && child<RowLine>(s, u"rowLine:slotsMessage"_s)->row().enabled);
            QCOMPARE(child<SlotsDropdown>(s, u"slotsDropdown"_s)->faceText(),
                s.model().rangeSlotsPage()->second.title + u' ' + s.model().rangeSlotsPick()->length.label());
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
}

} // namespace useractions
