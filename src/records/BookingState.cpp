/*
 * Converts states to and from their raw texts through one table, which also fixes the order of
 * `allCases`; a new state needs its entry there.
 */
#include "records/BookingState.h"

#include "base/EnumText.h"

using namespace Qt::StringLiterals;

namespace {

// The size is part of the type and grows with the entries.
constexpr enumText::Table<BookingState, 3> kStates { {
    { BookingState::Pencilled, u"pencilled" },
    { BookingState::Disputable, u"disputable" },
    { BookingState::Confirmed, u"confirmed" },
} };

} // namespace

QString toString(BookingState state)
{
    return enumText::text(state, kStates);
}

std::optional<BookingState> bookingStateFromString(QStringView text)
{
    return enumText::value(text, kStates);
}

QString bookingState::title(BookingState state)
{
    const QString raw = toString(state);
    // Each raw text starts with an ASCII letter, so one code unit suffices: "P" + "encilled".
    return raw.left(1).toUpper() + raw.mid(1);
}

bool bookingState::holds(BookingState state)
{
    return state == BookingState::Confirmed;
}

QList<BookingState> bookingState::allCases()
{
    return enumText::cases(kStates);
}

BookingState json::Decoding<BookingState>::decode(const Value& value)
{
    const QString text = value.toString();
    if (std::optional<BookingState> state = bookingStateFromString(text))
        return *state;
    // An unknown text fails the decode instead of falling back to some state.
    value.fail(
        DecodeError::Kind::DataCorrupted, u"Cannot initialize BookingState from invalid String value %1"_s.arg(text));
}
