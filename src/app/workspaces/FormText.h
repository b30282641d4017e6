#pragma once

// Typed names are trimmed with trimmedBlanks(text, Blanks::Unicode): tabs and
// the Unicode space separators, line breaks kept as the server keeps them.
#include "base/BlankText.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace workspaces {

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
