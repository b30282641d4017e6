// The location field: its availability tags, its keys and commits, its
// drop-down, and readings that follow the event's span.
#include "ModelTestSupport.h"
#include "TestArtefacts.h"
#include "TestMain.h"
#include "model/WorkspaceTestSupport.h"
#include "model/workspaces/WorkspacesSection.h"

#include "app/panel/LocationField.h"
#include "app/panel/PlainIconButton.h"
#include "app/when/DropAnchor.h"
#include "platform/PlaceSearch.h"
#include "ui/style/ColorScheme.h"

#include <QCoroSignal>
#include <QLineEdit>
#include <QTest>

using namespace std::chrono_literals;
using State = LocationField::ResourceState;

namespace {

/// A place search that answers every query with the same places.
class FixedPlaces : public PlaceSearch {
public:
    QList<Place> places;

    QCoro::Task<std::optional<Place>> search(QString) override
    {
        co_return places.isEmpty() ? std::nullopt : std::optional(places.first());
    }
    QCoro::Task<QList<Place>> suggest(QString, int limit) override { co_return places.mid(0, limit); }
};

/// Availability answers held until released; each question is noted.
class HeldReadings : public QObject {
    Q_OBJECT

public:
    struct Asked {
        QString id;
        QString from;
        QString to;
    };
    QList<Asked> asked;
    /// What each resource answers once released; unlisted ones fail.
    QHash<QString, ResourceAvailability> answers;

    LocationField::Reader reader()
    {
        return [this](QString id, QString from, QString to) { return read(id, from, to); };
    }
    void release() { Q_EMIT released(); }

Q_SIGNALS:
    void released();

private:
    QCoro::Task<ResourceAvailability> read(QString id, QString from, QString to)
    {
        asked.append({ id, from, to });
        QCoro::Task<std::tuple<>> releasing = qCoro(this, &HeldReadings::released);
        co_await std::move(releasing);
        if (!answers.contains(id))
            throw std::runtime_error("no answer");
        co_return answers.value(id);
    }
};

QDateTime locationFieldAt(int day, int hour, int minute = 0)
{
    return ModelEnvironment::local(2026, 12, day, hour, minute);
}

Span span(int fromHour, int toHour, int day = 16)
{
    return { locationFieldAt(day, fromHour), locationFieldAt(day, toHour) };
}

ResourceAvailability availability(const QList<Span>& windows, const QList<Span>& free)
{
    ResourceAvailability made;
    made.windows = windows;
    made.free = free;
    return made;
}

QStringList locationFieldNames(const LocationField& field)
{
    QStringList out;
    for (const LocationField::Match& match : field.matches()) {
        if (const auto* resource = std::get_if<Resource>(&match))
            out.append(resource->name);
        else
            out.append(u"place:"_s + std::get<PlaceSuggestions::Place>(match).title);
    }
    return out;
}

} // namespace

Q_DECLARE_METATYPE(QList<Span>)
Q_DECLARE_METATYPE(State)

class TestLocationField : public QObject {
    Q_OBJECT

private:
    ModelEnvironment m_env;
    FixedPlaces m_places;

    struct Picked {
        int count = 0;
        std::optional<Resource> last;
    };

    /// A field on screen over a store of `count` rooms ("Room 1"…) in one
    /// workspace at "Harbour Street 4", plus "Studio" in another.
    struct Fixture {
        CalendarModel model;
        QWidget window;
        LocationField* field = nullptr;
        QString edited;
        Picked picked;
        HeldReadings readings;
        QLineEdit* other = nullptr;

        Fixture(int count, const QString& text = {}, std::optional<Span> span = std::nullopt)
        {
            QList<Resource> rooms;
            for (int i = 1; i <= count; ++i)
                rooms.append(workspacetest::resource(u"r%1"_s.arg(i), u"Room %1"_s.arg(i)));
            model.workspaces().replace(workspacetest::workspace(rooms, u"Harbour Street 4"_s));
            model.workspaces().replace(workspacetest::workspace(
                { workspacetest::resource(u"studio"_s, u"Studio"_s, u"w2"_s) }, std::nullopt, std::nullopt, u"w2"_s));
            // Elsewhere in the window: it has the focus first.
            other = new QLineEdit(&window);
            other->move(0, 90);
            field = new LocationField(
                model, text, span, [this](const QString& typed) { edited = typed; },
                [this](const std::optional<Resource>& resource) {
                    ++picked.count;
                    picked.last = resource;
                },
                &window);
            field->setReader(readings.reader());
            field->setFixedWidth(260);
            window.resize(320, 120);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            other->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(!field->focused());
        }

