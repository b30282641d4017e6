// The live stream's event parser over arbitrary bytes. Beyond not crashing:
// the same bytes fed whole and fed in chunks (of sizes the first byte picks)
// give the same events and the same overflow, with limits small enough for
// the fuzzer to reach.

#include "shared/EventStreamParser.h"

#include "FuzzSupport.h"

#include <QByteArrayView>
#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

constexpr qsizetype kLineLimit = 300;
constexpr qsizetype kDataLimit = 600;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the chunk sizes, 1 to 16 bytes, cycling.
    const uint8_t pick = data[0];
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    EventStreamParser whole(kLineLimit, kDataLimit);
    const QList<ServerEvent> once = whole.feed(bytes);

    EventStreamParser chunked(kLineLimit, kDataLimit);
    QList<ServerEvent> pieces;
    qsizetype at = 0;
    for (int turn = 0; at < bytes.size(); ++turn) {
        const qsizetype length = std::min<qsizetype>(bytes.size() - at, 1 + ((pick >> (turn % 4 * 2)) & 0x3) * 5);
        pieces += chunked.feed(bytes.sliced(at, length));
        at += length;
    }
    if (pieces != once)
        fuzz::broken("chunks give other events than the whole");
    if (chunked.overflowed() != whole.overflowed())
        fuzz::broken("chunks overflow where the whole does not, or the other way");

    // After a reset the parser reads like a new one.
    chunked.reset();
    if (chunked.feed(bytes) != once)
        fuzz::broken("a reset parser reads otherwise than a new one");
    return 0;
}
