/*
 * Times two costs of the people feature: computing the overlay of free spans for the picked
 * people, and answering one typed search letter with a repainted panel. Both take their people
 * from the same generator, whose user ids start at 100, and the spans and picks of the overlay are
 * keyed by those ids. Each benchmark declares its environment ahead of the store or model, so the
 * temporary settings are in place first and go last. A sample is one iteration with its own timer,
 * and the samples go to benchstats::report.
 */
#include "BenchStats.h"

#include "app/people/PeopleView.h"
#include "model/core/CalendarModel.h"
#include "model/people/PeopleSection.h"
#include "model/people/PeopleStore.h"
#include "shared/AppProfile.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// The directory is a member, so it exists before the constructor's body puts its paths into the
// environment. It is removed with the object; the variables stay set until the next environment
// overwrites them.
struct PeopleEnvironment {
    QTemporaryDir home;
    PeopleEnvironment()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
    }
};

const QStringList kFirst { u"Ana"_s, u"Ben"_s, u"Chloé"_s, u"Dara"_s, u"Eli"_s, u"Fay"_s, u"Gus"_s, u"Hana"_s };
const QStringList kLast { u"Lima"_s, u"Okafor"_s, u"Martin"_s, u"Singh"_s, u"Novak"_s, u"Ito"_s, u"Berg"_s };

/// `count` connected people who share both kinds, with e-mails and tags.
PeopleList peopleList(int count)
{
    PeopleList list;
    list.me = PeopleMe { 1, u"me"_s, u"Me"_s, std::nullopt };
    for (int i = 0; i < count; ++i) {
        Person person;
        person.userId = 100 + i;
        // The first name changes with each person, the last name after every eight, so 56 pairs
        // come round before the number tells them apart. Person 9 is "Ben Okafor 9" with the
        // username "benokafor9".
        const QString first = kFirst[i % kFirst.size()];
        const QString last = kLast[(i / kFirst.size()) % kLast.size()];
        person.name = first + u' ' + last + u' ' + QString::number(i);
        person.username = (first + last).toLower() + QString::number(i);
        person.email = person.username + u"@example.org"_s;
        person.state = Person::State::accepted;
        person.theyShare = PeopleShares { true, true };
        person.tags = { i % 3 ? u"Design"_s : u"Climbing"_s };
        list.people.append(person);
    }
    list.tags = { u"Design"_s, u"Climbing"_s };
    return list;
}

// Counts from 1 December 2026 at a fixed offset of zero from UTC, so no clock change can shift a
// span.
QDateTime benchAt(int day, int minute)
{
    return QDateTime(QDate(2026, 12, 1).addDays(day), QTime(0, 0), QTimeZone(0)).addSecs(qint64(minute) * 60);
}

} // namespace

// The overlay for 20 picked people with 500 free spans each over three
// months, bounded by a marquee availability: run on every list of shown layers.
static void PeopleOverlay(benchmark::State& state)
{
    PeopleEnvironment environment;
    PeopleStore store(AppProfile::defaults());
    store.apply(peopleList(20));
    QSet<qint64> picked;
    QHash<QString, QList<Span>> spans;
    for (int p = 0; p < 20; ++p) {
        const qint64 id = 100 + p;
        picked.insert(id);
        QList<Span> free;
        // 500 spans over 90 days, a few a day, unsorted and overlapping as a server may send them.
        for (int s = 0; s < 500; ++s) {
            // A step of 7 shares no factor with 90, so the days come scattered, five or six spans
            // on each. For p = 0, s = 1 gives day 7 from 08:37 to 09:52.
            const int day = (s * 7 + p) % 90;
            const int start = 8 * 60 + ((s * 37 + p * 11) % 600);
            free.append(Span { benchAt(day, start), benchAt(day, start + 45 + (s % 4) * 30) });
        }
        spans.insert(PeopleStore::spanKey(PeopleKind::work, id), free);
    }
    store.setSpans(spans, std::nullopt);
    store.setPicked(picked);
    store.setOpen(true);
    QList<Span> bound;
    // The bound is 09:00 to 17:00, while spans start between 08:00 and 17:59, so some are cut and
    // some fall outside altogether.
    for (int day = 0; day < 90; ++day)
        bound.append(Span { benchAt(day, 9 * 60), benchAt(day, 17 * 60) });
    std::vector<double> micros;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(store.overlay(bound));
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    benchstats::report(state, micros);
}
BENCHMARK(PeopleOverlay)->Unit(benchmark::kMicrosecond)->Iterations(300);

// One typed letter of a two-word search over 2,000 people: the list and the
// panel's repaint into an image.
static void PeoplePanelSearch(benchmark::State& state)
{
    PeopleEnvironment environment;
    CalendarModel model;
    model.people().apply(peopleList(2000));
    PeopleView view(model);
    view.resize(PeopleWindow::size.width(), PeopleWindow::size.height() - PeopleWindow::stripHeight);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // A first render outside the timer, so the view's initial layout isn't charged to the first
    // letter.
    view.render(&image);
    // Types the search and deletes it again, so each step, the wrap from the empty text to "a"
    // included, changes the search by one letter. Person 0 and every 56th after are called Ana
    // Lima.
    const QStringList typed { u"a"_s, u"an"_s, u"ana"_s, u"ana "_s, u"ana l"_s, u"ana li"_s, u"ana lim"_s, u"ana li"_s,
        u"ana l"_s, u"ana "_s, u"ana"_s, u"an"_s, u"a"_s, QString() };
    std::vector<double> micros;
    qsizetype i = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        model.people().setSearch(typed[i++ % typed.size()]);
        // Queued updates run before the render, so the image shows the new list and their cost is
        // counted.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(model.people().listed());
        view.render(&image);
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    benchstats::report(state, micros);
}
// 140 iterations are ten full passes over the 14 typed texts, so each text weighs the same.
BENCHMARK(PeoplePanelSearch)->Unit(benchmark::kMicrosecond)->Iterations(140);

// A platform already set in the environment is kept. The XDG directories are left to each
// benchmark's own environment.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
