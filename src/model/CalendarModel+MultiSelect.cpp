// CalendarModel: the multiple selection (the picked items and the primary
// selection) and the placing of the edit cursor.
#include "model/CalendarModel.h"

#include <cmath>

using namespace Qt::StringLiterals;

// Rebuilds the key set from scratch, so a key that was dropped from the picks does not linger. The
// extra slot is for the primary selection.
void CalendarModel::keepSelectedKeys()
{
    m_selectedKeys.clear();
    m_selectedKeys.reserve(m_picked.size() + 1);
    for (const Selection& item : m_picked)
        m_selectedKeys.insert(item.key);
    if (m_selection)
        m_selectedKeys.insert(m_selection->key);
}

// The primary selection comes last, after the picks in their order; toggleSelect relies on this
// when it splits the list again.
QList<Selection> CalendarModel::allSelected() const
{
    QList<Selection> all = m_picked;
    if (m_selection)
        all.append(*m_selection);
    return all;
}

// Cuts at the first '#', so "abc#2" and "abc" give the same key "abc"; a key without '#' comes
// back whole.
QString CalendarModel::selectionKey(const QString& itemKey)
{
    const qsizetype hash = itemKey.indexOf(u'#');
    return hash < 0 ? itemKey : itemKey.left(hash);
}

// Drafts never join a multiple selection: a draft item is refused, and one already selected is
// left out of the new list.
void CalendarModel::toggleSelect(const QString& itemKey, const std::optional<Selection::Item>& item, const QRectF& rect)
{
    if (itemKey.startsWith(u"draft:"_s) || !item || std::holds_alternative<Selection::Draft>(*item))
        return;
    const QString key = selectionKey(itemKey);
    QList<Selection> list;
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
        setSelection(std::nullopt);
        return;
    }
    // The last item becomes the primary one. With A and B picked and C primary, toggling C off
    // leaves B primary and A picked.
    const Selection last = list.takeLast();
    setSelection(last);
    setPicked(list);
}

void CalendarModel::placeCursor(const QDateTime& date)
{
    const Calendar cal = calendar();
    const QDate day = cal.dateOf(date);
    const QDateTime dayStart = cal.startOfDay(day);
    const QTime time = cal.timeOf(date);
    const double minutes = time.hour() * 60 + time.minute() + time.second() / 60.0;
    // Rounds to the nearest half hour: 10:50 is 650 minutes and becomes 660, 11:00. The cap of
    // 1410 keeps 23:50 at 23:30 instead of 24:00, which is no time of this day.
    const int rounded = std::min(int(std::round(minutes / 30) * 30), 1410);
    if (m_selection)
        setSelection(std::nullopt);
    if (editRange())
        setEditRange(std::nullopt);
    // A time the day skips (a spring-forward gap) becomes the first time after it.
    setEditCursor(cal.atOrNext(day, QTime(rounded / 60, rounded % 60)).value_or(dayStart));
}
