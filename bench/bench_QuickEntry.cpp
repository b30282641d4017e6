// Quick entry's per-keystroke work: reading a draft's typed title, and the
// zone field's search as a zone is typed.

#include "model/grid/DraftReading.h"
#include "phrase/WhenTyping.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Two hundred titles built from parts, so readings change settings often.
QStringList titles()
{
    const QStringList heads { u"Lunch with Anna"_s, u"Standup"_s, u"Call Bob"_s, u"Dentist"_s, u"Offsite planning"_s,
        u"Coffee"_s, u"Review"_s, u"Dinner"_s };
    const QStringList tails { u"tomorrow at 12:30"_s, u"friday 3pm for 2 hours"_s, u"every monday"_s,
        u"next week all day"_s, u"at Cafe Luna"_s, u"9-5"_s, u"in 2 weeks 10am"_s, u"daily until june 30"_s,
        u"remind me 10 minutes before"_s, QString() };
    QStringList made;
    // A tail serves two titles in a row while the head changes each time: k = 8 gives "Lunch with
    // Anna at Cafe Luna". The pairs repeat after 40, so the 200 titles are 40 different ones, five
    // times over.
    for (int k = 0; made.size() < 200; ++k) {
        const QString tail = tails[(k / 2) % tails.size()];
        // An empty tail leaves the bare head, without a trailing space.
        made.append(tail.isEmpty() ? heads[k % heads.size()] : heads[k % heads.size()] + u' ' + tail);
    }
    return made;
}

// Works on a copy, so the caller's samples keep their order between the two calls. With 201
// samples the median is 0.5 * 200 + 0.5, cut to index 100. At least one sample is needed.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(p * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

} // namespace

// `readDraftTitle`'s reading on every prefix of each title, typed letter by letter.
static void DraftTitleKeystroke(benchmark::State& state)
{
    const QStringList typed = titles();
    const Calendar calendar { QTimeZone("Europe/Berlin"), 2, QLocale(QLocale::English, QLocale::UnitedStates) };
    // A fixed moment, so "tomorrow" or "friday" means the same day on every run.
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 0), QTimeZone("Europe/Berlin"));
    const QStringList places { u"Cafe Luna"_s };
    const QHash<QString, QString> people { { u"anna"_s, u"anna@x.io"_s } };
    EventPhrase::parse(typed.first(), now, calendar); // the tables are built once

    std::vector<double> micros;
    QElapsedTimer timer;
    for (auto _ : state) {
        for (const QString& title : typed) {
            // One reading, with its location and rule, lives through all the prefixes of a title,
            // as it would while someone types. The next title starts with new ones, so nothing
            // carries over between titles.
            DraftReading reading({ now.addSecs(3600), now.addSecs(7200), false });
            QString location;
            std::optional<RepeatRule> rule;
            // Starts at one letter, so the empty title is never read. "Standup" gives seven
            // samples, from "S" to the whole word.
            for (qsizetype n = 1; n <= title.size(); ++n) {
                const QString prefix = title.left(n);
                timer.start();
                benchmark::DoNotOptimize(reading.read(prefix, places, people, location, rule, now, calendar));
                micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
            }
        }
    }
    state.SetItemsProcessed(qint64(micros.size()));
    // The percentiles are over prefixes, so a long title weighs more than a short one.
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
}
// The time shown is for a whole round over the 200 titles, hence milliseconds, while the counters
// give microseconds per letter.
BENCHMARK(DraftTitleKeystroke)->Unit(benchmark::kMillisecond);

// `WhenTyping::zones` per typed prefix; the first, cold search (names not yet
// cached for the locale) is reported apart.
static void ZoneSearchKeystroke(benchmark::State& state)
{
    const QStringList queries { u"tokyo"_s, u"new york"_s, u"central european"_s, u"los"_s, u"asia/kol"_s, u"pacific"_s,
        u"gmt"_s, u"sydney"_s, u"sao paulo"_s, u"berlin"_s };
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(WhenTyping::zones(u"l"_s));
    const double cold = double(timer.nsecsElapsed()) / 1000.0;

    std::vector<double> micros;
    for (auto _ : state) {
        for (const QString& query : queries) {
            for (qsizetype n = 1; n <= query.size(); ++n) {
                // The prefix is cut before the timer starts, so a sample holds the search alone.
                const QString prefix = query.left(n);
                timer.start();
                benchmark::DoNotOptimize(WhenTyping::zones(prefix));
                micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
            }
        }
    }
    state.SetItemsProcessed(qint64(micros.size()));
    // Measured before the loop and kept out of micros, so the slow first search can't lift the
    // percentiles.
    state.counters["cold_us"] = cold;
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
}
BENCHMARK(ZoneSearchKeystroke)->Unit(benchmark::kMillisecond);

// No application object is created, so what is timed here has to work without one.
BENCHMARK_MAIN();
