// Decoding a large "week-events" answer, against the raw JSON parse of the
// same bytes: the records should add little over parsing itself.

#include "records/CalendarEvent.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// A week of 5,000 events with the mix the server sends: timed and all-day
// events, optional keys present or null, reminders, resource bookings.
QByteArray weekEventsAnswer(int count)
{
    const QDateTime monday(QDate(2024, 5, 6), QTime(0, 0), Qt::UTC);
    QJsonArray events;
    for (int i = 0; i < count; ++i) {
        const QDateTime start = monday.addSecs(qint64(i % 7) * 86400 + (i % 48) * 900);
        const bool allDay = i % 11 == 0;
        QJsonObject event {
            { u"calendarId"_s, u"calendar-%1@group.example.com"_s.arg(i % 6) },
            { u"calendar"_s, u"Calendar %1"_s.arg(i % 6) },
            { u"title"_s, u"Event number %1 with a title of ordinary length"_s.arg(i) },
            { u"start"_s, i % 3 ? start.toString(Qt::ISODateWithMs) : start.toString(Qt::ISODate) },
            { u"end"_s, start.addSecs(1800 + (i % 5) * 900).toString(Qt::ISODate) },
            { u"allDay"_s, allDay },
            { u"eventId"_s, u"evt%1abcdef%2"_s.arg(i).arg(i * 7919) },
        };
        if (allDay) {
            event.insert(u"startDate"_s, start.date().toString(Qt::ISODate));
            event.insert(u"endDate"_s, start.date().addDays(1).toString(Qt::ISODate));
        }
        if (i % 4 == 0)
            event.insert(u"color"_s, u"#%1"_s.arg(i * 2654435 % 0xffffff, 6, 16, QChar(u'0')));
        if (i % 5 == 0)
            event.insert(u"recurringEventId"_s, u"series%1"_s.arg(i / 5));
        if (i % 2 == 0)
            event.insert(u"reminders"_s, QJsonArray { 10, 30 });
        event.insert(u"free"_s, i % 9 == 0 ? QJsonValue(true) : QJsonValue(QJsonValue::Null));
        if (i % 13 == 0)
            event.insert(u"response"_s, u"accepted"_s);
        if (i % 17 == 0)
            event.insert(u"resourceBooking"_s,
                QJsonObject { { u"resourceId"_s, u"room-%1"_s.arg(i % 3) }, { u"state"_s, u"confirmed"_s },
                    { u"who"_s, u"Someone"_s }, { u"held"_s, false } });
        if (i % 19 == 0)
            event.insert(u"hold"_s, true);
        events.append(event);
    }
    return QJsonDocument(QJsonObject { { u"events"_s, events } }).toJson(QJsonDocument::Compact);
}

using WeekEvents = json::Field<QList<CalendarEvent>, "events">;

// Alternates our decoding and the raw parse inside one run, so both see the
// same machine state; the counter "ratio" is decode time ÷ parse time.
void BM_WeekEventsDecode(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const QByteArray bytes = weekEventsAnswer(5000);
    Clock::duration decoding {};
    Clock::duration parsing {};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        WeekEvents decoded = json::decode<WeekEvents>(bytes);
        benchmark::DoNotOptimize(decoded);
        const auto t1 = Clock::now();
        QJsonDocument parsed = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(parsed);
        const auto t2 = Clock::now();
        decoding += t1 - t0;
        parsing += t2 - t1;
    }
    state.counters["ratio"] = double(decoding.count()) / double(parsing.count());
    state.counters["decode_ms"]
        = benchmark::Counter(std::chrono::duration<double, std::milli>(decoding).count() / double(state.iterations()));
    state.counters["parse_ms"]
        = benchmark::Counter(std::chrono::duration<double, std::milli>(parsing).count() / double(state.iterations()));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_WeekEventsDecode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