        void focus()
        {
            window.activateWindow();
            field->editor()->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(field->focused());
        }
    };

    /// Lets place lookups and readings that are due run.
    void pass(std::chrono::milliseconds by)
    {
        m_env.clock->advance(by);
        ModelEnvironment::settle();
        QTest::qWait(10);
        ModelEnvironment::settle();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env.setUpOnce();
        PlaceSearch::install(&m_places);
    }
    void cleanupTestCase() { PlaceSearch::install(nullptr); }
    void init()
    {
        m_env.reset();
        m_places.places.clear();
    }

    // The tag an answer gives over 09:00–11:00.
    void tags_data()
    {
        QTest::addColumn<QList<Span>>("windows");
        QTest::addColumn<QList<Span>>("free");
        QTest::addColumn<State>("state");
        const QList<Span> open { span(8, 18) };
        QTest::addRow("free in two halves") << open << QList<Span> { span(9, 10), span(10, 11) } << State::available;
        QTest::addRow("free out of order") << open << QList<Span> { span(10, 11), span(9, 10) } << State::available;
        QTest::addRow("a gap") << open
                               << QList<Span> { { locationFieldAt(16, 9), locationFieldAt(16, 9, 30) }, span(10, 11) }
                               << State::partly;
        QTest::addRow("free only after") << open << QList<Span> { span(11, 12) } << State::booked;
        QTest::addRow("open only after") << QList<Span> { span(11, 18) } << QList<Span> { span(11, 12) }
                                         << State::closed;
        QTest::addRow("nothing") << QList<Span>() << QList<Span>() << State::closed;
    }
    void tags()
    {
        QFETCH(QList<Span>, windows);
        QFETCH(QList<Span>, free);
        QFETCH(State, state);
        QCOMPARE(LocationField::judge(availability(windows, free), span(9, 11)), state);
    }

    // A span without length is covered by any answer; the tags read as the rows show them.
    void tagTexts()
    {
        const Span empty { locationFieldAt(16, 9), locationFieldAt(16, 9) };
        QCOMPARE(LocationField::judge(availability({}, {}), empty), State::available);
        QCOMPARE(LocationField::stateText(State::available), u"Available"_s);
        QCOMPARE(LocationField::stateText(State::partly), u"Partly available"_s);
        QCOMPARE(LocationField::stateText(State::booked), u"Booked"_s);
        QCOMPARE(LocationField::stateText(State::closed), u"Closed"_s);
    }

    // The days asked for: the start's, and the day after the end's.
    void dayKeys_data()
    {
        QTest::addColumn<Span>("asked");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addRow("within a day") << span(9, 11) << u"2026-12-16"_s << u"2026-12-17"_s;
        QTest::addRow("over midnight") << Span { locationFieldAt(16, 22), locationFieldAt(17, 1) } << u"2026-12-16"_s
                                       << u"2026-12-18"_s;
    }
    void dayKeys()
    {
        QFETCH(Span, asked);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const std::pair<QString, QString> keys = LocationField::dayKeys(asked);
        QCOMPARE(keys.first, from);
        QCOMPARE(keys.second, to);
    }

    // Unfocused, an address wraps only after its commas; what is typed goes
    // back with plain spaces.
    void keptTogether()
    {
        QCOMPARE(
            LocationField::keptTogether(u"Room 2, Harbour Street 4"_s), u"Room\u00a02, Harbour\u00a0Street\u00a04"_s);
        Fixture f(2, u"Room 2, Harbour Street 4"_s);
        QCOMPARE(f.field->editor()->document()->toRawText(), u"Room\u00a02, Harbour\u00a0Street\u00a04"_s);
        QCOMPARE(f.field->text(), u"Room 2, Harbour Street 4"_s);
        f.focus();
        QCOMPARE(f.field->editor()->document()->toRawText(), u"Room 2, Harbour Street 4"_s);
        QTest::keyClicks(f.field->editor(), u" x"_s);
        QCOMPARE(f.edited, u"Room 2, Harbour Street 4 x"_s);
        QVERIFY(!f.edited.contains(QChar(0x00a0)));
        f.field->editor()->clearFocus();
        QTRY_VERIFY(!f.field->focused());
        QVERIFY(f.field->editor()->document()->toRawText().contains(QChar(0x00a0)));
        QCOMPARE(f.field->text(), u"Room 2, Harbour Street 4 x"_s);
    }

