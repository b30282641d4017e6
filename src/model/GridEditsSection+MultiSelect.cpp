// GridEditsSection: the multiple selection (the picked items and the primary
// selection) and the placing of the edit cursor.
#include "model/GridEditsSection.h"

#include "model/CalendarModel.h"

#include <cmath>

using namespace Qt::StringLiterals;

// Rebuilds the key set from the picked items and the primary selection; a key found in both is
// held once.
void GridEditsSection::keepSelectedKeys()
{
    m_selectedKeys.clear();
    const QList<Selection> picked = this->picked();
    const std::optional<Selection> selected = selection();
    m_selectedKeys.reserve(picked.size() + 1);
    for (const Selection& item : picked)
        m_selectedKeys.insert(item.key);
    if (selected)
        m_selectedKeys.insert(selected->key);
}

// The primary selection comes last, an order toggleSelect() relies on.
QList<Selection> GridEditsSection::allSelected() const
{
    QList<Selection> all = picked();
    if (const std::optional<Selection> selected = selection())
        all.append(*selected);
    return all;
}

QString GridEditsSection::selectionKey(const QString& itemKey)
{
    // Only the part before the first '#' counts: "ev9#2" and "ev9#3" both give "ev9", and a key
    // without '#' stays whole.
    const qsizetype hash = itemKey.indexOf(u'#');
    return hash < 0 ? itemKey : itemKey.left(hash);
}

void GridEditsSection::toggleSelect(
    const QString& itemKey, const std::optional<Selection::Item>& item, const QRectF& rect)
{
    if (itemKey.startsWith(u"draft:"_s) || !item || std::holds_alternative<Selection::Draft>(*item))
        return;
    const QString key = selectionKey(itemKey);
    QList<Selection> list;
    // Drafts are left out, so toggling a real item never keeps a draft among the selected ones.
    for (const Selection& selected : allSelected())
        if (!selected.isDraft())
            list.append(selected);
    const auto found
        = std::find_if(list.cbegin(), list.cend(), [&](const Selection& selected) { return selected.key == key; });
    if (found != list.cend())
        list.erase(found);
    else
        list.append(Selection { key, *item, rect });
    // Taking out the only item leaves nothing to be primary, and takeLast() below needs a
    // non-empty list.
    if (list.isEmpty()) {
        setSelection(std::nullopt);
        return;
    }
    // The last item becomes primary. With A and B picked and C primary, toggling D picks A, B, C
    // with D primary; toggling C instead picks A with B primary.
    const Selection last = list.takeLast();
    setSelection(last);
    setPicked(list);
}

void GridEditsSection::placeCursor(const QDateTime& date)
{
    const Calendar cal = core().calendar();
    const QDate day = cal.dateOf(date);
    const QDateTime dayStart = cal.startOfDay(day);
    const QTime time = cal.timeOf(date);
    const double minutes = time.hour() * 60 + time.minute() + time.second() / 60.0;
    // Rounds to the nearest half hour, at most 23:30. 10:15 is 615 minutes and becomes 630, or
    // 10:30; 23:50 would round to 1440, which is no valid QTime, and is held at 1410.
    const int rounded = std::min(int(std::round(minutes / 30) * 30), 1410);
    if (selection())
        setSelection(std::nullopt);
    if (editRange())
        setEditRange(std::nullopt);
    // A time the day skips (a spring-forward gap) becomes the first time after it.
    setEditCursor(cal.atOrNext(day, QTime(rounded / 60, rounded % 60)).value_or(dayStart));
}
