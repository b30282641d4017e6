// The month view in the signed-in window: switching to it with the view
// buttons, scrolling by wheel and touchpad, Today, picking days, selecting an
// entry and opening a day with a double click.
#include "UserActionsScene.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/grid/PickedRangesSection.h"

#include "app/chrome/ToolbarButton.h"
#include "app/month/MonthCanvas.h"
#include "app/month/MonthGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace useractions {

namespace month {

    MonthGrid* grid(Scene& s)
    {
        auto* pane = qobject_cast<CalendarPane*>(s.content().calendarPane());
        return pane ? pane->monthGrid() : nullptr;
    }

    MonthCanvas* canvas(Scene& s)
    {
        MonthGrid* shown = grid(s);
        return shown && shown->isVisible() ? shown->canvas() : nullptr;
    }

    /// Clicks the view switcher's segment titled `title`.
    void clickSegment(Scene& s, const QString& title)
    {
        QAbstractButton* segment = nullptr;
        for (QAbstractButton* button : s.window().findChildren<QAbstractButton*>())
            if (button->text() == title && button->isVisible())
                segment = button;
        QVERIFY2(segment, qPrintable(title));
        QTest::mouseClick(segment, Qt::LeftButton, {}, segment->rect().center());
    }

    /// Clicks the top bar's arrow whose tip is `tip` ("Previous", "Next").
    void clickArrow(Scene& s, const QString& tip)
    {
        ToolbarButton* arrow = nullptr;
        for (ToolbarButton* button : s.window().findChildren<ToolbarButton*>())
            if (button->look().tip == tip && button->isVisible())
                arrow = button;
        QVERIFY2(arrow, qPrintable(tip));
        QTest::mouseClick(arrow, Qt::LeftButton, {}, arrow->rect().center());
    }

