// The script host: the contract with the server's script, its failures, the
// sandbox, and the time limits that keep a runaway script off the window.
#include "TestMain.h"
#include "workbench/Workbench.h"

#include "net/NetTestSupport.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

/// The failure's message, "decode" for an answer that could not be read, or "".
template <typename T> QString failureOf(const nettest::Outcome<T>& outcome)
{
    // Success gives an empty string, so callers can compare it with an empty expectation.
    if (!outcome.error)
        return {};
    // An exception_ptr does not show its type, so the error is thrown again and sorted by the
    // catch clauses. Only a Failure keeps its own message; the other kinds become a fixed word.
    try {
        std::rethrow_exception(outcome.error);
    } catch (const Workbench::Failure& failure) {
        return failure.message;
    } catch (const json::DecodeError&) {
        return u"decode"_s;
    } catch (...) {
        return u"other"_s;
    }
}

// Loads a script and waits for the result. A failed load prints a warning and returns null, so the
// tests check the pointer before they use it.
std::shared_ptr<Workbench> made(const QString& script, Workbench::Limits limits = {})
{
    const auto outcome = nettest::run(Workbench::make(script, limits));
    if (!outcome.value)
        qWarning() << "the script did not load:" << failureOf(outcome);
    return outcome.value.value_or(nullptr);
}

/// A short text of one view: its listings, spans and problem.
QString summary(const Workbench::View& view)
{
    // Parts come in a fixed order, whatever the order of keys in the script's answer: one listing
    // titled Intro and one open span give "listings=Intro open=1". A list that is present but has
    // no items still shows, as "open=0", which keeps it apart from a view with nothing set,
    // "empty".
    QStringList parts;
    if (view.listings) {
        QStringList titles;
        for (const Listings::Listing& listing : *view.listings)
            titles.append(listing.title);
        parts.append(u"listings="_s + titles.join(u','));
    }
    if (view.open)
        parts.append(u"open=%1"_s.arg(view.open->size()));
    if (view.slots)
        parts.append(u"slots=%1"_s.arg(view.slots->size()));
    if (view.problem)
        parts.append(u"problem="_s + *view.problem);
    return parts.isEmpty() ? u"empty"_s : parts.join(u' ');
}

/// A script whose "view" and "views" both run `body` (a function body that
/// returns what the method returns).
QString methods(const QString& body)
{
    // arg() fills both places marked %1 in one call, so the two methods get identical bodies. The
    // body is pasted in as source text and must be valid inside a function.
    return u"var OVWorkbench = { view: function (text) { %1 }, views: function (text) { %1 } };"_s.arg(body);
}

// One end has whole seconds and the other a fraction, so reading this span covers both forms of
// the time.
const QString spanText = uR"({"start":"2026-01-05T10:00:00Z","end":"2026-01-05T11:00:00.500Z"})"_s;

} // namespace

