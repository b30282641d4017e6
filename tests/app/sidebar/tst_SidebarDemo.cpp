// The sidebar over the demo account of the test server: what the demo lists
// reaches the list, the mini month and the peeks, the demo keeps what the
// sidebar writes, and pictures of them, light and dark, are kept as artefacts.
#include "ModelTestSupport.h"
#include "NetTestSupport.h"
#include "TestArtefacts.h"
#include "TestMain.h"
#include "model/calendars/CalendarsSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/structures/StructuresSection.h"

#include "app/sidebar/CalendarList.h"
#include "app/sidebar/CalendarRow.h"
#include "app/sidebar/MiniMonth.h"
#include "app/sidebar/PeekAnchor.h"
#include "app/sidebar/PeekRow.h"
#include "app/sidebar/PopulatePeek.h"
#include "app/sidebar/QuickPollsPeek.h"
#include "app/sidebar/StructureRow.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/FakeServer.h"
#include "model/polls/PollsSection.h"
#include "model/preferences/PreferencesSection.h"
#include "ui/list/ListHeadings.h"
#include "ui/style/Animator.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"

#include <QImage>
#include <QJsonArray>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// Whether a picture shows something: more than one colour.
bool drawn(const QImage& image)
{
    // A null picture has no first pixel to compare with, so it counts as blank before anything is
    // read from it.
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    // Samples each third pixel both ways and stops at the first that differs from the top left
    // corner. A picture of 272 by 900 pixels is read at 91 × 300 points at most, so a detail lying
    // wholly between those points goes unnoticed.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

// The first structure with the id wins. An unknown id gives an empty object, from which a chained
// value(…).toArray() yields an empty array, so a caller's size check fails with a number instead
// of crashing.
QJsonObject structureIn(const QList<QJsonObject>& structures, const QString& id)
{
    for (const QJsonObject& structure : structures)
        if (structure.value(u"id"_s).toString() == id)
            return structure;
    return {};
}

} // namespace

// Each test runs against its own pair of servers: setUpTest builds them, loaded() and api() both
// reach them with the demo account's key, and cleanup drops them. Writes made through api() bypass
// the model, so a test sees them either in m_demo directly or in a model loaded afterwards.
class SidebarDemoTest : public ModelSuite {
    Q_OBJECT

protected:
    void setUpTest() override
    {
        // The animation switch, the shared clock and the popover bookkeeping are not tied to one
        // test object, so they are put into a known state before each test. cleanup turns the
        // first two back.
        Animator::setAnimationsEnabled(false);
        FrameClock::shared().reset();
        FrameClock::shared().setManual(true);
        PeekPopovers::resetForTesting();
        m_server = std::make_unique<FakeServer>();
        // A failed start returns from this function at once, which leaves m_demo null.
        QVERIFY(m_server->start());
        m_server->serveCatalogue();
        // The demo is built on a reference to the server, so the server has to exist first.
        m_demo = std::make_unique<DemoServer>(*m_server);
    }

    /// A model loaded from the demo account.
    std::unique_ptr<CalendarModel> loaded()
    {
        // Gives null when the load does not finish, reports an error or leaves one on the model.
        // QVERIFY cannot be used here because it returns without a value, so callers must check
        // the pointer before using it.
        auto model = std::make_unique<CalendarModel>();
        model->setConnection(Connection { m_server->origin(), m_demo->account().adminKey });
        ModelEnvironment::settle();
        const auto outcome = nettest::runVoid(model->load());
        if (!outcome.done || outcome.error || model->error())
            return nullptr;
        ModelEnvironment::settle();
        return model;
    }

    // Builds a new client on each call, with the same origin and key as loaded(), so no state
    // carries over in the client from one write to the next.
    AdminAPI api() const { return AdminAPI { m_server->origin(), m_demo->account().adminKey, false, false, {} }; }

private Q_SLOTS:
    // Qt Test runs this slot after each test function, also after a failed one, so the
    // process-wide settings are restored either way.
    void cleanup()
    {
        FrameClock::shared().setManual(false);
        Animator::setAnimationsEnabled(true);
        // The demo goes before the server it refers to.
        m_demo.reset();
        m_server.reset();
    }

