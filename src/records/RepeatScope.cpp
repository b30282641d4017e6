#include "records/RepeatScope.h"

using namespace Qt::StringLiterals;

QString toString(RepeatScope scope)
{
    switch (scope) {
    case RepeatScope::This:
        return u"this"_s;
    case RepeatScope::Following:
        return u"following"_s;
    case RepeatScope::All:
        return u"all"_s;
    }
    return {};
}

std::optional<RepeatScope> repeatScopeFromString(QStringView text)
{
    for (RepeatScope scope : { RepeatScope::This, RepeatScope::Following, RepeatScope::All }) {
        if (text == toString(scope))
            return scope;
    }
    return std::nullopt;
}
