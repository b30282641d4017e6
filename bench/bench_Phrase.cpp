/*
 * Times the parsing of event phrases and reports the median and the 99th percentile of single
 * parses. The corpus is built without randomness and the current time is a fixed instant, so each
 * run parses the same texts to be read against the same day. One parse before the loop takes the
 * one-time setup out of the samples. The framework's own time covers a whole pass over the corpus,
 * while the counters speak of one phrase.
 */
#include "phrase/EventPhrase.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A thousand phrases made by combining titles, days, times, lengths and extras, so that every
// matcher runs and most phrases hold several recognised runs.
QStringList corpus()
{
    const QStringList titles { u"Lunch with Anna"_s, u"Standup"_s, u"Call Bob"_s, u"Dentist"_s,
        u"Dinner \u201CBig Bang\u201D party"_s, u"Review the quarterly numbers"_s, u"Coffee at my place"_s,
        u"Offsite"_s };
    const QStringList days { QString(), u"tomorrow"_s, u"next friday"_s, u"friday to monday"_s, u"3/5"_s, u"the 20th"_s,
        u"in 2 weeks"_s, u"march 5th 2026"_s, u"friday week"_s };
    const QStringList times { QString(), u"at 3pm"_s, u"9-5"_s, u"10:30am\u201311"_s, u"noon"_s, u"3pm est"_s,
        u"9am london time"_s, u"until 5"_s };
    const QStringList extras { QString(), u"for 2 hours"_s, u"every monday and wednesday until june 30"_s,
        u"remind me 10 minutes before"_s, u"on google meet"_s, u"with ann@x.io and bob@y.io"_s,
        u"daily except weekends"_s, u"in London"_s, u"all day"_s, u"@Harbour Bar"_s, u"weekly for 3 weeks"_s };
    QStringList phrases;
    for (int k = 0; phrases.size() < 1000; ++k) {
        QStringList parts { titles[k % titles.size()] };
        for (const QString& part :
            { days[(k / 3) % days.size()], times[(k / 7) % times.size()], extras[(k / 2) % extras.size()] })
            if (!part.isEmpty())
                parts.append(part);
        // Every fifth phrase has its title moved to the end, so the parser also meets phrases that
        // open with a day or a time. A phrase of one part stays as it is.
        if (k % 5 == 0)
            std::rotate(parts.begin(), parts.begin() + 1, parts.end());
        phrases.append(parts.join(u' '));
    }
    return phrases;
}

// Takes a copy, since it sorts. The rank is rounded to the nearest index: for 1,000 values and p =
// 0.99, 989.01 + 0.5 gives index 989. The list must not be empty, as size() - 1 would wrap.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(p * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

} // namespace

// Parsing runs on every keystroke of the new-event title.
static void BM_PhraseParse(benchmark::State& state)
{
    const QStringList phrases = corpus();
    const Calendar calendar { QTimeZone("Europe/Berlin"), 2, QLocale(QLocale::English, QLocale::UnitedStates) };
    const QDateTime now(QDate(2025, 1, 15), QTime(10, 30), QTimeZone("Europe/Berlin"));
    const QStringList places { u"Caf\u00E9 Rouge"_s, u"Office"_s };
    const QHash<QString, QString> people { { u"anna"_s, u"anna@x.io"_s }, { u"bob"_s, u"bob@y.io"_s } };
    EventPhrase::parse(phrases.first(), now, calendar, places, people); // the tables are built once

    std::vector<double> micros;
    micros.reserve(std::size_t(phrases.size()) * 8);
    QElapsedTimer timer;
    for (auto _ : state) {
        for (const QString& phrase : phrases) {
            timer.start();
            benchmark::DoNotOptimize(EventPhrase::parse(phrase, now, calendar, places, people));
            // The clock is read before the vector can grow, so a reallocation never lands in a
            // sample.
            micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        }
    }
    state.SetItemsProcessed(qint64(micros.size()));
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
}
BENCHMARK(BM_PhraseParse)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
