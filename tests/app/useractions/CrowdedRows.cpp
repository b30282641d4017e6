// The rows of a crowded week: titles far longer than their boxes and bars,
// an event over an open time, in the week canvas and in the month view, and
// the card of an all-day event.
#include "../UserActionsScene.h"

#include "app/month/MonthCanvas.h"
#include "app/month/MonthGrid.h"
#include "base/Clock.h"
#include "canvas/LayerDump.h"
#include "model/grid/EditStateSection.h"
#include "ui/style/Color.h"
#include "ui/style/TextInk.h"

namespace useractions {

namespace crowded {

    /// The demo's crowded week, loaded and drawn.
    void stage(Scene& s)
    {
        s.demo->addCrowdedWeek(s.tuesday);
        s.key(Qt::Key_R, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(s.model().event(EventRef { u"work"_s, u"deep-dive"_s }), 8'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
        QTRY_VERIFY_WITH_TIMEOUT(endtoend::timedEvent(s.canvas(), u"deep-dive"_s), 5'000);
        s.settle();
    }

    /// Takes the crowded week away again and reads the week afresh.
    void unstage(Scene& s)
    {
        s.demo->removeCrowdedWeek();
        s.key(Qt::Key_R, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!s.model().event(EventRef { u"work"_s, u"deep-dive"_s }), 8'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
        s.settle();
    }

    /// Every shown box of the canvas whose name starts with `prefix`, with
    /// the rectangles of its shown texts, in the coordinates of the root layer.
    struct DrawnBox {
        QString name;
        QRectF frame;
        QList<std::pair<QString, QRectF>> texts;
    };
    void boxesIn(const LayerDump& layer, QPointF origin, const QString& prefix, QList<DrawnBox>& found)
    {
        if (layer.hidden || layer.opacity <= 0)
            return;
        const QPointF at = origin + layer.frame.topLeft();
        if (layer.name.startsWith(prefix)) {
            DrawnBox box { layer.name, QRectF(at, layer.frame.size()), {} };
            for (const LayerDump& part : layer.sublayers)
                if (!part.hidden && part.opacity > 0 && !part.text.isEmpty())
                    box.texts.append({ part.text, part.frame.translated(at) & box.frame });
            found.append(box);
            return;
        }
        for (const LayerDump& sub : layer.sublayers)
            boxesIn(sub, at, prefix, found);
    }

    /// The texts of the availability's boxes drawn over an event's box.
    QStringList textsOverEvents(Scene& s)
    {
        const LayerDump root = s.canvas().rootLayer()->dump();
        QList<DrawnBox> events;
        QList<DrawnBox> blocks;
        boxesIn(root, QPointF(), u"e|"_s, events);
        boxesIn(root, QPointF(), u"b|"_s, blocks);
        QStringList over;
        for (const DrawnBox& block : blocks)
            for (const auto& [text, rect] : block.texts)
                for (const DrawnBox& event : events)
                    if (rect.intersects(event.frame))
                        over.append(u"\""_s + text + u"\" over "_s + event.name);
        return over;
    }

    /// The all-day bar of the event `eventId` in window coordinates.
    std::optional<QRectF> allDayBar(Scene& s, const QString& eventId)
    {
        CalendarCanvas& canvas = s.canvas();
        for (const AllDayItem& item : canvas.snapshot().allDay)
            if (item.event.eventId == eventId) {
                const QRectF frame = canvas.allDayFrame(item);
                const QPointF origin = canvas.mapTo(&s.window(), QPoint(0, 0));
                return frame.translated(
                    origin + QPointF(CalendarCanvas::gutter - canvas.viewport().offset * canvas.dayWidth(), 0));
            }
        return std::nullopt;
    }

} // namespace crowded

void addCrowdedRows(const Row& row)
{
    // Long titles end in a fade inside their bars and boxes, an open time's
    // label keeps off the event over it, and the card of an all-day event
    // stays inside the window; in the month view the long titles fade too.
    row(
        "crowded week: long titles, an event over an open time, an all-day card",
        [](Scene& s) {
            crowded::stage(s);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(endtoend::wheelIntoView(s.canvas(), u"deep-dive"_s, s.hour()));
            s.settle();
            s.pictureBothSchemes(u"end-to-end-actions-crowded-week"_s);
            // The availability under "Deep dive" being edited: its open times
            // stand at their stripes with their names and times.
            s.chooseInStructureMenu(u"intro"_s, u"Edit availability \u201cIntro calls\u201d\u2026"_s);
            QTRY_VERIFY_WITH_TIMEOUT(s.model().editState().edit() && s.structurePane(), 5'000);
            QCOMPARE(s.model().editState().edit()->structureId, u"intro"_s);
            QTest::qWait(600);
            s.pictureBothSchemes(u"end-to-end-actions-crowded-availability-edit"_s);
            // Monday's open time and "Deep dive" share 10:30 to 11:30: the open
            // time's name and time keep above the event.
            QVERIFY(!s.canvas().snapshot().blocks.isEmpty());
            const QStringList over = crowded::textsOverEvents(s);
            QVERIFY2(over.isEmpty(), qPrintable(over.join(u"; "_s)));
            s.model().editState().setEdit(std::nullopt);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().editState().edit(), 3'000);
            s.settle();
            month::open(s);
            if (QTest::currentTestFailed())
                return;
            s.pictureBothSchemes(u"end-to-end-actions-crowded-month"_s);
            month::close(s);
            s.settle();
        },
        [](Scene& s) {
            // Today's number and the current time's badge are white on today's
            // red, drawn as pictures in the canvas's layers: read there, they
            // read at 3:1 in both schemes.
            const QString today = QString::number(Clock::shared().now().toLocalTime().date().day());
            const std::optional<bool> before = ColorScheme::isDark(&s.window());
            for (const bool dark : { true, false }) {
                ColorScheme::setDark(&s.window(), dark);
                QTest::qWait(400);
                TextInk::setReadsPictures(true);
                const QList<TextInk::Finding> found = TextInk::check(&s.window(), s.window().grab().toImage());
                TextInk::setReadsPictures(false);
                QStringList onRed;
                for (const TextInk::Finding& finding : found)
                    // Their white texts (a text the badge lies over reads against it too, but is not seen).
                    if (finding.ink.rgb() == QColor(Qt::white).rgb()
                        && (finding.text == today || finding.ground.rgb() == toColor(RGB::now()).rgb()))
                        onRed.append(finding.describe());
                QVERIFY2(onRed.isEmpty(), qPrintable(onRed.join(u"\n"_s)));
            }
            ColorScheme::setDark(&s.window(), before);
            QTest::qWait(200);

            // The all-day event's card.
            const std::optional<QRectF> bar = crowded::allDayBar(s, u"all-hands"_s);
            QVERIFY(bar);
            QTest::mouseClick(s.window().windowHandle(), Qt::LeftButton, {}, bar->center().toPoint());
            QTRY_VERIFY_WITH_TIMEOUT(
                s.model().editState().selection() && s.model().editState().selection()->key.contains(u"all-hands"_s),
                3'000);
            QTest::qWait(600);
            s.pictureBothSchemes(u"end-to-end-actions-crowded-all-day-card"_s);
            s.key(Qt::Key_Escape);
            s.model().editState().setSelection(std::nullopt);
            s.settle();
            crowded::unstage(s);
        });
}

} // namespace useractions
