// EditStateSection: the multiple selection (the picked items and the primary
// selection).
#include "model/grid/EditStateSection.h"

#include "model/core/CalendarModel.h"
#include "model/grid/PickedRangesSection.h"

using namespace Qt::StringLiterals;

// The set is rebuilt whole, so an item both picked and primary counts once and no stale key
// survives.
void EditStateSection::keepSelectedKeys()
{
    m_selectedKeys.clear();
    const QList<Selection> picked = m_pickedRanges.picked();
    const std::optional<Selection> selected = selection();
    m_selectedKeys.reserve(picked.size() + 1);
    for (const Selection& item : picked)
        m_selectedKeys.insert(item.key);
    if (selected)
        m_selectedKeys.insert(selected->key);
}

QList<Selection> EditStateSection::allSelected() const
{
    QList<Selection> all = m_pickedRanges.picked();
    if (const std::optional<Selection> selected = selection())
        all.append(*selected);
    return all;
}

QString EditStateSection::selectionKey(const QString& itemKey)
{
    const qsizetype hash = itemKey.indexOf(u'#');
    // For example "a#1#2" gives "a", so pieces of one item share a key; without a "#" the key is
    // returned unchanged.
    return hash < 0 ? itemKey : itemKey.left(hash);
}

void EditStateSection::toggleSelect(
    const QString& itemKey, const std::optional<Selection::Item>& item, const QRectF& rect)
{
    if (itemKey.startsWith(u"draft:"_s) || !item || std::holds_alternative<Selection::Draft>(*item))
        return;
    const QString key = selectionKey(itemKey);
    QList<Selection> list;
    // A selected draft is dropped here, so it never joins a multiple selection.
    for (const Selection& selected : allSelected())
        if (!selected.isDraft())
            list.append(selected);
    const auto found
        = std::find_if(list.cbegin(), list.cend(), [&](const Selection& selected) { return selected.key == key; });
    if (found != list.cend())
        list.erase(found);
    else
        list.append(Selection { key, *item, rect });
    if (list.isEmpty()) {
        // `selectionChanged` clears the picked items as well once the selection is none.
        setSelection(std::nullopt);
        return;
    }
    // The last item becomes the primary selection. With A and B picked and C primary, adding D
    // makes D primary and picks A, B, C; taking C out instead makes B primary and leaves A picked.
    const Selection last = list.takeLast();
    setSelection(last);
    m_pickedRanges.setPicked(list);
}
