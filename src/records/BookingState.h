#pragma once

#include "base/Json.h"

#include <QString>

#include <optional>

/// The state of a workspace resource's booking.
enum class BookingState {
    Pencilled,
    Disputable,
    Confirmed,
};

QString toString(BookingState state);
std::optional<BookingState> bookingStateFromString(QStringView text);

namespace json {
/// Read from one of the texts "pencilled", "disputable", "confirmed".
template <> struct Decoding<BookingState> {
    static BookingState decode(const Value& value);
};
} // namespace json