    /// Switches to the month view with its button and waits for the rows.
    void open(Scene& s)
    {
        clickSegment(s, u"Month"_s);
        QTRY_VERIFY_WITH_TIMEOUT(canvas(s) && !canvas(s)->rows().empty(), 5'000);
        QTRY_VERIFY_WITH_TIMEOUT(!canvas(s)->animating(), 3'000);
        QTest::qWait(100);
    }

    /// Back to the day and week canvas with the switcher's other segment.
    void close(Scene& s)
    {
        s.model().pickedRanges().setEditRanges({});
        if (!s.model().month())
            return;
        for (QAbstractButton* button : s.window().findChildren<QAbstractButton*>()) {
            auto* segment = qobject_cast<SegmentButton*>(button);
            if (segment && segment->isVisible() && segment->text() != u"Month"_s && segment->text() != u"Today"_s) {
                QTest::mouseClick(segment, Qt::LeftButton, {}, segment->rect().center());
                break;
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(!s.model().month(), 3'000);
    }

    /// The middle of a day's cell, in the window's coordinates.
    QPoint dayPoint(Scene& s, QDate day, double y = -1)
    {
        MonthCanvas* shown = canvas(s);
        const std::optional<QRectF> frame = shown->cellFrame(QDateTime(day, QTime(0, 0)));
        if (!frame)
            return {};
        const QPointF inCell(frame->center().x(), y < 0 ? frame->center().y() : frame->top() + y);
        return shown->mapTo(&s.window(), inCell.toPoint());
    }

    /// One wheel event over the month canvas.
    void wheel(Scene& s, QPoint pixels, QPoint angle, Qt::ScrollPhase phase, ulong time)
    {
        MonthCanvas* shown = canvas(s);
        QWindow* handle = s.window().windowHandle();
        const QPointF point = shown->mapTo(&s.window(), shown->rect().center());
        QWheelEvent event(point, handle->mapToGlobal(point), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false);
        event.setTimestamp(time);
        QApplication::sendEvent(handle, &event);
    }

    QDateTime monthOf(const CalendarModel& model, QDate day)
    {
        return model.monthStart(QDateTime(day, QTime(12, 0)));
    }

    /// Where the first timed entry of a writable calendar that does not
    /// repeat is listed in the day's cell (window coordinates), and its event;
    /// none when there is none.
    std::optional<std::pair<QPoint, CalendarEvent>> timedEntry(Scene& s, QDate day)
    {
        MonthCanvas* shown = canvas(s);
        const qint64 week = shown->week(QDateTime(day, QTime(12, 0)));
        const monthview::DayLists& lists = shown->entries(week);
        const QList<monthview::Entry>& entries = lists[day.dayOfWeek() - 1];
        for (qsizetype i = 0; i < entries.size() && i < 3; ++i) {
            const CalendarEvent& event = entries[i].event();
            if (!entries[i].allDay() && event.calendarId == u"work"_s && event.eventId && !event.recurringEventId)
                return std::pair { dayPoint(s, day, monthview::listTop + i * monthview::entryHeight + 8), event };
        }
        return std::nullopt;
    }

    /// The card's title field, once the card shows the event keyed `key`.
    QPlainTextEdit* cardTitle(const QString& key)
    {
        InspectorPanel* panel = Inspector::shared().panel();
        if (!panel || !panel->isVisible() || !panel->content()
            || panel->content()->property("selectionKey").toString() != key)
            return nullptr;
        auto* field = panel->content()->findChild<QPlainTextEdit*>(u"title"_s);
        return field && field->isVisible() ? field : nullptr;
    }

    /// The first days of the views the server was asked to read the
    /// workbench's snapshot for (as a load around a new month does), from
    /// its `since`th request on.
    QList<QDate> snapshotViews(Scene& s, qsizetype since)
    {
        QList<QDate> views;
        const QList<FakeServer::Request>& requests = s.server->requests();
        for (qsizetype i = since; i < requests.size(); ++i)
            if (requests[i].path == FakeServer::adminPath(u"structures/workbench"_s))
                views.append(QDate::fromString(requests[i].query().value(u"from"_s), Qt::ISODate));
        return views;
    }

    /// Whether `view` (its first day) is the month view of `month`: the week holding its first day.
    bool viewOf(QDate view, const QDateTime& month)
    {
        const QDate first = month.toLocalTime().date();
        return view <= first && view.daysTo(first) < 7;
    }

    /// The event's title as the server has it.
    QString serverTitle(Scene& s, const CalendarEvent& event)
    {
        return s.demo->event(event.eventId.value_or(QString())).value(u"title"_s).toString();
    }

} // namespace month

void addMonthRows(const Row& row)
{
    // The Month button shows the month view; wheel notches and a touchpad
    // swipe scroll it (the anchor follows the month in view and the server is
    // asked for it), and Today scrolls back.
    row(
        "month view: switch, scroll by wheel and touchpad, Today",
        [](Scene& s) {
            month::open(s);
            if (QTest::currentTestFailed())
                return;
            s.pictureBothSchemes(u"end-to-end-actions-month-view"_s);
            s.before = s.model().anchor();
            s.seen.append(QString::number(s.server->requests().size()));
            ulong time = 5'000'000;
            // Six notches toward later weeks: two weeks at least.
            for (int notch = 0; notch < 6; ++notch) {
                month::wheel(s, QPoint(), QPoint(0, -120), Qt::NoScrollPhase, time += 40);
                QTest::qWait(40);
            }
            QTest::qWait(600);
            s.seen.append(QString::number(month::canvas(s)->position()));
            s.seen.append(month::canvas(s)->shownMonth().toString(Qt::ISODate));
            // A touchpad swipe with phases, three rows further.
            const int total = int(month::canvas(s)->rowHeight() * 3);
            month::wheel(s, QPoint(0, 0), QPoint(0, 0), Qt::ScrollBegin, time += 16);
            for (int done = 0; done < total; done += 20) {
                month::wheel(s, QPoint(0, -20), QPoint(0, -80), Qt::ScrollUpdate, time += 16);
                QTest::qWait(16);
            }
            QTest::qWait(150);
            month::wheel(s, QPoint(), QPoint(), Qt::ScrollEnd, time += 150);
            QTest::qWait(800);
        },
        [](Scene& s) {
            MonthCanvas* shown = month::canvas(s);
            QVERIFY(shown);
            const qsizetype requestsBefore = s.seen.value(0).toLongLong();
            const double afterWheel = s.seen.value(1).toDouble();
            const QDateTime monthAfterWheel = QDateTime::fromString(s.seen.value(2), Qt::ISODate);
            QCOMPARE(afterWheel, std::round(afterWheel));
            QVERIFY(shown->position() >= afterWheel + 2);
            QCOMPARE(shown->position(), std::round(shown->position()));
            QVERIFY(s.model().anchor() > s.before);
            QCOMPARE(s.model().anchor(), shown->shownMonth());
            // The model loads around the new month once the scrolling rests,
            // once per resting: the server is asked for the month the wheel
            // came to rest on, and the swipe's three weeks cross a month at
            // most once.
            QVERIFY(monthAfterWheel > s.before);
            QTRY_VERIFY_WITH_TIMEOUT(!month::snapshotViews(s, requestsBefore).isEmpty(), 5'000);
            QTest::qWait(300);
            const QList<QDate> views = month::snapshotViews(s, requestsBefore);
            QStringList days;
            for (const QDate& view : views)
                days.append(view.toString(Qt::ISODate));
            const QString asked = u"asked for the views of "_s + days.join(u", "_s);
            QVERIFY2(!views.isEmpty() && month::viewOf(views.first(), monthAfterWheel), qPrintable(asked));
            QVERIFY2(views.size() == 1 || (views.size() == 2 && month::viewOf(views.last(), shown->shownMonth())),
                qPrintable(asked));
            // The Next arrow scrolls to the following month.
            const QDateTime before = shown->shownMonth();
            month::clickArrow(s, u"Next"_s);
            QTRY_COMPARE_WITH_TIMEOUT(shown->shownMonth(), s.model().monthStart(before.addDays(40)), 3'000);
            QTRY_COMPARE_WITH_TIMEOUT(shown->position(), double(shown->week(shown->shownMonth())), 3'000);
            // Today scrolls back to this month.
            month::clickSegment(s, u"Today"_s);
            QTRY_COMPARE_WITH_TIMEOUT(shown->shownMonth(), month::monthOf(s.model(), s.tuesday), 3'000);
            QTRY_COMPARE_WITH_TIMEOUT(
                shown->position(), double(shown->week(month::monthOf(s.model(), s.tuesday))), 3'000);
            month::close(s);
        });

    // Dragging across days picks them as one all-day range with a band over the
    // cells; a click on an entry selects its event.
    row(
        "month view: pick days, select an entry",
        [](Scene& s) {
            month::open(s);
            if (QTest::currentTestFailed())
                return;
            const QPoint from = month::dayPoint(s, s.monday(), 8);
            const QPoint to = month::dayPoint(s, s.monday().addDays(3), 8);
            QTest::mousePress(s.window().windowHandle(), Qt::LeftButton, {}, from);
            QTest::mouseMove(s.window().windowHandle(), from + QPoint(10, 0));
            QTest::mouseMove(s.window().windowHandle(), to);
            QTest::mouseRelease(s.window().windowHandle(), Qt::LeftButton, {}, to);
            QTest::qWait(200);
            s.pictureBothSchemes(u"end-to-end-actions-month-picked"_s);
        },
        [](Scene& s) {
            const QList<PickedRange> ranges = s.model().pickedRanges().editRanges();
            QCOMPARE(ranges.size(), 1);
            QVERIFY(ranges.first().allDay);
            QCOMPARE(ranges.first().start.toLocalTime().date(), s.monday());
            QCOMPARE(ranges.first().end.toLocalTime().date(), s.monday().addDays(4));
            QCOMPARE(month::canvas(s)->bandRects().size(), 1);
            QVERIFY(s.model().pickedRanges().editRangeRect());

            // The first entry of the demo Tuesday, as painted.
            s.model().pickedRanges().setEditRanges({});
            MonthCanvas* shown = month::canvas(s);
            const qint64 week = shown->week(QDateTime(s.tuesday, QTime(12, 0)));
            const monthview::DayLists& lists = shown->entries(week);
            QVERIFY(!lists[1].isEmpty());
            const QString key = lists[1].first().key();
            QTest::mouseClick(
                s.window().windowHandle(), Qt::LeftButton, {}, month::dayPoint(s, s.tuesday, monthview::listTop + 8));
            QTRY_COMPARE_WITH_TIMEOUT(
                s.model().editState().selection() ? s.model().editState().selection()->key : QString(), key, 3'000);
            QTRY_COMPARE_WITH_TIMEOUT(shown->selectedKey(), std::optional<QString>(key), 3'000);
            s.pictureBothSchemes(u"end-to-end-actions-month-selected"_s);
            s.model().editState().setSelection(std::nullopt);
            // With the Google link lapsed the entries are greyed.
            ServerReach::shared().google(GoogleLapse { u"lapsed"_s, std::nullopt });
            QTRY_VERIFY_WITH_TIMEOUT(shown->greyed(), 3'000);
            s.pictureBothSchemes(u"end-to-end-actions-month-greyed"_s);
            ServerReach::shared().google(std::nullopt);
            QTRY_VERIFY_WITH_TIMEOUT(!shown->greyed(), 3'000);
            // Short rows list fewer entries and count the rest on a "more" line.
            for (const bool dark : { true, false }) {
                MonthGrid small(s.model());
                small.setObjectName(u"monthMore"_s);
                small.resize(760, 420);
                small.refresh(dark);
                small.show();
                QVERIFY(QTest::qWaitForWindowExposed(&small));
                small.refresh(dark);
                QTest::qWait(150);
                const QString fault = keepPicture(
                    small, u"end-to-end-actions-month-more"_s + (dark ? u"-dark.png"_s : u"-light.png"_s));
                QVERIFY2(fault.isEmpty(), qPrintable(fault));
            }
            month::close(s);
        });

    // A title being typed stays with its event: after a click on another
    // entry (the month view takes no focus) the card shows the other event's
    // own title, Return there renames nothing, and the typed title was saved
    // once, on the first event.
    row(
        "month view: a title typed, then another entry clicked",
        [](Scene& s) {
            month::open(s);
            if (QTest::currentTestFailed())
                return;
            const auto first = month::timedEntry(s, s.tuesday);
            const auto second = month::timedEntry(s, s.tuesday.addDays(1));
            QVERIFY(first && second);
            s.seen = { first->second.eventId.value(), second->second.eventId.value(), first->second.title,
                second->second.title };
            QTest::mouseClick(s.window().windowHandle(), Qt::LeftButton, {}, first->first);
            QPlainTextEdit* title = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((title = month::cardTitle(first->second.key())), 5'000);
            QTest::mouseClick(title->viewport(), Qt::LeftButton, {}, title->viewport()->rect().center());
            QTRY_VERIFY(title->hasFocus());
            QTest::keyClick(title, Qt::Key_End);
            QTest::keyClicks(title, u" zq"_s);
            QTest::mouseClick(s.window().windowHandle(), Qt::LeftButton, {}, second->first);
            QTRY_VERIFY_WITH_TIMEOUT((title = month::cardTitle(second->second.key())), 5'000);
            s.seen.append(title->toPlainText());
            QTest::mouseClick(title->viewport(), Qt::LeftButton, {}, title->viewport()->rect().center());
            QTest::keyClick(title, Qt::Key_Return);
        },
        [](Scene& s) {
            const QString firstId = s.seen.value(0);
            const QString secondId = s.seen.value(1);
            // The second card showed the second event's own title.
            QCOMPARE(s.seen.value(4), s.seen.value(3));
            QTRY_COMPARE_WITH_TIMEOUT(
                s.demo->event(firstId).value(u"title"_s).toString(), s.seen.value(2) + u" zq"_s, 8'000);
            s.settle();
            QCOMPARE(s.demo->event(secondId).value(u"title"_s).toString(), s.seen.value(3));
            int carried = 0;
            for (const FakeServer::Request& request : writes(*s.server))
                if (QString::fromUtf8(request.body).contains(u" zq"_s)) {
                    ++carried;
                    QVERIFY(QString::fromUtf8(request.body).contains(firstId));
                }
            QCOMPARE(carried, 1);
            // The first event gets its title back for the rows after this one.
            const std::optional<CalendarEvent> first = s.model().event(EventRef { u"work"_s, firstId });
            QVERIFY(first);
            s.model().gridEdits().changeEvent(*first->ref(), s.seen.value(2));
            QTRY_COMPARE_WITH_TIMEOUT(s.demo->event(firstId).value(u"title"_s).toString(), s.seen.value(2), 8'000);
            s.model().editState().setSelection(std::nullopt);
            month::close(s);
        });

    // A double click on a day leaves the month view and shows that day.
    row(
        "month view: double click opens the day",
        [](Scene& s) {
            month::open(s);
            if (QTest::currentTestFailed())
                return;
            QTest::mouseDClick(
                s.window().windowHandle(), Qt::LeftButton, {}, month::dayPoint(s, s.tuesday.addDays(2), 4));
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().month(), 3'000);
            QVERIFY(!month::grid(s)->isVisible());
            bool shown = false;
            for (const QDateTime& day : s.model().days())
                shown = shown || day.toLocalTime().date() == s.tuesday.addDays(2);
            QVERIFY(shown);
            QTRY_VERIFY_WITH_TIMEOUT(s.canvas().isVisible(), 3'000);
        });
}

} // namespace useractions
