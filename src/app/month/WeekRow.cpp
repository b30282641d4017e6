// The week row's bitmap and its refresh rule.
#include "app/month/WeekRow.h"

#include <cmath>

WeekRow::Refresh WeekRow::decide(
    const std::optional<RowKey>& old, const RowKey& key, bool painted, bool sliding, bool liveResize)
{
    if (old == key)
        return Refresh::Keep;
    const bool sameButSize = old && painted && old->week == key.week && old->version == key.version
        && old->month == key.month && old->scale == key.scale && old->size.height() == key.size.height()
        && old->sameContent(key);
    if (sliding && sameButSize)
        return Refresh::Stretch;
    // The test is strict and measured from the painted width: a bitmap 1000 wide stretches for
    // 1049 but repaints at 1050. Requiring a positive old width keeps the division defined, and
    // abs covers shrinking as well as growing.
    if (liveResize && sameButSize && old->size.width() > 0
        && std::abs(key.size.width() - old->size.width()) / old->size.width() < liveResizeSlack)
        return Refresh::Stretch;
    return Refresh::Repaint;
}
