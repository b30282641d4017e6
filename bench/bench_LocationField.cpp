// The location field: one letter typed with 1,000 resources in the store
// (the search and the drop-down's paint), and the five rows on show tagged
// with their availability when each reading takes 50 ms.

#include "BenchStats.h"

#include "app/panel/LocationField.h"
#include "model/core/CalendarModel.h"
#include "model/workspaces/WorkspacesSection.h"
#include "shared/AppProfile.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <QCoroTimer>

#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

/// `count` resources in workspaces of 50; the last five are the studios.
void locationBenchStore(CalendarModel& model, int count)
{
    QList<Workspace> workspaces;
    for (int i = 0; i < count; ++i) {
        // Starts a new workspace at every 50th resource, the first included, so workspaces.last()
        // below has something to return. A count of 1,000 gives w0 to w19.
        if (i % 50 == 0) {
            Workspace workspace;
            workspace.id = u"w%1"_s.arg(i / 50);
            workspace.name = u"Campus %1"_s.arg(i / 50);
            workspace.address = u"%1 Harbour Street"_s.arg(i / 50 + 1);
            workspaces.append(workspace);
        }
        Resource resource;
        resource.id = u"r%1"_s.arg(i);
        resource.workspaceId = workspaces.last().id;
        // With 1,000 resources, 995 to 999 become Studio A to Studio E. Of the rest, the multiples
        // of 7 are South rooms and the others North, so room 14 is "Room 14 South".
        resource.name = i >= count - 5 ? u"Studio %1"_s.arg(QChar(u'A' + (i - count + 5)))
                                       : u"Room %1 %2"_s.arg(i).arg(i % 7 ? u"North"_s : u"South"_s);
        resource.eventName = resource.name;
        workspaces.last().resources.append(resource);
    }
    model.workspaces().setWorkspaces(workspaces);
}

// Focus arrives through the event loop, so a few turns may be needed. The limit of 20 keeps a
// window that never gets it from hanging the run.
void locationBenchFocus(QWidget& window, LocationField& field)
{
    window.show();
    window.activateWindow();
    field.editor()->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < 20 && !field.focused(); ++i)
        QCoreApplication::processEvents();
}

// sendEvent delivers at once, so the editor has handled the key when this returns and the caller's
// timer covers that work. It does not take ownership, which is why the events can live on the
// stack.
void locationBenchKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Types "room north" letter by letter and measures each key together with painting the list it
// leaves. The window owns the field and is declared after the model, so the field is gone before
// the model it refers to.
void LocationFieldKeystroke(benchmark::State& state)
{
    AppProfile::resetForTesting({ u"tolva"_s }, {});
    CalendarModel model;
    locationBenchStore(model, 1000);
    QWidget window;
    auto* field = new LocationField(model, QString(), std::nullopt, {}, {}, &window);
    field->setFixedWidth(280);
    window.resize(320, 80);
    locationBenchFocus(window, *field);
    const QString word = u"room north"_s;
    qsizetype next = 0;
    std::vector<double> micros;
    for (auto _ : state) {
        // After the tenth letter the field is emptied and the word begins again, with the
        // benchmark's timing paused so that the clearing does not count as typing.
        if (next == word.size()) {
            state.PauseTiming();
            field->setText(QString());
            field->editor()->setPlainText(QString());
            next = 0;
            state.ResumeTiming();
        }
        const QChar letter = word[next++];
        QElapsedTimer timer;
        timer.start();
        locationBenchKey(
            field->editor(), letter == u' ' ? Qt::Key_Space : Qt::Key_A + (letter.unicode() - 'a'), QString(letter));
        // Rendering into an image paints the list right here, inside the measured time, instead of
        // in some later turn of the event loop.
        LocationList* list = field->list();
        QImage image(list->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        list->render(&image, {}, {}, QWidget::DrawChildren);
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        QCoreApplication::processEvents();
    }
    benchstats::report(state, micros);
    // The matches for the letters typed last, so the value depends on where in the word the run
    // stopped.
    state.counters["shown"] = double(field->matches().size());
}
BENCHMARK(LocationFieldKeystroke)->Unit(benchmark::kMicrosecond);

/// Answers each reading 50 ms later, free over the whole day.
QCoro::Task<ResourceAvailability> locationBenchRead(QString id, QString, QString)
{
    // Sleeping in a coroutine leaves the thread free, so the readings of several rows can wait
    // side by side and need not add up to 50 ms each.
    const std::chrono::milliseconds pause = 50ms;
    QCoro::Task<void> sleeping = QCoro::sleepFor(pause);
    co_await std::move(sleeping);
    ResourceAvailability answer;
    answer.resourceId = id;
    // The same day as the span the benchmark asks about. From midnight to midnight it covers 9:00
    // to 11:00, so each resource comes back free.
    const QDateTime day(QDate(2026, 12, 16), QTime(0, 0));
    answer.windows = { Span { day, day.addDays(1) } };
    answer.free = answer.windows;
    co_return answer;
}

// Measures from giving the field focus until its first five rows have a state. Each round makes a
// new window and field, so no tags are left over from the round before.
void LocationTagsShown(benchmark::State& state)
{
    AppProfile::resetForTesting({ u"tolva"_s }, {});
    CalendarModel model;
    locationBenchStore(model, 200);
    const Span span { QDateTime(QDate(2026, 12, 16), QTime(9, 0)), QDateTime(QDate(2026, 12, 16), QTime(11, 0)) };
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        QWidget window;
        auto* field = new LocationField(model, u"studio"_s, span, {}, {}, &window);
        // The reader is set before the field gets focus, so it is in place when the measured
        // readings begin.
        field->setReader([](QString id, QString from, QString to) { return locationBenchRead(id, from, to); });
        window.resize(320, 80);
        window.show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        locationBenchFocus(window, *field);
        // True once at least five resources match and each of the first five has a state under its
        // id. std::get relies on those five matches being resources.
        const auto tagged = [&] {
            if (field->resourceCount() < 5)
                return false;
            for (int i = 0; i < 5; ++i)
                if (!field->states().contains(std::get<Resource>(field->matches()[i]).id))
                    return false;
            return true;
        };
        // Gives up after 5 s, so that a tag that never comes cannot hang the run; such a round
        // would show up as about 5,000,000 µs.
        while (!tagged() && timer.elapsed() < 5'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        state.PauseTiming();
        // Deleting the field by hand takes it out of its parent, so the window does not delete it
        // a second time.
        delete field;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    benchstats::report(state, micros);
}
BENCHMARK(LocationTagsShown)->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is made, so this must be set before
    // it. The offscreen one lets the widgets be shown and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
