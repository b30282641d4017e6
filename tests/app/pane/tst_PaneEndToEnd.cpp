// The first use end to end: the real calendar pane against the demo account
// of the test server, driven with mouse events, in real time.

#include "ModelTestSupport.h"
#include "TestMain.h"

#include "app/pane/CalendarPane.h"
#include "canvas/CalendarCanvas.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/FakeServer.h"

#include "TestArtefacts.h"
#include <QApplication>
#include <QDir>
#include <QMouseEvent>

namespace {

void collectTexts(const LayerDump& layer, QStringList& texts)
{
    if (!layer.text.isEmpty() && !layer.hidden)
        texts.append(layer.text);
    for (const LayerDump& sub : layer.sublayers)
        collectTexts(sub, texts);
}

bool shows(const QStringList& texts, const QString& title)
{
    return std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return text.contains(title); });
}

/// Saves a picture of `widget`; fails when it is empty or of one colour.
bool keepPicture(QWidget& widget, const QString& name)
{
    const QImage image = widget.grab().toImage();
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 7)
        for (int x = 0; x < image.width() && !varied; x += 7)
            varied = image.pixel(x, y) != first;
    return Artefacts::keep(image, name) && varied;
}

void mouse(QWidget* target, QEvent::Type type, QPointF point, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, point, target->mapToGlobal(point), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

class PaneEndToEndTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_env.setUpOnce(); }
    void init()
    {
        m_env.reset();
        // Real time: the edit queue's wait and the server's answers run as they would.
        Clock::install(nullptr);
        m_env.clock.reset();
    }

    void loadsTheWeekAndDragsAnEventAnHourDown();

private:
    ModelEnvironment m_env;
};

void PaneEndToEndTest::loadsTheWeekAndDragsAnEventAnHourDown()
{
    FakeServer server;
    QVERIFY(server.start());
    server.serveCatalogue();
    DemoServer demo(server);

    CalendarModel model;
    model.setConnection(Connection { server.origin(), demo.account().adminKey });
    CalendarPane pane(model);
    pane.resize(1280, 1400);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    model.reloadSoon();

    // The week arrives and its titles are drawn.
    QTRY_VERIFY_WITH_TIMEOUT(model.loadedRange() && !model.loading(), 30'000);
    QVERIFY2(!model.error(), qPrintable(model.error().value_or(QString())));
    CalendarCanvas* canvas = pane.canvas();
    const QStringList titles { u"Design review"_s, u"Lunch with Sam"_s, u"Sprint planning"_s, u"Team standup"_s };
    QStringList texts;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            texts.clear();
            collectTexts(canvas->rootLayer()->dump(), texts);
            return std::all_of(titles.begin(), titles.end(), [&](const QString& title) { return shows(texts, title); });
        }(),
        10'000);
    QVERIFY(keepPicture(pane, u"pane-week.png"_s));

    // Drag the single event one hour down: press, move past the threshold in steps, release.
    const QJsonObject before = demo.event(u"review"_s);
    const QDateTime start = QDateTime::fromString(before.value(u"start"_s).toString(), Qt::ISODate);
    const auto item = std::find_if(canvas->snapshot().events.begin(), canvas->snapshot().events.end(),
        [](const GridItem& shown) { return shown.key.startsWith(u"e:work:review"_s); });
    QVERIFY(item != canvas->snapshot().events.end());
    const QRectF frame = canvas->viewRect(canvas->frameOf(*item));
    QVERIFY2(canvas->rect().contains(frame.center().toPoint()), "the event is on screen");
    const QPointF from = frame.center();
    // The canvas may stretch the hours to fill its height: measure one.
    const double hour = canvas->y(11 * 60) - canvas->y(10 * 60);
    mouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (double dy = 2; dy <= hour; dy += 2) {
        mouse(canvas, QEvent::MouseMove, from + QPointF(0, dy), Qt::NoButton, Qt::LeftButton);
        QTest::qWait(2);
    }
    mouse(canvas, QEvent::MouseButtonRelease, from + QPointF(0, hour), Qt::LeftButton, Qt::NoButton);

    // The change reaches the server.
    QTRY_VERIFY_WITH_TIMEOUT(!demo.changes().isEmpty(), 20'000);
    const QJsonObject change = demo.changes().constLast();
    QCOMPARE(change.value(u"eventId"_s).toString(), u"review"_s);
    QCOMPARE(QDateTime::fromString(change.value(u"start"_s).toString(), Qt::ISODate), start.addSecs(3600));
    QCOMPARE(
        QDateTime::fromString(demo.event(u"review"_s).value(u"start"_s).toString(), Qt::ISODate), start.addSecs(3600));
    QVERIFY2(!model.error(), qPrintable(model.error().value_or(QString())));
    QTest::qWait(300);
    QVERIFY(keepPicture(pane, u"pane-week-after-drag.png"_s));
}

TOLVA_TEST_MAIN(PaneEndToEndTest)
#include "tst_PaneEndToEnd.moc"
