// The settings kit's two costly moments: opening an option list (build, lay out
// and first paint) and one layout pass of a wrapping flow of pills.
#include "ui/controls/FlowLayout.h"
#include "ui/settings/SEOptionList.h"
#include "ui/settings/SEPill.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Takes the samples by value, so sorting leaves the caller's order alone. The index is truncated
// and then capped at the last element: 100 samples at 0.99 give index 99, the largest, and 200
// give index 198. The empty case must return first, as size() - 1 would wrap around.
double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, std::size_t(p * double(samples.size())))];
}

// Ids run from id0 upwards, and every third option, starting with the first, has a colour.
QList<SEOption> options(int count)
{
    QList<SEOption> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        std::optional<RGB> colour;
        if (i % 3 == 0)
            colour = RGB { 0.2, 0.4, 0.8 };
        list.append({ u"id%1"_s.arg(i), u"Calendar number %1 with a name"_s.arg(i), colour });
    }
    return list;
}

// The returned time is computed before the local list is destroyed, so its teardown isn't counted,
// while clearing the image is.
double openMicros(const QList<SEOption>& all, QImage& image)
{
    const auto start = std::chrono::steady_clock::now();
    SEOptionList list(all, { u"id3"_s, u"id10"_s });
    list.resize(list.sizeHint());
    list.ensurePolished();
    image.fill(Qt::transparent);
    list.render(&image);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Opening a list of 1,000 options, alternating with one of 5,000: the cost
// follows the rows in view, so the ratio stays small.
void OptionListOpen(benchmark::State& state)
{
    const QList<SEOption> thousand = options(1000);
    const QList<SEOption> fiveThousand = options(5000);
    QImage image(260, 320, QImage::Format_ARGB32_Premultiplied);
    // An opening whose time is dropped, so that first-use costs don't land in the samples.
    openMicros(thousand, image);
    std::vector<double> small;
    std::vector<double> large;
    // Both sizes are opened in every pass, so a slow spell of the machine touches both series. The
    // benchmark's own time therefore covers the two together, and the counters tell them apart.
    for (auto _ : state) {
        small.push_back(openMicros(thousand, image));
        large.push_back(openMicros(fiveThousand, image));
    }
    state.counters["p50_us"] = percentile(small, 0.5);
    state.counters["p99_us"] = percentile(small, 0.99);
    state.counters["p99_5000_us"] = percentile(large, 0.99);
    state.counters["ratio"] = percentile(small, 0.99) > 0 ? percentile(large, 0.99) / percentile(small, 0.99) : 0;
}
BENCHMARK(OptionListOpen)->Iterations(100)->Unit(benchmark::kMicrosecond);

// A pill that counts how often the flow asks for its size.
class CountingPill : public SEPill {
public:
    using SEPill::SEPill;
    // Counts calls made through the virtual sizeHint and leaves the size itself unchanged.
    QSize sizeHint() const override
    {
        ++measures;
        return SEPill::sizeHint();
    }
    // Shared by all the pills, so it has to be reset before a run is counted.
    static inline long measures = 0;
};

// One layout pass of 500 pills at a new width.
void FlowLayoutPass(benchmark::State& state)
{
    QWidget holder;
    auto* flow = new FlowLayout(4, &holder);
    for (int i = 0; i < 500; ++i)
        flow->addWidget(new CountingPill(u"Tag %1"_s.arg(i), std::nullopt, i % 2 == 0));
    std::vector<double> passes;
    long resizes = 0;
    // Reset after the pills are added, so measuring done while filling the flow is left out.
    CountingPill::measures = 0;
    for (auto _ : state) {
        // Alternates between 300 and 500, so no pass gets the rectangle of the one before, which a
        // layout could answer without working.
        const int width = 300 + int(resizes % 2) * 200;
        const auto start = std::chrono::steady_clock::now();
        flow->setGeometry(QRect(0, 0, width, 4000));
        passes.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ++resizes;
    }
    state.counters["p50_us"] = percentile(passes, 0.5);
    state.counters["p99_us"] = percentile(passes, 0.99);
    // Average size requests per pill and pass: 200 passes of 500 pills with 100,000 requests give
    // 1.
    state.counters["measures"] = resizes > 0 ? double(CountingPill::measures) / double(resizes * 500) : 0;
}
BENCHMARK(FlowLayoutPass)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
