#include "ModelTestSupport.h"
#include "TestMain.h"

#include "model/grid/PlaceSuggestions.h"
#include "net/APIError.h"

#include <coroutine>

namespace {

/// A place search that notes every query and answers when the test releases it.
class HeldPlaceSearch : public PlaceSearch {
public:
    QStringList queries;
    // With a limit of 5 this gives min(8, 5 + 3) = 8 places, more than were asked for, so a list
    // of 5 shows that the surplus is cut.
    int answerCount = 8;
    bool failing = false;

    QCoro::Task<std::optional<Place>> search(QString) override { co_return std::nullopt; }
    QCoro::Task<QList<Place>> suggest(QString query, int limit) override
    {
        queries.append(query);
        const Gate gate { this };
        co_await gate;
        // Read after the gate, so a test may still choose the outcome once the query has been
        // asked, up to `release()`.
        if (failing)
            throw APIError::unreachable();
        QList<Place> places;
        for (int i = 0; i < std::min(answerCount, limit + 3); ++i)
            places.append(Place { u"%1 %2"_s.arg(query).arg(i), u"Street %1"_s.arg(i) });
        co_return places;
    }
    /// Answers every query asked so far, at once.
    void release()
    {
        // The list is emptied before anything resumes: a resumed request can lead to the next
        // `suggest()`, which appends to `m_waiting`. That one stays held for the next `release()`
        // and does not disturb this loop.
        const QList<std::coroutine_handle<>> waiting = std::exchange(m_waiting, {});
        for (const std::coroutine_handle<> handle : waiting)
            handle.resume();
    }

private:
    // Never ready, so each `suggest()` suspends here and leaves its handle with the search.
    struct Gate {
        HeldPlaceSearch* search;
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> handle) const { search->m_waiting.append(handle); }
        void await_resume() const { }
    };
    QList<std::coroutine_handle<>> m_waiting;
};

} // namespace

class TestPlaceSuggestions : public ModelSuite {
    Q_OBJECT

private:
    HeldPlaceSearch m_search;

    void setUpTest() override
    {
        m_search.queries.clear();
        m_search.failing = false;
        m_search.answerCount = 8;
        PlaceSearch::install(&m_search);
    }

private Q_SLOTS:
    // The installed search is a member of this suite, so the pointer is withdrawn before the suite
    // goes.
    void cleanupTestCase() { PlaceSearch::install(nullptr); }

    // Only two or more user-perceived characters, trimmed, are looked up.
    void whatIsLookedUp_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("queries");
        QTest::newRow("one letter in spaces") << u" a "_s << QStringList {};
        QTest::newRow("only blanks") << u" \n\t "_s << QStringList {};
        QTest::newRow("composed é") << u"\u00e9"_s << QStringList {};
        // Two UTF-16 units but one perceived character: counting with `size()` would let it
        // through.
        QTest::newRow("decomposed é") << u"e\u0301"_s << QStringList {};
        QTest::newRow("decomposed é and a letter") << u"e\u0301a"_s << QStringList { u"e\u0301a"_s };
        QTest::newRow("two letters trimmed") << u" ab \n"_s << QStringList { u"ab"_s };
    }
    void whatIsLookedUp()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, queries);
        PlaceSuggestions suggestions;
        suggestions.search(typed);
        m_env.clock->advance(PlaceSuggestions::pause);
        QCoreApplication::processEvents();
        QCOMPARE(m_search.queries, queries);
        m_search.release();
    }

    // The text goes 300 ms after the last edit; one request at a time, the latest text next.
    void pausesAndOneAtATime()
    {
        PlaceSuggestions suggestions;
        suggestions.search(u"ca"_s);
        // The edit at 299 ms restarts the wait: at 598 ms "caf" has waited only 299, while "ca"
        // would have gone at 300. The next millisecond makes it 300.
        m_env.clock->advance(std::chrono::milliseconds(299));
        suggestions.search(u"caf"_s);
        m_env.clock->advance(std::chrono::milliseconds(299));
        QVERIFY(m_search.queries.isEmpty());
        m_env.clock->advance(std::chrono::milliseconds(1));
        QCOMPARE(m_search.queries, QStringList { u"caf"_s });
        suggestions.search(u"cafe"_s);
        suggestions.search(u"cafe l"_s);
        m_env.clock->advance(PlaceSuggestions::pause);
        // The pause is over, but "caf" is still unanswered, so nothing new is asked.
        QCOMPARE(m_search.queries, QStringList { u"caf"_s });
        m_search.release(); // the answer for "caf" shows, then "cafe l" goes
        QTRY_COMPARE(suggestions.places().size(), PlaceSuggestions::limit);
        QCOMPARE(suggestions.places().first().title, u"caf 0"_s);
        // "cafe" was replaced while waiting and is never asked; "cafe l" goes without the clock
        // moving again.
        QTRY_COMPARE(m_search.queries, (QStringList { u"caf"_s, u"cafe l"_s }));
        m_search.release();
        QTRY_COMPARE(suggestions.places().first().title, u"cafe l 0"_s);
    }

    // A failure empties; a shorter text empties at once and drops the answer on its way.
    void failureAndShortTextEmpty()
    {
        PlaceSuggestions suggestions;
        suggestions.search(u"park"_s);
        m_env.clock->advance(PlaceSuggestions::pause);
        m_search.release();
        QTRY_COMPARE(suggestions.places().size(), 5);
        suggestions.search(u"parks"_s);
        m_env.clock->advance(PlaceSuggestions::pause);
        QCOMPARE(suggestions.places().size(), 5); // kept until the answer
        m_search.failing = true;
        m_search.release();
        QTRY_VERIFY(suggestions.places().isEmpty());
        // The answer for "pa" must succeed, or an empty list would not show that it was dropped.
        m_search.failing = false;
        suggestions.search(u"pa"_s);
        m_env.clock->advance(PlaceSuggestions::pause);
        suggestions.search(u"p"_s);
        QVERIFY(suggestions.places().isEmpty());
        m_search.release();
        // An absence cannot be polled for, so the event loop gets time to deliver a late answer.
        QTest::qWait(20);
        QVERIFY(suggestions.places().isEmpty());
    }

    // An address that already starts with the name is shown alone, without the name repeated.
    void text_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("text");
        QTest::newRow("title alone") << u"Café Luna"_s << QString() << u"Café Luna"_s;
        QTest::newRow("with its address")
            << u"Café Luna"_s << u"Café Luna, 12 Rue Bleue, Paris"_s << u"Café Luna, 12 Rue Bleue, Paris"_s;
        QTest::newRow("no name") << QString() << u"12 Rue Bleue, Paris"_s << u"12 Rue Bleue, Paris"_s;
    }
    void text()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, text);
        PlaceSearch::Place found;
        // An empty column leaves the field as a new Place has it, instead of assigning an empty
        // string.
        if (!name.isEmpty())
            found.name = name;
        if (!address.isEmpty())
            found.address = address;
        QCOMPARE(PlaceSuggestions::text(PlaceSuggestions::from(found)), text);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestPlaceSuggestions)
#include "tst_PlaceSuggestions.moc"
