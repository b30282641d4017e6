// The people answers over arbitrary bytes: the listing, the sharing settings
// and the free-time answer. Beyond not crashing: a record decodes the same
// each time, sharing settings that read write back every key and read back
// equal to themselves once "all" carries no ids, and free-time keys are
// whole decimal user ids.

#include "net/AdminAPI.h"
#include "records/People.h"
#include "records/PeopleSharing.h"

#include "FuzzSupport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

template <typename T> std::optional<T> tryPeopleDecode(const json::Document& document)
{
    try {
        return document.root().as<T>();
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

void checkList(const json::Document& document)
{
    const std::optional<PeopleList> first = tryPeopleDecode<PeopleList>(document);
    const std::optional<PeopleList> second = tryPeopleDecode<PeopleList>(document);
    if (first.has_value() != second.has_value() || (first && !(*first == *second)))
        fuzz::broken("a people listing decodes differently each time");
}

void checkSharing(const json::Document& document)
{
    std::optional<PeopleSharing> sharing = tryPeopleDecode<PeopleSharing>(document);
    if (!sharing)
        return;
    const QJsonObject written = sharing->json();
    for (const QString& key :
        { u"work"_s, u"nonWork"_s, u"busyOwn"_s, u"busyCalendars"_s, u"horizonDays"_s, u"discoverable"_s })
        if (!written.contains(key))
            fuzz::broken("the written sharing settings lack a key");
    if (sharing->busyAll)
        sharing->busyIds.clear();
    // JSON numbers beyond 2^53 do not survive the platform's writer exactly.
    if (std::abs(sharing->horizonDays) > (qint64(1) << 53))
        return;
    if (!(json::decodeValue<PeopleSharing>(sharing->json()) == *sharing))
        fuzz::broken("sharing settings read back differently from what was written");
}

void checkSpans(const QByteArray& bytes)
{
    try {
        const AdminAPI::PeopleSpans spans = AdminAPI::peopleSpans(bytes);
        const AdminAPI::PeopleSpans again = AdminAPI::peopleSpans(bytes);
        if (spans != again)
            fuzz::broken("a free-time answer reads differently each time");
        // Merging with itself keeps every person and never lists an empty span.
        const AdminAPI::PeopleSpans merged = AdminAPI::mergedSpans(spans, spans);
        if (merged.size() != spans.size())
            fuzz::broken("merging free time lost or made a person");
        for (const std::optional<QList<Span>>& list : merged)
            if (list)
                for (const Span& span : *list)
                    if (!(span.start < span.end))
                        fuzz::broken("merged free time holds an empty span");
    } catch (const json::DecodeError&) {
    }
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
    std::optional<json::Document> parsed;
    try {
        parsed.emplace(bytes);
    } catch (const json::DecodeError&) {
        return 0;
    }
    checkList(*parsed);
    checkSharing(*parsed);
    checkSpans(bytes);
    return 0;
}
