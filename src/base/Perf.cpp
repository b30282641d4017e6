#include "base/Perf.h"

Q_LOGGING_CATEGORY(lcPerf, "com.tolva.perf")

void Perf::note(const QString& text)
{
    qCInfo(lcPerf).noquote() << text;
}

const QLoggingCategory& Perf::category()
{
    return lcPerf();
}
