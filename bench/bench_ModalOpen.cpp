// The in-window modal over the main window, frame by frame: every frame of a
// modal's entry and of a replacement of its content, over the week of 170
// events, painted into a 1600×1000 image on a stepped frame clock. The dim
// must not make the calendar build its snapshot again.
#include "app/modal/WindowModal.h"
#include "app/pane/CalendarPane.h"
#include "app/window/ContentView.h"
#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "ui/controls/TolvaButton.h"
#include "ui/modal/TolvaModal.h"
#include "ui/modal/TolvaModalBody.h"
#include "ui/style/FrameClock.h"

#include "BenchStats.h"
#include "WindowBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QVBoxLayout>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

using windowbench::Environment;
using windowbench::events;
using windowbench::prepare;
using windowbench::settle;

/// A question's card, as the modal shows one.
QWidget* card(int turn)
{
    const QString text = turn % 2 ? u"The guests will be told of the new time, and the room is booked again."_s
                                  : u"The guests will be told of the new time."_s;
    QList<QWidget*> buttons { new TolvaButton(u"Cancel"_s), new TolvaButton(u"Move"_s, TolvaButtonKind::primary) };
    return new TolvaModal(turn % 2 ? u"Replace the question?"_s : u"Move the meeting?"_s, std::nullopt, false,
        std::nullopt, new TolvaModalBody(text), buttons);
}

// Every frame of a modal coming in (about 0.6 s) and then of a replacement
// (about 0.4 s), each frame's work and the whole window painted.
void ModalOpenFrame(benchmark::State& state)
{
    Environment environment;
    CalendarModel model;
    QWidget window;
    window.setObjectName(u"main"_s);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new ContentView(model, &window);
    auto* pane = new CalendarPane(model, content);
    content->setCalendarPane(pane);
    layout->addWidget(content);
    window.resize(1600, 1000);
    window.show();
    prepare(model, int(state.range(0)));
    settle(300);
    model.setEvents(events(model, int(state.range(0))));
    settle(200);

    FrameClock& clock = FrameClock::shared();
    clock.setManual(true);
    QImage picture(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    // The target is written once before the frames, as a window's own buffer
    // is: its first touch of fresh memory is not a cost of the frames.
    picture.fill(Qt::transparent);
    std::vector<double> samples;
    int dropped = 0;
    const int entry = 36;
    const int replacement = 24;
    const int cycle = entry + replacement;
    int frame = 0;
    for (auto _ : state) {
        const int step = frame % cycle;
        if (step == 0) {
            // The last modal goes, out of the measure.
            WindowModal::shared().hide();
            clock.advance(0.3);
            QCoreApplication::processEvents();
        }
        ++frame;
        QElapsedTimer timer;
        timer.start();
        if (step == 0 || step == entry)
            WindowModal::shared().show(
                ServerScope::of(&model), [] {}, card(frame / cycle + (step == entry)));
        clock.advance(FrameClock::frameInterval);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.render(&picture);
        const double us = double(timer.nsecsElapsed()) / 1000.0;
        samples.push_back(us);
        if (us > 16'700)
            ++dropped;
        benchmark::DoNotOptimize(picture.constBits());
        QCoreApplication::processEvents();
    }
    WindowModal::shared().hide();
    clock.advance(0.3);
    clock.setManual(false);
    benchstats::report(state, samples);
    state.counters["dropped"] = dropped;
}
BENCHMARK(ModalOpenFrame)->Arg(170)->ArgNames({ "events" })->Iterations(240)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
