#include "ModelTestSupport.h"
#include "TestMain.h"

#include "model/core/ClockSleep.h"
#include "model/core/CommandScope.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/undo/UndoSection.h"
#include "net/NetTestSupport.h"

namespace {

/// What the steps of a test did, in order.
using Log = std::shared_ptr<QStringList>;

/// A step that notes `label` after `wait` and gives back a step noting
/// `label` + "'" (and so on), unless `reverses` is false. It stands for a
/// step of the model's own state: once its command's scope ended, it has
/// nothing to finish.
UndoStep noting(const QString& name, const Log& log, const QString& label,
    std::chrono::milliseconds wait = std::chrono::milliseconds(0), bool reverses = true)
{
    return UndoStep { name,
        [=](const CommandScope& command, const UndoStep::Aliases&) -> QCoro::Task<std::optional<UndoStep>> {
            if (!command.current())
                co_return std::nullopt;
            if (wait.count() > 0) {
                ClockSleep pause(wait);
                co_await std::move(pause);
            }
            log->append(label);
            if (!reverses)
                co_return std::nullopt;
            co_return noting(name, log, label + u'\'', wait, reverses);
        } };
}

/// A step that, while it runs, records a step of another command.
UndoStep recordingInside(const Log& log)
{
    return UndoStep { u"Move"_s,
        [=](const CommandScope& command, const UndoStep::Aliases&) -> QCoro::Task<std::optional<UndoStep>> {
            command.begun()->undoHistory().record(noting(u"Rename"_s, log, u"inner"_s));
            ClockSleep pause(100ms);
            co_await std::move(pause);
            log->append(u"outer"_s);
            co_return noting(u"Move"_s, log, u"outer'"_s);
        } };
}

QStringList names(const QList<UndoStep>& steps)
{
    QStringList list;
    for (const UndoStep& step : steps)
        list.append(step.name);
    return list;
}

/// Runs a step directly, outside the stacks.
std::optional<UndoStep> runNow(CalendarModel& model, const UndoStep& step)
{
    return nettest::run(step.run(model)).value.value_or(std::nullopt);
}

Selection modelUndoEventSelection(const QString& key)
{
    CalendarEvent event;
    event.calendarId = u"work"_s;
    event.eventId = key;
    event.title = key;
    return Selection { key, Selection::Event { event }, QRectF(0, 0, 10, 10) };
}

} // namespace

