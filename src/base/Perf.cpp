/*
 * Times spans of work and writes the slow ones to a logging category. All readings go through one
 * replaceable clock, so a span's start and end compare only while the same clock stays installed.
 */
#include "base/Perf.h"

#include <chrono>

using namespace Qt::StringLiterals;

// Off unless asked for: a rule ("com.tolva.perf.info=true" in QT_LOGGING_RULES)
// or `Perf::enable` (the "--timings" option).
Q_LOGGING_CATEGORY(lcPerf, "com.tolva.perf", QtWarningMsg)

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

void Perf::enable()
{
    QLoggingCategory::setFilterRules(u"com.tolva.perf.info=true"_s);
}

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

// Runs in a span's destructor, perhaps while an exception unwinds, so a clock that throws here
// ends the program.
void Perf::finish(const QString& label, double start) noexcept
{
    const double ms = (now() - start) * 1000.0;
    if (ms > thresholdMs)
        qCInfo(lcPerf).noquote().nospace() << label << u' ' << QString::number(ms, 'f', 1) << u"ms";
}
