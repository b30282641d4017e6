#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace workspaces {

/// A typed name without the blanks at its ends: spaces, tabs and the other
/// Unicode space separators. Line breaks stay, as the server keeps them.
inline QString formTrimmed(const QString& text)
{
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

/// A typed text, or none when it is empty: an optional field left blank is
/// absent, not an empty text.
inline std::optional<QString> formGiven(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

/// A typed text as a draft sends it: JSON null when it is empty (the field was
/// cleared).
inline QJsonValue formValueOrNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

} // namespace workspaces
