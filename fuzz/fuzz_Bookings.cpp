// The bookings manager's readers of outside input over arbitrary bytes: the
// detail and lookup answers, the history lines, the typed reference's
// cleaning and form. Beyond not crashing: an answer decodes the same each
// time (equal values, equal hashes); a lookup answer's kind decides the kind
// of booking; a cleaned reference holds only upper-case letters and digits
// and cleans to itself; whether a text looks like a reference does not
// change with tabs or spaces around it.

#include "model/bookings/BookingFinder.h"
#include "net/AdminAPI.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

using HistoryList = json::Field<QList<BookingHistoryEntry>, "history">;

template <typename T> std::optional<T> tryDecode(const json::Document& document)
{
    try {
        return document.root().as<T>();
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

template <typename T> std::optional<T> decodeTwice(const json::Document& document)
{
    const std::optional<T> first = tryDecode<T>(document);
    const std::optional<T> second = tryDecode<T>(document);
    if (first.has_value() != second.has_value())
        fuzz::broken("an answer decodes once and fails once");
    return first;
}

void checkDetails(const json::Document& document)
{
    if (const auto detail = decodeTwice<AdminAPI::BookingDetail>(document)) {
        const auto again = tryDecode<AdminAPI::BookingDetail>(document);
        if (!(detail->booking == again->booking) || detail->history != again->history
            || detail->resourceBookings != again->resourceBookings || qHash(detail->booking) != qHash(again->booking))
            fuzz::broken("a page booking's detail decodes to different values");
        for (const BookingHistoryEntry& entry : detail->history)
            if (!entry.at.isValid())
                fuzz::broken("a history line without a valid moment decoded");
    }
    if (const auto detail = decodeTwice<AdminAPI::ResourceBookingDetail>(document)) {
        const auto again = tryDecode<AdminAPI::ResourceBookingDetail>(document);
        if (!(detail->booking == again->booking) || detail->history != again->history)
            fuzz::broken("a resource booking's detail decodes to different values");
    }
    if (const auto answer = decodeTwice<AdminAPI::ReferenceAnswer>(document)) {
        const auto again = tryDecode<AdminAPI::ReferenceAnswer>(document);
        if (!(answer->booking == again->booking) || qHash(answer->booking) != qHash(again->booking))
            fuzz::broken("a lookup answer decodes to different values");
        const bool page = json::Object(document.root()).required<QString>("kind"_L1) == u"page"_s;
        if (answer->booking.isPage() != page)
            fuzz::broken("a lookup answer's kind does not decide the kind of booking");
        if (!answer->booking.id().startsWith(page ? u"page:"_s : u"resource:"_s))
            fuzz::broken("a booking's id does not name its kind");
    }
    decodeTwice<HistoryList>(document);
}

void checkText(const QString& text)
{
    const QString cleaned = AdminAPI::normalisedReference(text);
    for (const QChar character : cleaned)
        if (!character.isLetterOrNumber())
            fuzz::broken("a cleaned reference keeps a mark");
    if (AdminAPI::normalisedReference(cleaned) != cleaned)
        fuzz::broken("a cleaned reference cleans to something else");
    const bool form = looksLikeReference(text);
    if (looksLikeReference(u" \t"_s + text + u"\u00a0 "_s) != form)
        fuzz::broken("blanks around a text change whether it looks like a reference");
    if (form && (text.trimmed().size() < 5 || !text.trimmed().at(0).isLetter()))
        fuzz::broken("a text too short, or not beginning with a letter, looks like a reference");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkText(fuzz::text(data, size));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::optional<json::Document> parsed;
    try {
        parsed.emplace(bytes);
    } catch (const json::DecodeError&) {
        return 0;
    }
    checkDetails(*parsed);
    return 0;
}
