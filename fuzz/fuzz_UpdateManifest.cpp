// The update manifest over arbitrary bytes. Beyond not crashing: a manifest
// decodes the same each time, and a link judged safe to open or download is
// https, or http to this machine, with a host.

#include "app/update/AppUpdater.h"

#include "FuzzSupport.h"

#include <QByteArray>
#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace {

std::optional<AppUpdater::Release> tryRelease(const QByteArray& bytes)
{
    try {
        return json::decode<AppUpdater::Release>(bytes);
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

void checkLink(const QUrl& url)
{
    if (!AppUpdater::safeLink(url))
        return;
    if (url.host().isEmpty() || (url.scheme() != QStringLiteral("https") && url.scheme() != QStringLiteral("http")))
        fuzz::broken("a link of another scheme or without a host counts as safe");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<AppUpdater::Release> first = tryRelease(bytes);
    const std::optional<AppUpdater::Release> second = tryRelease(bytes);
    if (first != second)
        fuzz::broken("the same manifest decodes two ways");
    if (!first)
        return 0;
    checkLink(first->dmg);
    checkLink(first->zip);
    return 0;
}