    // What the drop-down offers, and its height: 3 rooms and 2 places give
    // 147 points, one room 34, five and five 260 (scrolling).
    void dropDown_data()
    {
        QTest::addColumn<int>("rooms");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("places");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("height");
        QTest::addRow("three and two") << 3 << u"roo"_s << 2
                                       << QStringList { u"Room 1"_s, u"Room 2"_s, u"Room 3"_s, u"place:Cafe 0"_s,
                                              u"place:Cafe 1"_s }
                                       << 147;
        QTest::addRow("one alone") << 1 << u"roo"_s << 0 << QStringList { u"Room 1"_s } << 34;
        QTest::addRow("five and five") << 8 << u"roo"_s << 5
                                       << QStringList { u"Room 1"_s, u"Room 2"_s, u"Room 3"_s, u"Room 4"_s, u"Room 5"_s,
                                              u"place:Cafe 0"_s, u"place:Cafe 1"_s, u"place:Cafe 2"_s,
                                              u"place:Cafe 3"_s, u"place:Cafe 4"_s }
                                       << 260;
        QTest::addRow("empty text: the store's first five")
            << 6 << QString() << 0 << QStringList { u"Room 1"_s, u"Room 2"_s, u"Room 3"_s, u"Room 4"_s, u"Room 5"_s }
            << 8 + 5 * 26;
    }
    void dropDown()
    {
        QFETCH(int, rooms);
        QFETCH(QString, typed);
        QFETCH(int, places);
        QFETCH(QStringList, shown);
        QFETCH(int, height);
        for (int i = 0; i < places; ++i)
            m_places.places.append({ u"Cafe %1"_s.arg(i), i == 0 ? QString() : u"Quay %1"_s.arg(i) });
        Fixture f(rooms);
        QVERIFY(f.field->matches().isEmpty());
        f.focus();
        QTest::keyClicks(f.field->editor(), typed);
        pass(PlaceSuggestions::pause + 10ms);
        QCOMPARE(locationFieldNames(*f.field), shown);
        QCOMPARE(f.field->list()->sizeHint().height(), height);
        QTRY_VERIFY(f.field->anchor()->isOpen());
        QCOMPARE(f.field->list()->height(), height);
        QCOMPARE(f.field->list()->width(), 300);
    }

    // The text naming a room shows its dot and offers nothing; Return commits that room.
    void namedResource()
    {
        Fixture f(2);
        f.focus();
        QTest::keyClicks(f.field->editor(), u"  Room 2, Harbour Street 4 "_s);
        QVERIFY(f.field->current());
        QCOMPARE(f.field->current()->id, u"r2"_s);
        QVERIFY(f.field->matches().isEmpty());
        QTRY_VERIFY(!f.field->anchor()->shown());
        QTest::keyClick(f.field->editor(), Qt::Key_Return);
        QCOMPARE(f.picked.count, 1);
        QCOMPARE(f.picked.last->id, u"r2"_s);
        // Any other text commits none; Return never breaks a line.
        QTest::keyClick(f.field->editor(), Qt::Key_A);
        QTest::keyClick(f.field->editor(), Qt::Key_Return);
        QCOMPARE(f.picked.count, 2);
        QVERIFY(!f.picked.last);
        QVERIFY(!f.field->text().contains(u'\n'));
    }

    // Backspacing the text away commits nothing: another place may be typed
    // next; Return then commits none.
    void emptiedTextCommitsOnReturn()
    {
        Fixture f(2, u"Room 2, Harbour Street 4"_s);
        f.focus();
        f.field->editor()->moveCursor(QTextCursor::End);
        for (qsizetype i = 0; i < u"Room 2, Harbour Street 4"_s.size(); ++i)
            QTest::keyClick(f.field->editor(), Qt::Key_Backspace);
        QCOMPARE(f.edited, QString());
        QCOMPARE(f.picked.count, 0);
        QTest::keyClicks(f.field->editor(), u"Pier"_s);
        QCOMPARE(f.picked.count, 0);
        QTest::keyClick(f.field->editor(), Qt::Key_Return);
        QCOMPARE(f.picked.count, 1);
        QVERIFY(!f.picked.last);
        QCOMPARE(f.field->text(), u"Pier"_s);
    }

