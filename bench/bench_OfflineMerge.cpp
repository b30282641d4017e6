// Merging the kept "week-events" answers while the server can't be reached:
// 50 answers of 2,000 events each, neighbours overlapping by half, against
// decoding one answer as large as the merged result. Also the peak memory
// each of the two adds (resident set, reset before each measurement).

#include "net/AdminAPI.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <chrono>

#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kAnswers = 50;
constexpr int kPerAnswer = 2000;
constexpr int kStep = kPerAnswer / 2;

const QDateTime kStart(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);

QJsonObject eventObject(int i)
{
    const QDateTime start = kStart.addSecs(qint64(i) * 1800);
    QJsonObject event {
        { u"calendarId"_s, u"calendar-%1@group.example.com"_s.arg(i % 6) },
        { u"calendar"_s, u"Calendar %1"_s.arg(i % 6) },
        { u"title"_s, u"Event number %1 with a title of ordinary length"_s.arg(i) },
        { u"start"_s, start.toString(Qt::ISODate) },
        { u"end"_s, start.addSecs(1800).toString(Qt::ISODate) },
        { u"allDay"_s, false },
        { u"eventId"_s, u"evt%1abcdef%2"_s.arg(i).arg(i * 7919) },
    };
    if (i % 2 == 0)
        event.insert(u"reminders"_s, QJsonArray { 10, 30 });
    return event;
}

QByteArray answer(int first, int count)
{
    QJsonArray events;
    for (int i = first; i < first + count; ++i)
        events.append(eventObject(i));
    return QJsonDocument(QJsonObject { { u"events"_s, events } }).toJson(QJsonDocument::Compact);
}

using EventList = json::Field<QList<CalendarEvent>, "events">;

// The resident set's high-water mark since the last reset, in bytes; -1
// where the system doesn't tell.
qint64 readStatus(const char* key)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

bool resetPeak()
{
    malloc_trim(0); // hand freed memory back, so earlier work doesn't hide this one's
    QFile clear(u"/proc/self/clear_refs"_s);
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Peak memory that `work` adds over what was resident before it.
template <typename Work> double peakMegabytes(Work&& work)
{
    if (!resetPeak())
        return -1;
    const qint64 before = readStatus("VmRSS:");
    work();
    const qint64 peak = readStatus("VmHWM:");
    return before < 0 || peak < 0 ? -1 : double(peak - before) / (1024.0 * 1024.0);
}

void BM_OfflineMerge(benchmark::State& state)
{
    using Steady = std::chrono::steady_clock;
    QList<QByteArray> kept;
    for (int k = 0; k < kAnswers; ++k)
        kept.append(answer(k * kStep, kPerAnswer));
    const int mergedSize = (kAnswers - 1) * kStep + kPerAnswer;
    const QByteArray single = answer(0, mergedSize);
    const QDateTime from = kStart;
    const QDateTime to = kStart.addDays(1200);

    state.counters["peak_merge_mb"]
        = peakMegabytes([&] { benchmark::DoNotOptimize(AdminAPI::mergeEvents(kept, from, to)); });
    state.counters["peak_decode_mb"]
        = peakMegabytes([&] { benchmark::DoNotOptimize(json::decode<EventList>(single)); });

    Steady::duration merging {};
    Steady::duration decoding {};
    qsizetype merged = 0;
    for (auto _ : state) {
        const auto t0 = Steady::now();
        QList<CalendarEvent> events = AdminAPI::mergeEvents(kept, from, to);
        merged = events.size();
        benchmark::DoNotOptimize(events);
        const auto t1 = Steady::now();
        EventList one = json::decode<EventList>(single);
        benchmark::DoNotOptimize(one);
        const auto t2 = Steady::now();
        merging += t1 - t0;
        decoding += t2 - t1;
    }
    if (merged != mergedSize)
        state.SkipWithError("the merge kept the wrong number of events");
    state.counters["ratio"] = double(merging.count()) / double(decoding.count());
    state.counters["merge_ms"]
        = std::chrono::duration<double, std::milli>(merging).count() / double(state.iterations());
    state.counters["decode_ms"]
        = std::chrono::duration<double, std::milli>(decoding).count() / double(state.iterations());
    state.counters["events"] = double(merged);
}
BENCHMARK(BM_OfflineMerge)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
