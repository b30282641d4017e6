#pragma once

#include "base/Json.h"

#include <QList>
#include <QString>

#include <optional>

/// The state of a workspace resource's booking.
enum class BookingState {
    Pencilled,
    Disputable,
    Confirmed,
};

/// The raw value: "pencilled", "disputable", "confirmed".
QString toString(BookingState state);
/// The state of an exact raw value; none for any other text ("penciled" included).
std::optional<BookingState> bookingStateFromString(QStringView text);

namespace bookingState {
/// The raw value capitalised: "Pencilled", "Disputable", "Confirmed".
QString title(BookingState state);
/// Only a confirmed booking takes the resource.
bool holds(BookingState state);
/// pencilled, disputable, confirmed: the order of every state picker.
QList<BookingState> allCases();
} // namespace bookingState

namespace json {
/// Read from one of the texts "pencilled", "disputable", "confirmed".
template <> struct Decoding<BookingState> {
    static BookingState decode(const Value& value);
};
} // namespace json