// Most tests ask one thing at a time through nettest::run, which hands back a value or an error.
// order and dropped use nettest::start instead, because they need requests still outstanding while
// the test goes on.
class TestWorkbench : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loading_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("failure");
        QTest::newRow("defines the object") << methods(u"return null;"_s) << QString();
        // A thrown Error is reported as its name and message, while a thrown string, as in the
        // next row, is reported just as it is.
        QTest::newRow("throws an error") << u"throw new Error('broken');"_s << u"Error: broken"_s;
        QTest::newRow("throws a text") << u"throw 'no snapshot';"_s << u"no snapshot"_s;
        // The wording after "SyntaxError" belongs to the script engine, so loading() compares only
        // that prefix for this row.
        QTest::newRow("syntax error") << u"var OVWorkbench = {"_s << u"SyntaxError: Expected token `}'"_s;
        // The script itself runs without an error here; the load fails because OVWorkbench is not
        // there, or, in the next two rows, is not an object.
        QTest::newRow("object missing") << u"var other = {};"_s << Workbench::didntLoad;
        QTest::newRow("object a number") << u"var OVWorkbench = 3;"_s << Workbench::didntLoad;
        QTest::newRow("object a text") << u"var OVWorkbench = 'bench';"_s << Workbench::didntLoad;
    }
    void loading()
    {
        QFETCH(QString, script);
        QFETCH(QString, failure);
        const auto outcome = nettest::run(Workbench::make(script));
        if (failure.startsWith(u"SyntaxError"_s))
            QVERIFY2(failureOf(outcome).startsWith(u"SyntaxError"_s), qPrintable(failureOf(outcome)));
        else
            QCOMPARE(failureOf(outcome), failure);
        // Ties the two results together: a non-null workbench must come exactly when no failure is
        // expected.
        QCOMPARE(bool(outcome.value && *outcome.value), failure.isEmpty());
    }

    // Each case of the contract, asked as "view" and as "views".
    void answers_data()
    {
        // Expected texts are matched as prefixes, so "TypeError" accepts whatever message follows
        // it. An empty "views" text means an answer with no views in it and no failure.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("views");
        // The unknown key "extra" must be ignored, unlike a known key of the wrong shape, which a
        // later row expects to fail.
        const QString viewText
            = uR"({"open":[%1],"listings":[{"start":"2026-01-05T10:00:00Z","end":"2026-01-05T11:00:00Z","title":"Intro","eventId":"e1"}],"extra":{"ignored":true}})"_s
                  .arg(spanText);
        QTest::newRow("resolved text")
            << u"var OVWorkbench = { view: function () { return Promise.resolve('%1'); }, views: function () { return Promise.resolve('[' + '%1' + ']'); } };"_s
                   .arg(viewText)
            << u"listings=Intro open=1"_s << u"listings=Intro open=1"_s;
        // The promise resolves to an object rather than JSON text, and its contents are not read:
        // the view is "empty", not "open=0", and "views" gives an empty list.
        QTest::newRow("resolved object") << methods(u"return Promise.resolve({ open: [] });"_s) << u"empty"_s << u""_s;
        QTest::newRow("resolved nothing") << methods(u"return Promise.resolve();"_s) << u"empty"_s << u""_s;
        // The answer is only complete after several reactions: '{"problem":' is passed on and
        // joined with '"late"}' inside a second promise. The host has to run the queued jobs after
        // the method returns, or this would look like a promise that never settles.
        QTest::newRow("settled by reactions")
            << u"var OVWorkbench = { view: function () { return Promise.resolve('{\"problem\":').then(function (a) { return new Promise(function (r) { r(a + '\"late\"}'); }); }); }, views: function () { return Promise.resolve().then(function () {}).then(function () { return '[{}]'; }); } };"_s
            << u"problem=late"_s << u"empty"_s;
        // Nothing is left to run and the promise is still open, which is reported as no answer,
        // not as running out of time.
        QTest::newRow("pending promise") << methods(u"return new Promise(function () {});"_s) << Workbench::didntAnswer
                                         << Workbench::didntAnswer;
        // The method exists but returns no promise, and that gets the same message as returning
        // nothing at all.
        QTest::newRow("text returned") << methods(u"return '{}';"_s) << Workbench::hasNo(u"view"_s)
                                       << Workbench::hasNo(u"views"_s);
        QTest::newRow("nothing returned")
            << methods(u"return;"_s) << Workbench::hasNo(u"view"_s) << Workbench::hasNo(u"views"_s);
        QTest::newRow("missing method") << u"var OVWorkbench = {};"_s << u"TypeError"_s << u"TypeError"_s;
        // Any object with a then function is accepted as a promise, and its first settlement
        // counts: the later reject and resolve are ignored. "views" fails to decode because the
        // text that won is a single object where an array is needed.
        QTest::newRow("resolve then reject") << methods(
            u"return { then: function (resolve, reject) { resolve('{\"problem\":\"first\"}'); reject('second'); resolve('{}'); } };"_s)
                                             << u"problem=first"_s << u"decode"_s;
        QTest::newRow("reject then resolve")
            << methods(u"return { then: function (resolve, reject) { reject('first'); resolve('{}'); } };"_s)
            << u"first"_s << u"first"_s;
        // A throw after resolve comes too late to matter, so "view" reads '{}' as an empty view.
        // "views" fails only because '{}' is not an array.
        QTest::newRow("resolve then throw")
            << methods(u"return { then: function (resolve) { resolve('{}'); throw new Error('after'); } };"_s)
            << u"empty"_s << u"decode"_s;
        QTest::newRow("error rejection") << methods(u"return Promise.reject(new RangeError('out of range'));"_s)
                                         << u"RangeError: out of range"_s << u"RangeError: out of range"_s;
        QTest::newRow("rejection without reason")
            << methods(u"return Promise.reject();"_s) << Workbench::failed << Workbench::failed;
        // An error thrown straight from the method is reported in the same form as a rejected
        // promise.
        QTest::newRow("method throws") << methods(u"throw new Error('inside');"_s) << u"Error: inside"_s
                                       << u"Error: inside"_s;
        QTest::newRow("then throws") << methods(u"return { then: function () { throw 'in then'; } };"_s) << u"in then"_s
                                     << u"in then"_s;
        QTest::newRow("then not a function") << methods(u"return { then: 4 };"_s) << u"TypeError"_s << u"TypeError"_s;
        // This listing has neither title nor eventId. The whole answer fails to decode; the bad
        // item is not dropped quietly.
        QTest::newRow("bad listing") << methods(
            u"return Promise.resolve('{\"listings\":[{\"start\":\"2026-01-05T10:00:00Z\",\"end\":\"2026-01-05T11:00:00Z\"}]}');"_s)
                                     << u"decode"_s << u"decode"_s;
        QTest::newRow("bad date") << methods(
            u"return Promise.resolve('{\"open\":[{\"start\":\"Monday\",\"end\":\"2026-01-05T11:00:00Z\"}]}');"_s)
                                  << u"decode"_s << u"decode"_s;
        QTest::newRow("key of the wrong shape")
            << methods(u"return Promise.resolve('{\"open\":{}}');"_s) << u"decode"_s << u"decode"_s;
        QTest::newRow("problem") << methods(u"return Promise.resolve('{\"problem\":\"No hours\"}');"_s)
                                 << u"problem=No hours"_s << u"decode"_s;
    }
    void answers()
    {
        QFETCH(QString, script);
        QFETCH(QString, view);
        QFETCH(QString, views);
        // Each row gets a fresh workbench, and both questions go to it in turn, so in the failing
        // rows "views" is asked of a workbench that has just had a request fail.
        const std::shared_ptr<Workbench> bench = made(script);
        QVERIFY(bench);

        const auto one = nettest::run(bench->view(u"intro"_s, {}, u"2026-01-05"_s, u"2026-01-12"_s));
        const QString oneText = one.value ? summary(*one.value) : failureOf(one);
        QVERIFY2(oneText.startsWith(view), qPrintable(oneText));

        const QList<Workbench::Entry> entries { { u"intro"_s, {}, std::nullopt } };
        const auto many = nettest::run(bench->views(entries, u"2026-01-05"_s, u"2026-01-12"_s, {}));
        // Stays empty when there is an answer; the texts of the views then replace it.
        QString manyText = failureOf(many);
        if (many.value) {
            QStringList texts;
            for (const Workbench::View& each : *many.value)
                texts.append(summary(each));
            manyText = texts.join(u'|');
        }
        // Every string starts with the empty string, so an empty expectation needs a check of its
        // own.
        if (views.isEmpty())
            QVERIFY2(manyText.isEmpty(), qPrintable(manyText));
        else
            QVERIFY2(manyText.startsWith(views), qPrintable(manyText));
    }

    // What the script receives, and that a failed request leaves the
    // workbench usable and the snapshot in place.
    void requests()
    {
        // The script echoes the request text back inside "problem", which lets the test read
        // exactly what the script was given. "view" adds the week kept by open, so it also shows
        // whether the snapshot is still held.
        const std::shared_ptr<Workbench> bench = made(uR"(
            var held = null;
            var OVWorkbench = {
                open: function (text) { held = JSON.parse(text); return Promise.resolve(); },
                view: function (text) {
                    var asked = JSON.parse(text);
                    if (asked.id === "fail") return Promise.reject("failed on purpose");
                    return Promise.resolve(JSON.stringify({ problem: text + "|" + held.week }));
                },
                views: function (text) {
                    var asked = JSON.parse(text);
                    return Promise.resolve(JSON.stringify([{ problem: text }]));
                }
            };)"_s);
        QVERIFY(bench);
        QVERIFY(!nettest::runVoid(bench->open(R"({"week":"2026-W02 \u00e9"})")).error);

        // Asked between open and the good request on purpose of order: the week read below must
        // survive this rejection.
        const auto failing = nettest::run(bench->view(u"fail"_s, {}, u"a"_s, u"b"_s));
        QCOMPARE(failureOf(failing), u"failed on purpose"_s);

        const QJsonObject input { { u"name"_s, u"Intro calls"_s } };
        const auto one = nettest::run(bench->view(u"intro"_s, input, u"2026-01-05"_s, u"2026-01-12"_s, u"p1"_s));
        QVERIFY(one.value && one.value->problem);
        // The request text holds no bar of its own, so part 0 is the request and part 1 the week.
        const QStringList parts = one.value->problem->split(u'|');
        QCOMPARE(parts.value(1), u"2026-W02 é"_s);
        const QJsonObject asked = QJsonDocument::fromJson(parts.value(0).toUtf8()).object();
        // Compared as parsed objects, so key order and spacing do not matter, while an extra or
        // missing key fails.
        QCOMPARE(asked,
            (QJsonObject { { u"id"_s, u"intro"_s }, { u"input"_s, input }, { u"from"_s, u"2026-01-05"_s },
                { u"to"_s, u"2026-01-12"_s }, { u"pageId"_s, u"p1"_s } }));

        const QJsonObject change { { u"kind"_s, u"busy"_s }, { u"calendarId"_s, u"work"_s }, { u"start"_s, 1 },
            { u"end"_s, 2 } };
        // The first entry has no page and the second has "p2". The full comparison of the first
        // structure below therefore proves that pageId is left out when there is none, not sent as
        // null or empty.
        const QList<Workbench::Entry> entries { { u"a"_s, input, std::nullopt }, { u"b"_s, {}, u"p2"_s } };
        const auto many = nettest::run(bench->views(entries, u"2026-01-05"_s, u"2026-01-12"_s, { change }));
        // Two entries are asked about but the script answers with one view, so the size follows
        // the script's answer and not the number of entries.
        QVERIFY(many.value && many.value->size() == 1);
        const QJsonObject sent = QJsonDocument::fromJson(many.value->first().problem->toUtf8()).object();
        const QJsonArray structures = sent.value(u"structures"_s).toArray();
        QCOMPARE(structures.size(), 2);
        QCOMPARE(structures.at(0).toObject(),
            (QJsonObject { { u"id"_s, u"a"_s }, { u"input"_s, input }, { u"from"_s, u"2026-01-05"_s },
                { u"to"_s, u"2026-01-12"_s } }));
        QCOMPARE(structures.at(1).toObject().value(u"pageId"_s).toString(), u"p2"_s);
        QCOMPARE(sent.value(u"changes"_s).toArray(), QJsonArray { change });
    }

    // The script finds nothing of the application's in its globals.
    void sandbox()
    {
        // typeof gives "undefined" for a name that was never declared instead of throwing, so one
        // missing global does not end the probe.
        const std::shared_ptr<Workbench> bench = made(methods(
            u"return Promise.resolve(JSON.stringify({ problem: [typeof print, typeof Qt, typeof require, typeof XMLHttpRequest, typeof console, typeof qsTr, typeof gc, typeof setTimeout].join(' ') }));"_s));
        QVERIFY(bench);
        const auto probed = nettest::run(bench->view(u"s"_s, {}, u"a"_s, u"b"_s));
        QVERIFY(probed.value);
        // The 8 must match the number of names probed in the script; adding a name there means
        // raising it here.
        QCOMPARE(*probed.value->problem, QStringList(8, u"undefined"_s).join(u' '));
    }

    // A script that never ends is stopped by the watchdog while the main
    // thread goes on with its own work, and the workbench stays finished.
    void runaway_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("onLoad");
        QTest::newRow("while loading") << u"while (true) {}"_s << true;
        QTest::newRow("in a request") << methods(u"while (true) {}"_s) << false;
        // The method has already returned when this loop starts, so the time limit has to cover
        // queued reactions as well as the call itself.
        QTest::newRow("in a reaction") << methods(u"return Promise.resolve().then(function () { for (;;) {} });"_s)
                                       << false;
        // Turning a thrown value into a message can run script code too, here a toString that
        // never returns, so that step also needs the limit.
        QTest::newRow("in a thrown value's text") << u"throw { toString: function () { for (;;) {} } };"_s << true;
    }
    void runaway()
    {
        QFETCH(QString, script);
        QFETCH(bool, onLoad);
        const Workbench::Limits limits { 400ms, 300ms };
        int ticks = 0;
        QTimer ticker;
        // The ticks come from this thread's event loop; a script running on this thread would hold
        // them back.
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(10);
        QElapsedTimer elapsed;
        elapsed.start();
        const auto loaded = nettest::run(Workbench::make(script, limits));
        if (onLoad) {
            QCOMPARE(failureOf(loaded), Workbench::tookTooLong);
        } else {
            QVERIFY(loaded.value);
            const std::shared_ptr<Workbench> bench = *loaded.value;
            const auto first = nettest::run(bench->view(u"x"_s, {}, u"a"_s, u"b"_s));
            QCOMPARE(failureOf(first), Workbench::tookTooLong);
            // Even a request with no entries gets the same failure, since a workbench that was
            // stopped does not come back into use.
            const auto next = nettest::run(bench->views({}, u"a"_s, u"b"_s, {}));
            QCOMPARE(failureOf(next), Workbench::tookTooLong);
        }
        // The main thread kept turning: about one tick per 10 ms of the wait.
        QVERIFY2(ticks >= elapsed.elapsed() / 40, qPrintable(u"%1 ticks in %2 ms"_s.arg(ticks).arg(elapsed.elapsed())));
    }

    // Requests are answered in the order they were asked, each once.
    void order()
    {
        // The counter lives in the script, so each answer carries its place in the order of
        // execution. A request run twice would leave a gap in the numbers.
        const std::shared_ptr<Workbench> bench = made(
            u"var n = 0; var OVWorkbench = { view: function () { n += 1; return Promise.resolve(JSON.stringify({ problem: String(n) })); } };"_s);
        QVERIFY(bench);
        QList<std::shared_ptr<nettest::Call<Workbench::View>>> calls;
        // All five are started before any is waited for, so they queue up behind one another.
        for (int i = 0; i < 5; ++i)
            calls.append(nettest::start(bench->view(u"x"_s, {}, u"a"_s, u"b"_s)));
        // Waiting for the last is enough only because answers come in order; the reads below rely
        // on the earlier four being done by then.
        QVERIFY(nettest::pumpUntil([&] { return calls.last()->outcome->done; }));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(*calls.at(i)->outcome->value->problem, QString::number(i + 1));
    }

    // Dropping a workbench with a request still waiting answers the request.
    void dropped()
    {
        const Workbench::Limits limits { 400ms, 300ms };
        std::shared_ptr<Workbench> bench = made(methods(u"while (true) {}"_s), limits);
        QVERIFY(bench);
        auto waiting = nettest::start(bench->view(u"x"_s, {}, u"a"_s, u"b"_s));
        // Lets go of the test's reference while the script is still due to loop without end.
        bench.reset();
        QVERIFY(nettest::pumpUntil([&] { return waiting->outcome->done; }));
        // Only some error is required: the test does not fix which failure a dropped request
        // reports.
        QVERIFY(waiting->outcome->error);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestWorkbench)
#include "tst_Workbench.moc"
