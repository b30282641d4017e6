#include "records/BookingState.h"

using namespace Qt::StringLiterals;

QString toString(BookingState state)
{
    switch (state) {
    case BookingState::Pencilled:
        return u"pencilled"_s;
    case BookingState::Disputable:
        return u"disputable"_s;
    case BookingState::Confirmed:
        return u"confirmed"_s;
    }
    return {};
}

std::optional<BookingState> bookingStateFromString(QStringView text)
{
    for (BookingState state : {BookingState::Pencilled, BookingState::Disputable, BookingState::Confirmed}) {
        if (text == toString(state))
            return state;
    }
    return std::nullopt;
}

BookingState json::Decoding<BookingState>::decode(const Value& value)
{
    const QString text = value.toString();
    if (std::optional<BookingState> state = bookingStateFromString(text))
        return *state;
    value.fail(DecodeError::Kind::DataCorrupted, u"Cannot initialize BookingState from invalid String value %1"_s.arg(text));
}
