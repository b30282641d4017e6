/*
 * Turns a repeat scope into its text and back through one table, so both directions stay in step
 * when an entry changes.
 */
#include "records/RepeatScope.h"

#include "base/EnumText.h"

namespace {

constexpr enumText::Table<RepeatScope, 3> kScopes { {
    { RepeatScope::This, u"this" },
    { RepeatScope::Following, u"following" },
    { RepeatScope::All, u"all" },
} };

} // namespace

QString toString(RepeatScope scope)
{
    return enumText::text(scope, kScopes);
}

std::optional<RepeatScope> repeatScopeFromString(QStringView text)
{
    return enumText::value(text, kScopes);
}
