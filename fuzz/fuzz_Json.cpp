// The JSON reader and the record decoders over arbitrary bytes, as a server
// answer arrives: every input either decodes or fails with a DecodeError.
// Beyond not crashing, three rules are checked: a document's raw copy reads
// back as itself, every key reads the same value in any order (a repeated key
// included), and a record that decodes writes JSON that decodes to the same.

#include "base/Json.h"
#include "records/AdminPage.h"
#include "records/Booking.h"
#include "records/CalendarEvent.h"
#include "records/CalendarInfo.h"
#include "records/DisplayPrefs.h"
#include "records/EventDetail.h"
#include "records/GoogleStatus.h"
#include "records/ICloudStatus.h"
#include "records/InviteCode.h"
#include "records/Listings.h"
#include "records/Overview.h"
#include "records/PageOverrides.h"
#include "records/Poll.h"
#include "records/PrivateLink.h"
#include "records/Span.h"
#include "records/Structure.h"
#include "records/StructureSettings.h"
#include "records/SystemInfo.h"

#include "FuzzSupport.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Decodes the document as `T`; a DecodeError is an answer, anything else is not.
template <typename T> std::optional<T> tryDecode(const json::Document& document)
{
    try {
        return document.root().as<T>();
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

// A record that decodes and writes itself: what it writes decodes, and
// writes the same again.
template <typename T> void checkRoundTrip(const json::Document& document)
{
    const std::optional<T> record = tryDecode<T>(document);
    if (!record)
        return;
    const QJsonValue written = record->toJson();
    try {
        if (json::decodeValue<T>(written).toJson() != written)
            fuzz::broken("a record written and read back writes something else");
    } catch (const json::DecodeError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        fuzz::broken("a record written by itself does not decode");
    }
}

// Every key of an object, read forwards and backwards, has the value its raw
// copy (and Qt's reader) gives it: the last one written.
void checkKeys(const json::Document& document)
{
    const json::Value root = document.root();
    if (!root.isObject())
        return;
    QStringList keys;
    document.forEachMember(root, [&](const QString& key, quint32) { keys.append(key); });
    if (keys.size() > 200)
        return;
    const QJsonObject raw = root.raw().toObject();
    // Records name keys as Latin-1 views; the lookup compares the bytes as
    // written, so a key's own UTF-8 bytes find it whatever it holds.
    QList<QByteArray> bytes;
    for (const QString& key : keys)
        bytes.append(key.toUtf8());
    const auto readAll = [&](const json::Object& object, qsizetype i) {
        const QJsonValue value
            = object.with(QLatin1StringView(bytes[i]), [](const json::Value& found) { return found.raw(); });
        if (value != raw.value(keys[i]))
            fuzz::broken("a key reads another value than the raw copy has");
    };
    const json::Object forwards(root);
    for (qsizetype i = 0; i < keys.size(); ++i)
        readAll(forwards, i);
    const json::Object backwards(root);
    for (qsizetype i = keys.size() - 1; i >= 0; --i)
        readAll(backwards, i);
}

// The raw copy, read again, is the same value.
void checkRaw(const json::Document& document)
{
    const QJsonValue raw = document.root().raw();
    try {
        if (json::decodeValue<QJsonValue>(raw) != raw)
            fuzz::broken("a raw copy reads back as another value");
    } catch (const json::DecodeError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        fuzz::broken("a raw copy does not read back");
    }
}

using EventList = json::Field<QList<CalendarEvent>, "events">;
using BookingList = json::Field<QList<Booking>, "bookings">;
using PollList = json::Field<QList<Poll>, "polls">;
using LinkList = json::Field<QList<PrivateLink>, "links">;
using SlotList = json::Field<QList<Span>, "slots">;
using CalendarList = json::Field<QList<CalendarInfo>, "calendars">;
using InviteList = json::Field<QList<InviteCode>, "invites">;
using OrderList = json::Field<QStringList, "order">;
using MadeStructure = json::Field<Structure, "structure">;
using PrefsAnswer = json::Field<DisplayPrefs, "prefs">;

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
    } catch (const json::DecodeError& error) {
        if (error.kind() != json::DecodeError::Kind::DataCorrupted)
            fuzz::broken("invalid JSON fails as something other than corrupted data");
        return 0;
    }
    const json::Document& document = *parsed;

    checkRaw(document);
    checkKeys(document);

    tryDecode<EventList>(document);
    tryDecode<EventDetail>(document);
    tryDecode<BookingList>(document);
    tryDecode<PollList>(document);
    tryDecode<Overview>(document);
    tryDecode<Listings>(document);
    tryDecode<SystemInfo>(document);
    tryDecode<GoogleStatus>(document);
    tryDecode<ICloudStatus>(document);
    tryDecode<CalendarList>(document);
    tryDecode<InviteList>(document);
    tryDecode<OrderList>(document);
    tryDecode<MadeStructure>(document);
    tryDecode<AdminPage>(document);
    tryDecode<SlotList>(document);
    tryDecode<LinkList>(document);
    tryDecode<PrefsAnswer>(document);

    checkRoundTrip<DisplayPrefs>(document);
    checkRoundTrip<StructureSettings>(document);
    checkRoundTrip<PageOverrides>(document);
    checkRoundTrip<PrivateLink>(document);
    checkRoundTrip<Span>(document);
    return 0;
}
