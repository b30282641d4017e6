/*
 * Fills a draft from a structure and writes back only a changed mode, so an untouched default adds
 * none.
 */
#include "model/structures/ConfigureDraft.h"

using namespace Qt::StringLiterals;

ConfigureDraft::ConfigureDraft(const Structure& structure)
    : eventName(structure.eventName)
    , mode(structure.mode.value_or(u"auto"_s))
{
}

void ConfigureDraft::apply(QJsonObject& raw, const ConfigureDraft& base) const
{
    if (mode != base.mode)
        raw.insert(u"mode"_s, mode);
}
