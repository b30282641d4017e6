#pragma once

#include <utility>

/// Takes out of `rows` (a QHash or QMap by item key) every entry whose key
/// `seen` doesn't hold, handing each to `drop` as (key, value) first: what a
/// list's refresh does with the rows of items it no longer lists.
template <typename Rows, typename Seen, typename Drop> void pruneUnseen(Rows& rows, const Seen& seen, Drop&& drop)
{
    for (auto it = rows.begin(); it != rows.end();) {
        if (seen.contains(it.key())) {
            ++it;
            continue;
        }
        std::forward<Drop>(drop)(it.key(), it.value());
        it = rows.erase(it);
    }
}
