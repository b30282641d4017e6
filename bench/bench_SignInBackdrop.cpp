#include "app/signin/SignInBackground.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(p * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

} // namespace

// One frame of the sign-in backdrop over a 1400 × 900 window: the mesh at a
// quarter of the size, enlarged to the window's pixels and drawn into its picture.
static void SignInBackdropFrame(benchmark::State& state)
{
    const QSizeF size(1400, 900);
    QImage window(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::black); // a window's buffer is written before its frames
    QImage picture;
    QImage shown;
    std::vector<double> micros;
    QElapsedTimer timer;
    double t = 0;
    for (auto _ : state) {
        timer.start();
        SignInBackground::render(picture, size, t, false);
        SignInBackground::enlarge(picture, shown, size, 1);
        QPainter painter(&window);
        painter.drawImage(QPointF(), shown);
        painter.end();
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        t += 1.0 / 30.0;
        benchmark::DoNotOptimize(window.constBits());
    }
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
}
BENCHMARK(SignInBackdropFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
