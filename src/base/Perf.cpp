#include "base/Perf.h"

#include <chrono>

Q_LOGGING_CATEGORY(lcPerf, "com.tolva.perf", QtInfoMsg)

namespace {

std::function<double()>& installedPerfClock()
{
    static std::function<double()> clock;
    return clock;
}

double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void Perf::note(const QString& message)
{
    qCInfo(lcPerf).noquote() << message;
}

double Perf::now()
{
    const auto& clock = installedPerfClock();
    return clock ? clock() : steadySeconds();
}

void Perf::setClock(std::function<double()> clock)
{
    installedPerfClock() = std::move(clock);
}

void Perf::finish(const QString& label, double start) noexcept
{
    const double ms = (now() - start) * 1000.0;
    if (ms > thresholdMs)
        qCInfo(lcPerf).noquote().nospace() << label << u' ' << QString::number(ms, 'f', 1) << u"ms";
}