    // The demo's calendars, availability, hidden calendar, quick poll and two-length page reach the sidebar.
    void listsTheDemo()
    {
        const auto model = loaded();
        QVERIFY(model);
        int availability = 0;
        for (const CalendarEntry& entry : model->calendars().calendarEntries())
            availability += entry.availability ? 1 : 0;
        QCOMPARE(availability, 2);
        // This preference is why "birthdays" is missing from the ordinary rows below and turns up
        // only among the hidden ones once they are unfolded.
        QVERIFY(model->preferences().sidebarHidden().contains(u"birthdays"_s));

        CalendarList list(*model);
        list.resize(272, 900);
        ModelEnvironment::settle();
        QVERIFY(list.row(u"work"_s) && list.row(u"home"_s));
        QVERIFY(!list.row(u"birthdays"_s));
        // isHidden() asks for an explicit hide. The list is never put on screen here, so
        // isVisible() would be false whatever the header's state.
        QVERIFY(!list.foldHeader()->isHidden());
        QCOMPARE(list.subheading(u"avail"_s)->text(), u"Divided"_s);
        QCOMPARE(list.subheading(u"avail-whole"_s)->text(), u"Whole"_s);
        for (const QString& id : { u"intro"_s, u"consult"_s, u"workshop"_s })
            QVERIFY2(list.structureRow(id), qPrintable(id));
        // Unfolding is written to the model, not to the list; the list has to pick it up by itself
        // before the hidden row can be found.
        model->preferences().setHiddenFolded(false);
        ModelEnvironment::settle();
        QVERIFY(list.hiddenRow(u"birthdays"_s));

        const QList<Poll> quick = model->polls().activeQuickPolls();
        QCOMPARE(quick.size(), 1);
        QCOMPARE(quick.first().title, u"Coffee chat"_s);
        QuickPollsPeek polls(*model, 14, [] {});
        QCOMPARE(polls.rows().size(), 1);

        const std::optional<Structure> consult = model->structures().structure(u"consult"_s);
        QVERIFY(consult);
        QCOMPARE(consult->pages.size(), 2);
        // Absent links count as an empty list, so a missing set shows up as 0 against 2 instead of
        // reading an empty optional.
        QCOMPARE(consult->pages.first().lengthUrls.value_or(QList<AdminPage::LengthURL>()).size(), 2);
        QVERIFY(!consult->pages.last().lengthUrls);
        PopulatePeek populate(*model, 14, [](const AdminPage&, const QString&, std::optional<Length>) {});
        QCOMPARE(populate.rows().size(), 4);
    }

    // The demo keeps the sidebar's writes: calendar changes, page changes and deletions, polls and the order.
    void keepsWrites()
    {
        QVERIFY(nettest::run(api().changeCalendar(u"home"_s, u"House"_s, u"#ff0000"_s)).done);
        // Positions matter: "home" is expected second and "birthdays" last among the demo's
        // calendars, so reordering them breaks these lookups.
        QCOMPARE(m_demo->calendars().at(1).value(u"summary"_s).toString(), u"House"_s);
        // A calendar the account may only read keeps its name.
        QVERIFY(nettest::run(api().changeCalendar(u"birthdays"_s, u"Mine"_s, std::nullopt)).error);
        QCOMPARE(m_demo->calendars().last().value(u"summary"_s).toString(), u"Birthdays"_s);

        QJsonObject off { { u"off"_s, true } };
        QVERIFY(!nettest::runVoid(api().patchPage(u"consult"_s, u"consult-page"_s, off)).error);
        const QJsonArray pages = structureIn(m_demo->structures(), u"consult"_s).value(u"pages"_s).toArray();
        QCOMPARE(pages.first().toObject().value(u"off"_s), QJsonValue(true));
        QVERIFY(!nettest::runVoid(api().deletePage(u"consult"_s, u"consult-priority"_s)).error);
        QCOMPARE(structureIn(m_demo->structures(), u"consult"_s).value(u"pages"_s).toArray().size(), 1);
        // Deleting the same page again must fail: the first deletion took consult from two pages
        // to one, and an id that is gone may not pass for a success.
        QVERIFY(nettest::runVoid(api().deletePage(u"consult"_s, u"consult-priority"_s)).error);

        QVERIFY(!nettest::runVoid(api().deletePoll(u"coffee"_s)).error);
        for (const QJsonValue& poll : m_demo->polls())
            QVERIFY(poll.toObject().value(u"id"_s).toString() != u"coffee"_s);

        const QStringList order { u"workshop"_s, u"intro"_s, u"consult"_s };
        QVERIFY(!nettest::runVoid(api().saveStructuresOrder(order)).error);
        // Loading only after all the writes makes the following checks cover the whole way round,
        // from the request through the demo's store into a new model.
        const auto model = loaded();
        QVERIFY(model);
        QCOMPARE(model->structures().order(), order);
        // The deleted "coffee" poll was the demo's one active quick poll, so none is left.
        QVERIFY(model->polls().activeQuickPolls().isEmpty());
        QCOMPARE(model->structures().structure(u"consult"_s)->pages.size(), 1);
    }

