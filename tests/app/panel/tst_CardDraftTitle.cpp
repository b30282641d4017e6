#include "GridEditSupport.h"
#include "TestMain.h"
#include "model/WorkspaceTestSupport.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "app/panel/CardView.h"
#include "platform/PlaceSearch.h"

namespace {

/// A place search that answers from a table and notes every query.
class TablePlaces : public PlaceSearch {
public:
    QHash<QString, Place> places;
    QStringList queries;

    QCoro::Task<std::optional<Place>> search(QString query) override
    {
        queries.append(query);
        if (!places.contains(query))
            co_return std::nullopt;
        co_return places.value(query);
    }
};

using Times = InspectorView::Times;

} // namespace

class TestInspectorDraftTitle : public GridEditSuite {
    Q_OBJECT

private:
    /// A draft card for 16 December 9:00–10:00, on screen.
    std::unique_ptr<InspectorView> draftCard(CalendarModel& model)
    {
        open(model, {});
        const Selection draft = Selection::draft(at(16, 9), at(16, 10), {});
        model.editState().setSelection(draft);
        auto card = std::make_unique<InspectorView>(model, draft);
        card->appear();
        ModelEnvironment::settle();
        return card;
    }

    /// Types `texts` one after another, `gap` apart on the clock.
    void type(InspectorView& card, const QStringList& texts, std::chrono::milliseconds gap = 0ms)
    {
        for (const QString& text : texts) {
            card.setTitle(text);
            ModelEnvironment::settle();
            if (gap > 0ms)
                m_env.clock->advance(gap);
        }
    }

    void pass(std::chrono::milliseconds span)
    {
        m_env.clock->advance(span);
        ModelEnvironment::settle();
        QTest::qWait(20);
        ModelEnvironment::settle();
    }

    void setUpTest() override
    {
        GridEditSuite::setUpTest();
        m_places.places.clear();
        m_places.queries.clear();
        PlaceSearch::install(&m_places);
    }