    // The keys: Down from none to the first row and no further than the
    // last, Up back to none then left to the text, typing clears the
    // highlight, Return picks the highlighted row.
    void keys()
    {
        m_places.places = { { u"Cafe"_s, QString() } };
        Fixture f(2);
        f.focus();
        QTest::keyClicks(f.field->editor(), u"ro"_s);
        pass(PlaceSuggestions::pause + 10ms);
        QCOMPARE(locationFieldNames(*f.field), (QStringList { u"Room 1"_s, u"Room 2"_s, u"place:Cafe"_s }));
        QCOMPARE(f.field->highlighted(), std::nullopt);
        QTest::keyClick(f.field->editor(), Qt::Key_Down);
        QCOMPARE(f.field->highlighted(), 0);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(f.field->editor(), Qt::Key_Down);
        QCOMPARE(f.field->highlighted(), 2);
        QTest::keyClick(f.field->editor(), Qt::Key_Up);
        QTest::keyClick(f.field->editor(), Qt::Key_Up);
        QCOMPARE(f.field->highlighted(), 0);
        QTest::keyClick(f.field->editor(), Qt::Key_Up);
        QCOMPARE(f.field->highlighted(), std::nullopt);
        // Typing after moving clears the highlight: Return then commits what the text names.
        QTest::keyClick(f.field->editor(), Qt::Key_Down);
        QTest::keyClick(f.field->editor(), Qt::Key_O);
        QCOMPARE(f.field->highlighted(), std::nullopt);
        QTest::keyClick(f.field->editor(), Qt::Key_Return);
        QCOMPARE(f.picked.count, 1);
        QVERIFY(!f.picked.last);
        QVERIFY(f.field->focused());
        // Down twice and Return picks the second room: its location text, the focus gone.
        QTest::keyClick(f.field->editor(), Qt::Key_Backspace);
        QTest::keyClick(f.field->editor(), Qt::Key_Down);
        QTest::keyClick(f.field->editor(), Qt::Key_Down);
        QTest::keyClick(f.field->editor(), Qt::Key_Return);
        QCOMPARE(f.picked.count, 2);
        QCOMPARE(f.picked.last->id, u"r2"_s);
        QCOMPARE(f.edited, u"Room 2, Harbour Street 4"_s);
        QTRY_VERIFY(!f.field->focused());
        QTRY_VERIFY(!f.field->anchor()->shown());
    }

