// The range panel's saved page pick, read back from the profile's settings
// file over arbitrary bytes. Beyond not crashing: a pick that reads is
// written back to JSON that reads as the same pick.

#include "model/range/RangePanelState.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<RangeSlotsPick> pick = RangeSlotsPick::fromJson(bytes);
    if (!pick)
        return 0;
    if (RangeSlotsPick::fromJson(pick->toJson()) != pick)
        fuzz::broken("a saved pick does not read back as itself");
    return 0;
}