    TablePlaces m_places;

private Q_SLOTS:
    // The typed title moves the draft when it names times; turning all-day
    // keeps the timed span for the switch back.
    void typedTitle_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<bool>("keptTimed");
        QTest::addColumn<QString>("title");
        QTest::addRow("no times") << u"lunch"_s << at(16, 9) << at(16, 10) << false << false << u"lunch"_s;
        QTest::addRow("a start") << u"lunch 12:30"_s << at(16, 12, 30) << at(16, 13, 30) << false << false
                                 << u"lunch"_s;
        QTest::addRow("all day") << u"offsite all day"_s << at(16, 0) << at(17, 0) << true << true << u"offsite"_s;
    }
    void typedTitle()
    {
        QFETCH(QString, typed);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, allDay);
        QFETCH(bool, keptTimed);
        QFETCH(QString, title);
        CalendarModel model;
        auto card = draftCard(model);
        type(*card, { typed });
        QCOMPARE(card->start(), start);
        QCOMPARE(card->end(), end);
        QCOMPARE(card->allDay(), allDay);
        QCOMPARE(card->timedBefore().has_value(), keptTimed);
        if (keptTimed)
            QCOMPARE(*card->timedBefore(), (Times { at(16, 9), at(16, 10) }));
        QVERIFY(card->phrase());
        QCOMPARE(card->marks().isEmpty(), title == typed);
        // The grid's draft follows with the title less its recognised words.
        QCOMPARE(model.gridDrafts().draftPreview()->title, title);
        QCOMPARE(model.gridDrafts().draftPreview()->start, start);
        QCOMPARE(card->title(), typed);
    }

    // A title already there when the card shows is not read as typing.
    void firstTitleNotRead()
    {
        CalendarModel model;
        open(model, {});
        model.gridDrafts().setDraftTyped(u"lunch 12:30"_s);
        const Selection draft = Selection::draft(at(16, 9), at(16, 10), {});
        model.editState().setSelection(draft);
        InspectorView card(model, draft);
        card.appear();
        ModelEnvironment::settle();
        QCOMPARE(card.title(), u"lunch 12:30"_s);
        QVERIFY(!card.phrase());
        QCOMPARE(card.start(), at(16, 9));
    }

    // Times set by hand become the span typed words apply to: deleting the
    // time word goes back to them, not to the span first drawn.
    void handTimesGoBackToReading()
    {
        CalendarModel model;
        auto card = draftCard(model);
        type(*card, { u"lunch 12:30"_s });
        card->setStart(at(16, 15));
        ModelEnvironment::settle();
        QCOMPARE(card->reading().drawn.start, at(16, 15));
        type(*card, { u"lunch"_s });
        QCOMPARE(card->start(), at(16, 15));
        QCOMPARE(card->end(), at(16, 16));
    }

    // Guests, the video call and the reminders of the draft come from the phrase.
    void phraseFeedsPreview()
    {
        CalendarModel model;
        auto card = draftCard(model);
        QVERIFY(model.gridDrafts().draftPreview()->guests.isEmpty());
        type(*card, { u"sync with a@x.io on google meet remind me 10 min before"_s });
        const DraftPreview preview = *model.gridDrafts().draftPreview();
        QCOMPARE(preview.title, u"sync"_s);
        QCOMPARE(preview.guests, QStringList { u"a@x.io"_s });
        QVERIFY(preview.meet);
        QCOMPARE(preview.reminders, QList<qint64> { 10 });
    }

    // Return makes the event only when the title less its recognised words is not blank.
    void createNeedsReadTitle()
    {
        CalendarModel model;
        auto card = draftCard(model);
        type(*card, { u"12:30"_s });
        card->saveTitle();
        QVERIFY(model.editState().selection());
        type(*card, { u"lunch 12:30"_s });
        card->saveTitle();
        QVERIFY(!model.editState().selection());
        // The event is made with the title less its recognised words.
        QVERIFY(nettest::pumpUntil([&] {
            const QList<CalendarEvent> events = model.events();
            return std::any_of(events.begin(), events.end(),
                [](const CalendarEvent& event) { return event.title == u"lunch"_s && event.start == at(16, 12, 30); });
        }));
    }

    // Typing on restarts the wait: one search, for the place of the last change.
    void lookUpAfterQuiet()
    {
        CalendarModel model;
        m_places.places.insert(u"Cafe Lunar"_s, { u"Cafe Lunar"_s, u"2 High St"_s });
        auto card = draftCard(model);
        type(*card, { u"lunch at Cafe Lu"_s, u"lunch at Cafe Lun"_s, u"lunch at Cafe Lunar"_s }, 200ms);
        QCOMPARE(card->location(), u"Cafe Lunar"_s);
        pass(100ms);
        QVERIFY(m_places.queries.isEmpty());
        pass(300ms);
        QCOMPARE(m_places.queries, QStringList { u"Cafe Lunar"_s });
        QCOMPARE(card->location(), u"Cafe Lunar, 2 High St"_s);
        QCOMPARE(card->reading().found.value(u"Cafe Lunar"_s), u"Cafe Lunar, 2 High St"_s);
        QCOMPARE(model.gridDrafts().draftPreview()->location, u"Cafe Lunar, 2 High St"_s);
        // Found once: typed again later, it is not searched again.
        type(*card, { u"lunch"_s, u"lunch at Cafe Lunar"_s });
        pass(600ms);
        QCOMPARE(m_places.queries.size(), 1);
    }

    // A place that names a resource is never searched, and an earlier lookup still runs.
    void resourcePlaceNotSearched()
    {
        CalendarModel model;
        auto card = draftCard(model);
        model.workspaces().setWorkspaces(
            { workspacetest::workspace({ workspacetest::resource(u"r1"_s, u"Room 4"_s) }) });
        type(*card, { u"lunch at Cafe Luna"_s });
        type(*card, { u"lunch at Room 4"_s });
        // Had the resource's place started a lookup of its own, that one would
        // have ended the wait for "Cafe Luna" and searched "Room 4" instead.
        pass(600ms);
        QCOMPARE(m_places.queries, QStringList { u"Cafe Luna"_s });
    }

    // What the search answers is kept; the location changes only while it still reads as typed.
    void lookUpAnswers_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("edited"); // the location typed by hand during the wait, "" for none
        QTest::addColumn<QString>("location");
        QTest::addRow("nothing found") << false << QString() << u"Cafe Luna"_s;
        QTest::addRow("edited meanwhile") << true << u"Home"_s << u"Home"_s;
    }
    void lookUpAnswers()
    {
        QFETCH(bool, known);
        QFETCH(QString, edited);
        QFETCH(QString, location);
        CalendarModel model;
        if (known)
            m_places.places.insert(u"Cafe Luna"_s, { u"Cafe Luna"_s, u"1 Main St"_s });
        auto card = draftCard(model);
        type(*card, { u"lunch at Cafe Luna"_s });
        if (!edited.isEmpty())
            card->setLocation(edited);
        pass(600ms);
        QCOMPARE(m_places.queries, QStringList { u"Cafe Luna"_s });
        QCOMPARE(card->location(), location);
        QCOMPARE(card->reading().found.contains(u"Cafe Luna"_s), known);
    }

    // A lookup whose card is gone writes nothing.
    void lookUpOutlivesNoCard()
    {
        CalendarModel model;
        m_places.places.insert(u"Cafe Luna"_s, { u"Cafe Luna"_s, u"1 Main St"_s });
        auto card = draftCard(model);
        type(*card, { u"lunch at Cafe Luna"_s });
        card.reset();
        pass(600ms);
        QVERIFY(m_places.queries.isEmpty());
    }
};

TOLVA_TEST_MAIN(TestInspectorDraftTitle)
#include "tst_CardDraftTitle.moc"