    // Pictures of the list, the mini month and the quick-polls peek, light and dark.
    void shots()
    {
        const auto model = loaded();
        QVERIFY(model);
        model->navigation().goToToday();
        for (const bool dark : { false, true }) {
            const QString scheme = dark ? u"dark"_s : u"light"_s;
            // A failed check inside this lambda leaves only the lambda, so the test is marked as
            // failed but the remaining pictures are still taken. The name "mini-month" in the dark
            // pass gives "sidebar-mini-month-dark.png".
            const auto keep = [&](QWidget& widget, const QString& name) {
                ModelEnvironment::settle();
                const QImage image = widget.grab().toImage();
                QVERIFY2(drawn(image), qPrintable(name));
                QVERIFY(Artefacts::keep(image, u"sidebar-"_s + name + u'-' + scheme + u".png"_s));
            };
            // The window owns the widgets created under it and dies at the end of the pass, so the
            // two schemes share no widgets, only the model, which outlives both.
            QWidget ground;
            ColorScheme::setDark(&ground, dark);
            ground.setAutoFillBackground(true);
            QPalette palette = ground.palette();
            palette.setColor(QPalette::Window, dark ? QColor(0x24, 0x24, 0x28) : QColor(0xf4, 0xf4, 0xf6));
            ground.setPalette(palette);
            auto* layout = new QVBoxLayout(&ground);
            auto* month = new MiniMonth(*model, 28, 13, {}, true, &ground);
            auto* list = new CalendarList(*model, 34, 14, {}, &ground);
            layout->addWidget(month);
            // The stretch of 1 gives the list all the height the month does not take.
            layout->addWidget(list, 1);
            ground.resize(272, 900);
            ground.show();
            QVERIFY(QTest::qWaitForWindowExposed(&ground));
            keep(*list, u"list"_s);
            keep(*month, u"mini-month"_s);

            // The peek gets a window of its own, sized to its content, instead of a place in the
            // 272 by 900 column. The picture is taken of this whole window, so the ground around
            // the peek is in it.
            QWidget peekGround;
            ColorScheme::setDark(&peekGround, dark);
            peekGround.setAutoFillBackground(true);
            peekGround.setPalette(palette);
            auto* peekLayout = new QVBoxLayout(&peekGround);
            peekLayout->addWidget(new QuickPollsPeek(
                *model, 14, [] {}, &peekGround));
            peekGround.adjustSize();
            peekGround.show();
            QVERIFY(QTest::qWaitForWindowExposed(&peekGround));
            keep(peekGround, u"quick-polls-peek"_s);
        }
    }

private:
    // Declared before the demo, so that member destruction, which runs in reverse, also releases
    // the demo first if cleanup has not.
    std::unique_ptr<FakeServer> m_server;
    std::unique_ptr<DemoServer> m_demo;
};

TOLVA_TEST_MAIN(SidebarDemoTest)
#include "tst_SidebarDemo.moc"
