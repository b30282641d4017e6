#pragma once

#include <QString>

#include <cstring>
#include <optional>

/// Whether `a` and `b` hold the same text. Edits find their event by walking
/// every loaded event and listing, and their ids are short texts of one
/// length that differ mostly in their last characters: comparing the lengths
/// and the last character first settles nearly every pair without a call.
inline bool sameId(const QString& a, const QString& b) noexcept
{
    const qsizetype size = a.size();
    if (size != b.size())
        return false;
    if (size == 0)
        return true;
    const QChar* left = a.constData();
    const QChar* right = b.constData();
    if (left == right)
        return true;
    if (left[size - 1] != right[size - 1])
        return false;
    return std::memcmp(left, right, std::size_t(size) * sizeof(QChar)) == 0;
}

/// The same for an id that may be missing: a missing one matches nothing.
inline bool sameId(const std::optional<QString>& a, const QString& b) noexcept
{
    return a && sameId(*a, b);
}