class TestModelUndo : public ModelSuite {
    Q_OBJECT

private:
    void advance(std::chrono::milliseconds by)
    {
        m_env.clock->advance(by);
        ModelEnvironment::settle();
    }

private Q_SLOTS:
    // Merging under a key: the first step stays the undo point while records
    // of one key follow each other within 1.5 s; any other record ends the run.
    void mergeTable_data()
    {
        QTest::addColumn<QStringList>("keys"); // "" records without a key
        QTest::addColumn<QList<int>>("gapsMs"); // before each record after the first
        QTest::addColumn<QStringList>("stack");
        QTest::newRow("1.0 s apart merge")
            << QStringList { u"k"_s, u"k"_s } << QList<int> { 1000 } << QStringList { u"0"_s };
        QTest::newRow("1.5 s apart do not")
            << QStringList { u"k"_s, u"k"_s } << QList<int> { 1500 } << QStringList { u"0"_s, u"1"_s };
        QTest::newRow("the window restarts at each merge")
            << QStringList { u"k"_s, u"k"_s, u"k"_s } << QList<int> { 1000, 1000 } << QStringList { u"0"_s };
        QTest::newRow("a keyless record ends the run") << QStringList { u"k"_s, u""_s,
            u"k"_s } << QList<int> { 100, 100 } << QStringList { u"0"_s, u"1"_s, u"2"_s };
        QTest::newRow("another key ends the run") << QStringList { u"k"_s, u"j"_s, u"k"_s } << QList<int> { 100, 100 }
                                                  << QStringList { u"0"_s, u"1"_s, u"2"_s };
        QTest::newRow("without a key nothing merges")
            << QStringList { u""_s, u""_s } << QList<int> { 100 } << QStringList { u"0"_s, u"1"_s };
    }
    void mergeTable()
    {
        QFETCH(QStringList, keys);
        QFETCH(QList<int>, gapsMs);
        QFETCH(QStringList, stack);
        CalendarModel model;
        const Log log = std::make_shared<QStringList>();
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (i > 0)
                m_env.clock->advance(std::chrono::milliseconds(gapsMs.at(i - 1)));
            const std::optional<QString> key = keys.at(i).isEmpty() ? std::nullopt : std::optional(keys.at(i));
            model.undoHistory().record(noting(QString::number(i), log, QString()), key);
        }
        QCOMPARE(names(model.undoHistory().undoStack()), stack);
    }

    // A merge empties the redo stack; a keyed record on an empty stack is
    // pushed even when key and time match the last record.
    void mergeEmptiesRedoAndEmptyStackPushes()
    {
        CalendarModel model;
        const Log log = std::make_shared<QStringList>();
        model.undoHistory().record(noting(u"A"_s, log, u"a"_s), u"k"_s);
        model.undoHistory().setRedoStack({ noting(u"R"_s, log, u"r"_s) });
        model.undoHistory().record(noting(u"B"_s, log, u"b"_s), u"k"_s);
        QCOMPARE(names(model.undoHistory().undoStack()), QStringList { u"A"_s });
        QVERIFY(model.undoHistory().redoStack().isEmpty());

        model.undoHistory().setUndoStack({});
        model.undoHistory().record(noting(u"C"_s, log, u"c"_s), u"k"_s);
        QCOMPARE(names(model.undoHistory().undoStack()), QStringList { u"C"_s });
    }

    // The stack keeps the 100 newest steps.
    void capKeepsTheNewest()
    {
        CalendarModel model;
        const Log log = std::make_shared<QStringList>();
        for (int i = 0; i < 101; ++i)
            model.undoHistory().record(noting(QString::number(i), log, QString()));
        QCOMPARE(model.undoHistory().undoStack().size(), 100);
        QCOMPARE(model.undoHistory().undoStack().first().name, u"1"_s);
        QCOMPARE(model.undoHistory().undoStack().last().name, u"100"_s);
    }

    // Undo shows its toast first, replays, and stacks the reverse for redo;
    // redo does the same the other way; a new record empties the redo stack.
    void undoRedoAlternate()
    {
        CalendarModel model;
        const Log log = std::make_shared<QStringList>();
        model.undoHistory().record(noting(u"Move"_s, log, u"back"_s, 100ms));
        model.undoHistory().undo();
        QCOMPARE(model.toast(), std::optional(u"Undo Move Event"_s));
        QVERIFY(model.undoHistory().replaying());
        QVERIFY(!model.undoHistory().canUndo() && !model.undoHistory().canRedo());
        model.undoHistory().undo(); // ignored while a replay runs
        advance(100ms);
        QVERIFY(nettest::pumpUntil([&] { return !model.undoHistory().replaying(); }));
        QCOMPARE(*log, QStringList { u"back"_s });
        QVERIFY(model.undoHistory().canRedo());

        model.undoHistory().redo();
        QCOMPARE(model.toast(), std::optional(u"Redo Move Event"_s));
        advance(100ms);
        QVERIFY(nettest::pumpUntil([&] { return model.undoHistory().canUndo(); }));
        QCOMPARE(*log, (QStringList { u"back"_s, u"back'"_s }));

        model.undoHistory().undo();
        advance(100ms);
        QVERIFY(nettest::pumpUntil([&] { return model.undoHistory().canRedo(); }));
        model.undoHistory().record(noting(u"Rename"_s, log, u"x"_s));
        QVERIFY(!model.undoHistory().canRedo());
    }

    // A step that gives nothing back leaves nothing to redo; empty stacks do nothing.
    void stepWithoutReverse()
    {
        CalendarModel model;
        const Log log = std::make_shared<QStringList>();
        model.undoHistory().redo();
        QVERIFY(!model.toast());
        model.undoHistory().record(noting(u"Delete"_s, log, u"d"_s, 0ms, false));
        model.undoHistory().undo();
        QVERIFY(nettest::pumpUntil([&] { return !model.undoHistory().replaying(); }));
        QVERIFY(!model.undoHistory().canUndo() && !model.undoHistory().canRedo());
        QCOMPARE(*log, QStringList { u"d"_s });
    }

    // A record while a replay runs is dropped: the replayed step's own
    // command and any other change alike.
    void recordDuringReplayIsDropped()
    {
        CalendarModel model;
        const Log log = std::make_shared<QStringList>();
        model.undoHistory().record(recordingInside(log));
        model.undoHistory().undo();
        model.undoHistory().record(noting(u"Other"_s, log, u"other"_s));
        advance(100ms);
        QVERIFY(nettest::pumpUntil([&] { return model.undoHistory().canRedo(); }));
        QVERIFY(model.undoHistory().undoStack().isEmpty());
        QCOMPARE(names(model.undoHistory().redoStack()), QStringList { u"Move"_s });
    }

    // asOneStep: none records nothing, one records that step, two or more
    // one step under the name; nested gatherings land in the outer list.
    void asOneStepGathers_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("stack");
        QTest::newRow("none") << 0 << QStringList {};
        QTest::newRow("one") << 1 << QStringList { u"Delete"_s };
        QTest::newRow("two") << 2 << QStringList { u"Delete 2 Events"_s };
    }
    void asOneStepGathers()
    {
        QFETCH(int, count);
        QFETCH(QStringList, stack);
        CalendarModel model;
        const Log log = std::make_shared<QStringList>();
        model.undoHistory().record(noting(u"Before"_s, log, u"before"_s), u"k"_s);
        const auto lastRecord = model.undoHistory().lastRecord();
        const int version = model.undoVersion();
        std::function<QCoro::Task<void>()> body = [&model, log, count]() -> QCoro::Task<void> {
            for (int i = 0; i < count; ++i) {
                ClockSleep pause(10ms);
                co_await std::move(pause);
                model.undoHistory().record(noting(u"Delete"_s, log, QString::number(i)));
            }
        };
        auto call = nettest::startVoid(model.undoHistory().asOneStep(u"Delete 2 Events"_s, body));
        for (int i = 0; i < count; ++i)
            advance(10ms);
        QVERIFY(nettest::pumpUntil([&] { return call->outcome->done; }));
        QCOMPARE(names(model.undoHistory().undoStack().mid(1)), stack);
        QCOMPARE(model.undoHistory().undoStack().last().title(),
            count == 1            ? u"Delete Event"_s
                : stack.isEmpty() ? u"Before"_s
                                  : stack.last());
        QVERIFY(!model.undoHistory().gathering());
        if (count == 0) {
            QCOMPARE(model.undoVersion(), version);
            QCOMPARE(model.undoHistory().lastRecord()->key, lastRecord->key);
        }
    }
    void asOneStepNests()
    {
        CalendarModel model;
        const Log log = std::make_shared<QStringList>();
        std::function<QCoro::Task<void>()> inner = [&model, log]() -> QCoro::Task<void> {
            model.undoHistory().record(noting(u"A"_s, log, u"a"_s));
            model.undoHistory().record(noting(u"B"_s, log, u"b"_s));
            co_return;
        };
        std::function<QCoro::Task<void>()> outer = [&model, log, inner]() -> QCoro::Task<void> {
            QCoro::Task<void> gathering = model.undoHistory().asOneStep(u"Inner"_s, inner);
            co_await std::move(gathering);
            model.undoHistory().record(noting(u"C"_s, log, u"c"_s));
        };
        nettest::runVoid(model.undoHistory().asOneStep(u"Outer"_s, outer));
        QCOMPARE(names(model.undoHistory().undoStack()), QStringList { u"Outer"_s });
        const std::optional<UndoStep> back = runNow(model, model.undoHistory().undoStack().first());
        QCOMPARE(*log, (QStringList { u"a"_s, u"b"_s, u"c"_s }));
        QCOMPARE(back->name, u"Outer"_s);
    }

    // group runs last first, one at a time; its reverse runs the reverses in
    // list order. together starts all at once and keeps the list's order of
    // results whatever the order of completion.
    void groupAndTogetherOrder()
    {
        CalendarModel model;
        const Log log = std::make_shared<QStringList>();
        const QList<UndoStep> steps { noting(u"A"_s, log, u"a"_s, 300ms), noting(u"B"_s, log, u"b"_s, 100ms),
            noting(u"C"_s, log, u"c"_s, 200ms) };

        auto grouped = nettest::start(model.undoHistory().group(steps, u"G"_s).run(model));
        for (int i = 0; i < 6; ++i)
            advance(100ms);
        QVERIFY(nettest::pumpUntil([&] { return grouped->outcome->done; }));
        QCOMPARE(*log, (QStringList { u"c"_s, u"b"_s, u"a"_s }));
        const UndoStep groupBack = **grouped->outcome->value;
        QCOMPARE(groupBack.name, u"G"_s);
        log->clear();
        auto regrouped = nettest::start(groupBack.run(model));
        for (int i = 0; i < 6; ++i)
            advance(100ms);
        QVERIFY(nettest::pumpUntil([&] { return regrouped->outcome->done; }));
        QCOMPARE(*log, (QStringList { u"a'"_s, u"b'"_s, u"c'"_s }));

        log->clear();
        auto together = nettest::start(model.undoHistory().together(steps, u"T"_s).run(model));
        advance(300ms); // all three were waiting at once
        QVERIFY(nettest::pumpUntil([&] { return together->outcome->done; }));
        QCOMPARE(*log, (QStringList { u"b"_s, u"c"_s, u"a"_s }));
        log->clear();
        const UndoStep togetherBack = **together->outcome->value;
        auto again = nettest::start(togetherBack.run(model));
        advance(300ms);
        QVERIFY(nettest::pumpUntil([&] { return again->outcome->done; }));
        QCOMPARE(*log, (QStringList { u"b'"_s, u"c'"_s, u"a'"_s }));
        QCOMPARE(togetherBack.name, u"T"_s);
    }

    // Combined steps whose parts give nothing back give nothing back.
    void combinedWithoutReverses()
    {
        CalendarModel model;
        const Log log = std::make_shared<QStringList>();
        const QList<UndoStep> steps { noting(u"A"_s, log, u"a"_s, 0ms, false),
            noting(u"B"_s, log, u"b"_s, 0ms, false) };
        QVERIFY(!runNow(model, model.undoHistory().together(steps, u"T"_s)));
        QVERIFY(!runNow(model, model.undoHistory().group(steps, u"G"_s)));
        QCOMPARE(log->size(), 4);
    }

    // current follows a chain of aliases, and stops on a cycle.
    void currentFollowsAliases()
    {
        CalendarModel model;
        const EventRef a { u"c"_s, u"a"_s }, b { u"c"_s, u"b"_s }, c { u"c"_s, u"c"_s }, d { u"c"_s, u"d"_s };
        QCOMPARE(model.undoHistory().current(a), a);
        model.undoHistory().setRefAlias({ { a, b }, { b, c }, { c, d } });
        QCOMPARE(model.undoHistory().current(a), d);
        QCOMPARE(model.undoHistory().current(d), d);
        model.undoHistory().setRefAlias({ { a, b }, { b, a } });
        QCOMPARE(model.undoHistory().current(a), a); // 50 hops: an even number
        QCOMPARE(model.undoHistory().current(b), b);
    }

    // Titles of the menu items and toasts.
    void titles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("Paste") << u"Paste"_s << u"Paste Event"_s;
        QTest::newRow("Move") << u"Move"_s << u"Move Event"_s;
        QTest::newRow("All-Day") << u"All-Day"_s << u"All-Day Change"_s;
        QTest::newRow("Repeat") << u"Repeat"_s << u"Repeat Change"_s;
        QTest::newRow("Calendar Change") << u"Calendar Change"_s << u"Calendar Change"_s;
        QTest::newRow("move, lower case") << u"move"_s << u"move"_s;
        QTest::newRow("Move 3 Events") << u"Move 3 Events"_s << u"Move 3 Events"_s;
    }
    void titles()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE((UndoStep { name, {} }.title()), title);
    }

    // A connection change clears an open gathering; an asOneStep and a
    // replay begun before it record and stack nothing after it.
    void connectionChangeEndsOldWork()
    {
        CalendarModel model;
        const Log log = std::make_shared<QStringList>();
        std::function<QCoro::Task<void>()> body = [&model, log]() -> QCoro::Task<void> {
            model.undoHistory().record(noting(u"A"_s, log, u"a"_s));
            ClockSleep pause(100ms);
            co_await std::move(pause);
            model.undoHistory().record(noting(u"B"_s, log, u"b"_s));
        };
        auto gathering = nettest::startVoid(model.undoHistory().asOneStep(u"Two"_s, body));
        model.setConnection(Connection { QUrl(u"http://127.0.0.1:9"_s), u"k"_s });
        QVERIFY(!model.undoHistory().gathering());
        advance(100ms);
        QVERIFY(nettest::pumpUntil([&] { return gathering->outcome->done; }));
        QVERIFY(!model.undoHistory().gathering());
        // What the old body gathered is not recorded, alone or combined.
        const QStringList stack = names(model.undoHistory().undoStack());
        QVERIFY(!stack.contains(u"A"_s) && !stack.contains(u"Two"_s));

        model.undoHistory().setUndoStack({ noting(u"Move"_s, log, u"m"_s, 100ms) });
        model.undoHistory().undo();
        model.setConnection(Connection { QUrl(u"http://127.0.0.1:8"_s), u"k"_s });
        advance(100ms);
        QVERIFY(nettest::pumpUntil([&] { return !model.undoHistory().replaying(); }));
        QVERIFY(model.undoHistory().redoStack().isEmpty());
    }

    // A group's later steps run in its command once the connection has
    // changed: one of the model's own state does nothing there.
    void groupStopsOnConnectionChange()
    {
        CalendarModel model;
        const Log log = std::make_shared<QStringList>();
        const QList<UndoStep> steps { noting(u"A"_s, log, u"a"_s, 100ms), noting(u"B"_s, log, u"b"_s, 100ms) };
        auto call = nettest::start(model.undoHistory().group(steps, u"G"_s).run(model));
        model.setConnection(Connection { QUrl(u"http://127.0.0.1:9"_s), u"k"_s });
        advance(100ms);
        advance(100ms);
        QVERIFY(nettest::pumpUntil([&] { return call->outcome->done; }));
        QCOMPARE(*log, QStringList { u"b"_s });
        QVERIFY(!*call->outcome->value);
    }

    // The selection keys: the picked items in order, then the primary one.
    void toggleSelectSequences()
    {
        CalendarModel model;
        const Selection a = modelUndoEventSelection(u"A"_s), b = modelUndoEventSelection(u"B"_s),
                        c = modelUndoEventSelection(u"C"_s);
        model.editState().setSelection(c);
        model.pickedRanges().setPicked({ a, b });
        const auto keys = [&] {
            QStringList list;
            for (const Selection& s : model.editState().allSelected())
                list.append(s.key);
            return list;
        };
        QCOMPARE(keys(), (QStringList { u"A"_s, u"B"_s, u"C"_s }));
        QVERIFY(model.editState().isSelected(u"A"_s) && model.editState().isSelected(u"C"_s)
            && !model.editState().isSelected(u"D"_s));

        model.editState().toggleSelect(u"C"_s, c.item, c.rect);
        QCOMPARE(model.editState().selection()->key, u"B"_s);
        QCOMPARE(keys(), (QStringList { u"A"_s, u"B"_s }));
        QVERIFY(!model.editState().isSelected(u"C"_s));

        const Selection d = modelUndoEventSelection(u"D"_s);
        model.editState().toggleSelect(u"D#2"_s, d.item, d.rect); // a piece of D selects D
        QCOMPARE(keys(), (QStringList { u"A"_s, u"B"_s, u"D"_s }));
        model.editState().toggleSelect(u"A#1"_s, a.item, a.rect);
        QCOMPARE(keys(), (QStringList { u"B"_s, u"D"_s }));

        model.editState().toggleSelect(u"draft:1.0-2.0"_s, d.item, d.rect); // drafts are not toggled
        model.editState().toggleSelect(u"mark"_s, std::nullopt, d.rect); // nor are marks
        QCOMPARE(keys(), (QStringList { u"B"_s, u"D"_s }));

        model.editState().setSelection(std::nullopt);
        QVERIFY(model.editState().allSelected().isEmpty());
        QVERIFY(!model.editState().isSelected(u"B"_s));
        model.editState().toggleSelect(u"B"_s, b.item, b.rect);
        model.editState().toggleSelect(u"B"_s, b.item, b.rect);
        QVERIFY(!model.editState().selection() && model.pickedRanges().picked().isEmpty());

        // A draft as the primary selection drops out when an item is toggled.
        model.editState().setSelection(
            Selection::draft(ModelEnvironment::local(2026, 12, 16, 9), ModelEnvironment::local(2026, 12, 16, 10), {}));
        model.editState().toggleSelect(u"A"_s, a.item, a.rect);
        QCOMPARE(keys(), QStringList { u"A"_s });
    }

    // The cursor goes to the nearest half hour of the day, 23:30 at the
    // latest; a time the day skips becomes the first one after the gap.
    void placeCursorTable_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QDateTime>("cursor");
        const auto berlin = [](int month, int day, int hour, int minute, int second = 0) {
            return QDateTime(QDate(2026, month, day), QTime(hour, minute, second), QTimeZone("Europe/Berlin"_ba));
        };
        QTest::newRow("10:14") << berlin(12, 16, 10, 14) << berlin(12, 16, 10, 0);
        QTest::newRow("10:15") << berlin(12, 16, 10, 15) << berlin(12, 16, 10, 30);
        QTest::newRow("10:44:59") << berlin(12, 16, 10, 44, 59) << berlin(12, 16, 10, 30);
        QTest::newRow("00:14") << berlin(12, 16, 0, 14) << berlin(12, 16, 0, 0);
        QTest::newRow("23:44") << berlin(12, 16, 23, 44) << berlin(12, 16, 23, 30);
        QTest::newRow("23:50") << berlin(12, 16, 23, 50) << berlin(12, 16, 23, 30);
        // 29 March 2026: 02:00 to 03:00 does not exist in Berlin.
        QTest::newRow("into the gap") << berlin(3, 29, 1, 50) << berlin(3, 29, 3, 0);
        QTest::newRow("after the gap") << berlin(3, 29, 3, 20) << berlin(3, 29, 3, 30);
    }
    void placeCursorTable()
    {
        QFETCH(QDateTime, at);
        QFETCH(QDateTime, cursor);
        CalendarModel model;
        model.editState().setSelection(modelUndoEventSelection(u"A"_s));
        model.pickedRanges().setPicked({ modelUndoEventSelection(u"B"_s) });
        model.editState().placeCursor(at);
        QVERIFY(!model.editState().selection() && model.pickedRanges().picked().isEmpty());
        QCOMPARE(model.editCursor().editCursor()->toUTC(), cursor.toUTC());
        QCOMPARE(model.editCursor().pasteAt()->toUTC(), cursor.toUTC());
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelUndo)
#include "tst_ModelUndo.moc"
