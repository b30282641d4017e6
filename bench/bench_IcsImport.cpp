// The client's share of opening and importing a large calendar file: the file
// read and decoded off the UI thread, the request body, the server's preview
// answer decoded (recorded once from the test server into
// IcsImportPreview.json.z, zlib as qCompress writes it), and the listing built.
// The baseline, alternated with it: libical parsing the same text and expanding
// its rules over the window the server lists (a year from each start, at most
// 200 occurrences). "ratio" is ours ÷ libical's time.
//
// "max_ui_stall_ms": the longest the UI thread went without running a 1 ms
// probe timer, from opening the file to the import's summary on screen.
//
//   bench_icsimport --write-ics=FILE   writes the benchmark's file and ends
//   (tolva-fakeserver --preview FILE then prints the answer to record).

#include "IcsSample.h"

#include "app/import/ImportViews.h"
#include "app/import/Imports.h"
#include "net/AdminAPI.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <libical/ical.h>

#include <chrono>
#include <cstring>
#include <future>

using namespace Qt::StringLiterals;

namespace {

using Steady = std::chrono::steady_clock;

QByteArray recordedPreview()
{
    QFile file(QStringLiteral(TOLVA_BENCH_DIR "/IcsImportPreview.json.z"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return qUncompress(file.readAll());
}

struct Sample {
    QTemporaryDir folder;
    QUrl url;
    QByteArray bytes;
    QByteArray answer;

    Sample()
        : bytes(icssample::file())
        , answer(recordedPreview())
    {
        const QString path = folder.filePath(u"Bench.ics"_s);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        url = QUrl::fromLocalFile(path);
    }
};

Sample& sample()
{
    static Sample made;
    return made;
}

void addSpan(icalcomponent*, icaltime_span*, void* data)
{
    int* count = static_cast<int*>(data);
    if (*count < 200)
        ++*count;
}

// libical's reading: parse, then list every event over a year from its start.
int libicalListing(const QByteArray& text)
{
    icalcomponent* calendar = icalparser_parse_string(text.constData());
    int listed = 0;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        const icaltimetype start = icalcomponent_get_dtstart(e);
        icaltimetype end = start;
        icaltime_adjust(&end, 366, 0, 0, 0);
        int count = 0;
        icalcomponent_foreach_recurrence(e, start, end, addSpan, &count);
        listed += count;
    }
    icalcomponent_free(calendar);
    return listed;
}

// Our reading: the file on a worker, the body, the answer, the listing.
qsizetype ourListing(const Sample& s)
{
    std::promise<std::optional<Opened::File>> read;
    std::future<std::optional<Opened::File>> done = read.get_future();
    const QUrl url = s.url;
    QThreadPool::globalInstance()->start([&read, url] { read.set_value(Imports::readFile(url)); });
    const std::optional<Opened::File> file = done.get();
    const QByteArray body = AdminAPI::bodyBytes(QJsonObject { { u"ics"_s, file->text } });
    benchmark::DoNotOptimize(body);
    IcsPreview preview = AdminAPI::decode<IcsPreview>(s.answer);
    const qsizetype events = preview.events.size();
    OpenedView view(nullptr, Opened(*file), [] {});
    view.setPreview(std::move(preview));
    return events;
}

void BM_IcsImportPath(benchmark::State& state)
{
    const Sample& s = sample();
    if (s.answer.isEmpty()) {
        state.SkipWithError("the recorded preview answer is missing");
        return;
    }
    Steady::duration ours {};
    Steady::duration theirs {};
    for (auto _ : state) {
        const auto t0 = Steady::now();
        benchmark::DoNotOptimize(ourListing(s));
        const auto t1 = Steady::now();
        benchmark::DoNotOptimize(libicalListing(s.bytes));
        const auto t2 = Steady::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    state.counters["ratio"] = double(ours.count()) / double(theirs.count());
    state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / double(state.iterations());
    state.counters["libical_ms"]
        = std::chrono::duration<double, std::milli>(theirs).count() / double(state.iterations());

    // The whole way on the event loop, watched by a 1 ms probe.
    Imports& imports = Imports::shared();
    imports.resetForTesting();
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 stall = 0;
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        stall = std::max(stall, now - last);
        last = now;
    });
    bool summaryShown = false;
    std::unique_ptr<OpenedView> view;
    QObject::connect(&imports, &Imports::changed, [&] {
        if (!imports.opened() || view)
            return;
        // As the transport does: the body written and the answer read on a
        // worker; the UI thread only shows the results.
        view = std::make_unique<OpenedView>(nullptr, *imports.opened(), [] {});
        view->show();
        const QString text = std::get<Opened::File>(view->opened().kind).text;
        const QByteArray answer = s.answer;
        QThreadPool::globalInstance()->start([text, answer, &view, &summaryShown] {
            const QByteArray body = AdminAPI::bodyBytes(QJsonObject { { u"ics"_s, text } });
            benchmark::DoNotOptimize(body);
            auto preview = std::make_shared<IcsPreview>(AdminAPI::decode<IcsPreview>(answer));
            QMetaObject::invokeMethod(
                qApp,
                [preview, &view, &summaryShown] {
                    view->setPreview(std::move(*preview));
                    QTimer::singleShot(0, [&view, &summaryShown] {
                        view->setResult(AdminAPI::decode<ImportResult>(
                            QByteArrayLiteral(R"({"added":5000,"changed":0,"unchanged":0,"removed":0,"failed":[]})")));
                        summaryShown = true;
                    });
                },
                Qt::QueuedConnection);
        });
    });
    clock.start();
    probe.start();
    imports.open(s.url);
    while (!summaryShown)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    const qint64 end = clock.nsecsElapsed();
    stall = std::max(stall, end - last);
    state.counters["max_ui_stall_ms"] = double(stall) / 1e6;
    QObject::disconnect(&imports, &Imports::changed, nullptr, nullptr);
    imports.resetForTesting();
}
BENCHMARK(BM_IcsImportPath)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--write-ics=", 12) == 0) {
            QFile file(QString::fromLocal8Bit(argv[i] + 12));
            return file.open(QIODevice::WriteOnly) && file.write(icssample::file()) > 0 ? 0 : 1;
        }
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