    // The pointer highlights a row and a click picks it; a place fills its
    // text and commits none; the cross removes the location.
    void pointerAndCross()
    {
        m_places.places = { { u"Cafe"_s, QString() }, { u"Pier"_s, u"Quay Road"_s } };
        Fixture f(1);
        f.focus();
        QTest::keyClicks(f.field->editor(), u"ca"_s);
        pass(PlaceSuggestions::pause + 10ms);
        QCOMPARE(locationFieldNames(*f.field), (QStringList { u"place:Cafe"_s, u"place:Pier"_s }));
        QTRY_VERIFY(f.field->anchor()->isOpen());
        LocationList* list = f.field->list();
        QTest::mouseMove(list->viewport(), list->rowRect(1).center());
        QTRY_COMPARE(f.field->highlighted(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(1).center());
        QCOMPARE(f.edited, u"Pier, Quay Road"_s);
        QCOMPARE(f.picked.count, 1);
        QVERIFY(!f.picked.last);
        QTRY_VERIFY(!f.field->focused());
        QVERIFY(f.field->removeButton()->isVisible());
        QCOMPARE(f.field->removeButton()->toolTip(), u"Remove location"_s);
        QTest::mouseClick(f.field->removeButton(), Qt::LeftButton);
        QCOMPARE(f.edited, QString());
        QCOMPARE(f.picked.count, 2);
        QVERIFY(!f.picked.last);
        QVERIFY(!f.field->removeButton()->isVisible());
    }

    // Gaining focus reads every resource, one at a time, the shown rows first.
    void readingOnFocus()
    {
        Fixture f(2, QString(), span(9, 11));
        f.readings.answers.insert(u"r1"_s, availability({ span(8, 18) }, { span(9, 11) }));
        f.readings.answers.insert(u"studio"_s, availability({ span(8, 18) }, {}));
        QVERIFY(f.readings.asked.isEmpty());
        f.focus();
        QTRY_COMPARE(f.readings.asked.size(), 1);
        QCOMPARE(f.readings.asked.first().from, u"2026-12-16"_s);
        QCOMPARE(f.readings.asked.first().to, u"2026-12-17"_s);
        for (int i = 0; i < 3; ++i) {
            f.readings.release();
            ModelEnvironment::settle();
        }
        QCOMPARE(f.field->states().value(u"r1"_s), State::available);
        QCOMPARE(f.field->states().value(u"studio"_s), State::booked);
        // A failed answer leaves no tag.
        QVERIFY(!f.field->states().contains(u"r2"_s));
        QVERIFY(!f.field->reading());
        // Known states are not read again on the next focus.
        f.field->editor()->clearFocus();
        QTRY_VERIFY(!f.field->focused());
        f.focus();
        QTRY_COMPARE(f.readings.asked.size(), 4);
        QCOMPARE(f.readings.asked.last().id, u"r2"_s);
    }

    // A change of span while a reading started by the focus still waits for
    // its answer: that answer, judged against the old span, is dropped, and
    // the reading 250 ms later asks for the new days. A booked room never
    // shows "Available" from the old span.
    void spanChangeDuringReading()
    {
        Fixture f(1, QString(), span(9, 11));
        f.readings.answers.insert(u"r1"_s, availability({ span(8, 18) }, { span(9, 11) }));
        f.focus();
        QTRY_COMPARE(f.readings.asked.size(), 1);
        QCOMPARE(f.readings.asked.first().id, u"r1"_s);
        const Span later { locationFieldAt(17, 14), locationFieldAt(17, 16) };
        f.field->setSpan(later);
        QVERIFY(f.field->reading());
        f.readings.release();
        ModelEnvironment::settle();
        QVERIFY2(f.field->states().isEmpty(), "an answer for the old span was kept");
        // Nothing more is asked before the pause is over.
        pass(LocationField::spanPause - 10ms);
        QCOMPARE(f.readings.asked.size(), 1);
        f.readings.answers.insert(u"r1"_s, availability({ { locationFieldAt(17, 8), locationFieldAt(17, 18) } }, {}));
        pass(20ms);
        QTRY_COMPARE(f.readings.asked.size(), 2);
        QCOMPARE(f.readings.asked.last().id, u"r1"_s);
        QCOMPARE(f.readings.asked.last().from, u"2026-12-17"_s);
        f.readings.release();
        ModelEnvironment::settle();
        QTRY_VERIFY(f.readings.asked.size() >= 2);
        for (int i = 0; i < 2; ++i) {
            f.readings.release();
            ModelEnvironment::settle();
        }
        QCOMPARE(f.field->states().value(u"r1"_s), State::booked);
    }

    // A run of quick span changes leads to one reading.
    void quickSpanChanges()
    {
        Fixture f(1, QString(), span(9, 11));
        f.readings.answers.insert(u"r1"_s, availability({ span(8, 18) }, {}));
        for (int hour = 10; hour < 14; ++hour) {
            f.field->setSpan(span(hour, hour + 1));
            pass(100ms);
        }
        QVERIFY(f.readings.asked.isEmpty());
        pass(LocationField::spanPause);
        QTRY_COMPARE(f.readings.asked.size(), 1);
        QVERIFY(f.field->reading());
    }

    // Pictures of the drop-down with tagged rooms and places, light and dark.
    void shots()
    {
        m_places.places = { { u"Harbour Cafe"_s, u"Quay Road 2"_s }, { u"Harbour Museum"_s, QString() } };
        Fixture f(4, QString(), span(9, 11));
        f.readings.answers.insert(u"r1"_s, availability({ span(8, 18) }, { span(9, 11) }));
        f.readings.answers.insert(u"r2"_s, availability({ span(8, 18) }, { span(9, 10) }));
        f.readings.answers.insert(u"r3"_s, availability({ span(8, 18) }, {}));
        f.readings.answers.insert(u"r4"_s, availability({}, {}));
        f.focus();
        QTest::keyClicks(f.field->editor(), u"har"_s);
        pass(PlaceSuggestions::pause + 10ms);
        for (int i = 0; i < 6; ++i) {
            f.readings.release();
            ModelEnvironment::settle();
        }
        QCOMPARE(f.field->states().size(), 4);
        QTest::keyClick(f.field->editor(), Qt::Key_Down);
        for (const bool dark : { false, true }) {
            ColorScheme::setDark(f.field->list(), dark);
            QWidget frame;
            frame.setAutoFillBackground(true);
            QPalette ground = frame.palette();
            ground.setColor(QPalette::Window, dark ? QColor(0x2a, 0x2a, 0x2c) : QColor(Qt::white));
            frame.setPalette(ground);
            frame.resize(f.field->list()->size());
            QImage image(f.field->list()->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(dark ? QColor(0x2a, 0x2a, 0x2c) : QColor(Qt::white));
            f.field->list()->render(&image, {}, {}, QWidget::DrawChildren);
            QVERIFY(Artefacts::keep(image, u"location-drop-down-%1.png"_s.arg(dark ? u"dark"_s : u"light"_s)));
        }
    }
};

TOLVA_TEST_MAIN(TestLocationField)
#include "tst_LocationField.moc"
