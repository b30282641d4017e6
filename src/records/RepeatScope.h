#pragma once

#include <QString>
#include <QStringView>

#include <optional>

/// Which occurrences of a repeating event a change or deletion covers.
enum class RepeatScope {
    This,
    Following,
    All,
};

/// "this", "following" or "all": the text the server reads as "scope".
QString toString(RepeatScope scope);
std::optional<RepeatScope> repeatScopeFromString(QStringView text);
