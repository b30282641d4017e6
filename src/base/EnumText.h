#pragma once

// The raw texts of an enumeration kept in one table, read both ways: the
// text of a case, the case of a text, and the list of cases.

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace enumText {

/// One case and the text settings, keys or the server store for it.
template <typename E> using Entry = std::pair<E, QStringView>;
/// Every case of `E` once, in case order.
template <typename E, std::size_t N> using Table = std::array<Entry<E>, N>;

/// The text of `value`; empty for a value the table lacks (a programming error).
template <typename E, std::size_t N> QString text(E value, const Table<E, N>& table)
{
    for (const auto& [candidate, raw] : table)
        if (candidate == value)
            return raw.toString();
    Q_ASSERT(false);
    return {};
}

/// The case whose text is exactly `raw` (case-sensitive); none for any other text.
template <typename E, std::size_t N> std::optional<E> value(QStringView raw, const Table<E, N>& table)
{
    for (const auto& [candidate, text] : table)
        if (text == raw)
            return candidate;
    return std::nullopt;
}

/// The cases in table order.
template <typename E, std::size_t N> QList<E> cases(const Table<E, N>& table)
{
    QList<E> all;
    all.reserve(qsizetype(N));
    for (const auto& entry : table)
        all.append(entry.first);
    return all;
}

} // namespace enumText
