// What an account's commands kept for it, read back from the profile's
// settings file over arbitrary bytes, with the drafts in it as the grid
// reads them. Beyond not crashing: a record that reads is written back to
// JSON that reads as the same record.

#include "model/core/KeptForAccount.h"
#include "model/grid/DraftPreview.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<KeptForAccount> kept = KeptForAccount::fromJson(bytes);
    if (!kept)
        return 0;
    if (KeptForAccount::fromJson(kept->toJson()) != kept)
        fuzz::broken("a kept record does not read back as itself");
    for (const QJsonObject& written : kept->drafts)
        draftpreview::fromJson(written);
    return 0;
}
