// The notification list's reload: reading a list answer of 1,000
// notifications (from a file), taking it into the feed and updating the open
// list, where 10 rows changed since the last answer; and the age texts of
// 1,000 rows.

#include "BenchStats.h"

#include "app/notifications/NotificationsList.h"
#include "model/core/CalendarModel.h"
#include "model/notifications/NotificationsSection.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

constexpr int kNotifications = 1000;
constexpr int kChanged = 10;

// A fixed instant: the answers' dates count back from it and the ages are taken against it, so the
// day of the run changes neither.
const QDateTime kBenchNow(QDate(2026, 12, 16), QTime(12, 0), QTimeZone::utc());

/// A list answer of 1,000 notifications of every kind over 30 days; with
/// `variant` 1 the first 10 are read and answered.
QByteArray listAnswer(int variant)
{
    static const QStringList kinds { u"booking.requested"_s, u"booking.pending"_s, u"event.invited"_s,
        u"invite.accepted"_s, u"booking.created"_s, u"booking.changed"_s, u"people.request"_s };
    QJsonArray list;
    for (int i = 0; i < kNotifications; ++i) {
        const QString kind = kinds.at(i % kinds.size());
        // Newest first, 2,600 s apart: n0 is created at kBenchNow itself and n999 about 30 days
        // before it.
        QJsonObject n { { u"id"_s, u"n%1"_s.arg(i) }, { u"kind"_s, kind },
            { u"title"_s, u"Notification number %1 about something that happened"_s.arg(i) },
            { u"body"_s, u"A longer body that tells a little more about notification %1."_s.arg(i) },
            { u"resourceId"_s, u"room%1"_s.arg(i % 20) }, { u"bookingId"_s, u"b%1"_s.arg(i) },
            { u"calendarId"_s, u"primary"_s }, { u"eventId"_s, u"e%1"_s.arg(i) },
            { u"createdAt"_s, kBenchNow.addSecs(-qint64(i) * 2600).toString(Qt::ISODateWithMs) } };
        // Every third one is already read, at or after its creation: n3 is created 7,800 s before
        // kBenchNow and read 6,000 s before it.
        if (i % 3 == 0)
            n.insert(u"readAt"_s, kBenchNow.addSecs(-qint64(i) * 2000).toString(Qt::ISODate));
        // insert() replaces a key that is there, so n0, n3, n6 and n9 get a new readAt and the
        // other six gain one. Everything else equals variant 0, which keeps the difference to
        // these ten rows.
        if (variant == 1 && i < kChanged) {
            n.insert(u"readAt"_s, kBenchNow.toString(Qt::ISODate));
            n.insert(u"actedAt"_s, kBenchNow.toString(Qt::ISODate));
            n.insert(u"outcome"_s, u"approved"_s);
        }
        list.append(n);
    }
    // The unread count is the same 500 in both variants, so it is no part of what changes.
    return QJsonDocument(QJsonObject { { u"notifications"_s, list }, { u"unread"_s, kNotifications / 2 } })
        .toJson(QJsonDocument::Compact);
}

// Gives an empty array when the file cannot be opened.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void NotificationFeedReload(benchmark::State& state)
{
    QTemporaryDir folder;
    QStringList files;
    for (int variant : { 0, 1 }) {
        const QString path = folder.filePath(u"notifications-%1.json"_s.arg(variant));
        // Closed, and so flushed, as it leaves scope at the end of each pass, before readAll()
        // opens the same path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the answers");
        file.write(listAnswer(variant));
        files.append(path);
    }
    // Read once ahead of the loop: the timing covers decoding the bytes, not the disk.
    const QList<QByteArray> answers { readAll(files.at(0)), readAll(files.at(1)) };
    CalendarModel model;
    NotificationsList list(model);
    // The list starts out filled with variant 0. As turn starts at 1, the first timed pass already
    // brings the other answer, and each later pass again differs from the one before in ten rows.
    model.notifications().take(AdminAPI::decode<AdminAPI::NotificationList>(answers.at(0)));
    model.deliverChanges();
    std::vector<double> micros;
    int turn = 1;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const auto decoded = AdminAPI::decode<AdminAPI::NotificationList>(answers.at(turn % 2));
        model.notifications().take(decoded);
        model.deliverChanges();
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        ++turn;
    }
    // n0 is in both answers, so a missing row means the list was never filled and the times would
    // be of no use.
    if (!list.row(u"n0"_s))
        state.SkipWithError("the list shows no rows");
    benchstats::report(state, micros);
}

// The answer is decoded once outside the loop, and each pass makes the text of all 1,000 ages,
// from zero to about 30 days.
void NotificationAgo(benchmark::State& state)
{
    const auto decoded = AdminAPI::decode<AdminAPI::NotificationList>(listAnswer(0));
    std::vector<double> micros;
    qsizetype length = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (const AppNotification& n : decoded.notifications)
            length += n.ago(kBenchNow).size();
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    // The summed lengths are handed over so that the compiler cannot drop the calls as unused.
    benchmark::DoNotOptimize(length);
    benchstats::report(state, micros);
}

} // namespace

// An even count, so both answers are taken equally often, 100 times each.
BENCHMARK(NotificationFeedReload)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(NotificationAgo)->Unit(benchmark::kMicrosecond)->Iterations(2000);

int main(int argc, char** argv)
{
    // Has to come before QApplication, which loads its platform plugin while it is constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
