// Reorder: where rows slide while one is dragged, and the order a drop gives.
#include "ui/list/Reorder.h"

namespace {

/// The tops of the items, each the sum of the heights above it.
QList<double> tops(const QList<ReorderItem>& items)
{
    // Heights 40, 30 and 50 give tops 0, 40 and 70; the last height enters no top.
    QList<double> result;
    result.reserve(items.size());
    double top = 0;
    for (const ReorderItem& item : items) {
        result.append(top);
        top += item.height;
    }
    return result;
}

// The first match wins, so ids should be unique within a group; -1 means absent, and callers test
// for it before indexing.
qsizetype indexOf(const QList<ReorderItem>& items, const QString& id)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].id == id)
            return i;
    return -1;
}

/// The offset of item `a` given the tops and the dragged item's index `f`.
double offsetAt(const QList<ReorderItem>& items, const QList<double>& top, qsizetype a, qsizetype f, double dy)
{
    // The dragged row's moved top edge. With three rows of 40, dragging the first down 25 puts its
    // bottom edge at 65, past the second's middle at 60, so the second slides by -40. Rows move by
    // the dragged row's height, not their own.
    const double travelled = top[f] + dy;
    const double middle = top[a] + items[a].height / 2;
    if (f < a && middle < travelled + items[f].height)
        return -items[f].height;
    if (a < f && middle > travelled)
        return items[f].height;
    return 0;
}

} // namespace

double Reorder::offset(const QString& id, const QList<ReorderItem>& items, const QString& dragging, double dy)
{
    // The dragged row follows the pointer without a lookup, even when `items` doesn't hold it.
    if (id == dragging)
        return dy;
    const qsizetype f = indexOf(items, dragging);
    const qsizetype a = indexOf(items, id);
    if (f < 0 || a < 0)
        return 0;
    return offsetAt(items, tops(items), a, f, dy);
}

QList<double> Reorder::offsets(const QList<ReorderItem>& items, const QString& dragging, double dy)
{
    QList<double> result(items.size(), 0.0);
    const qsizetype f = indexOf(items, dragging);
    if (f < 0)
        return result;
    const QList<double> top = tops(items);
    for (qsizetype a = 0; a < items.size(); ++a)
        result[a] = items[a].id == dragging ? dy : offsetAt(items, top, a, f, dy);
    return result;
}

std::optional<double> Reorder::middle(const QString& id, const QList<ReorderItem>& items, double dy)
{
    double top = 0;
    for (const ReorderItem& item : items) {
        if (item.id == id)
            return top + item.height / 2 + dy;
        top += item.height;
    }
    return std::nullopt;
}

double Reorder::total(const QList<ReorderItem>& items)
{
    double sum = 0;
    for (const ReorderItem& item : items)
        sum += item.height;
    return sum;
}

QStringList Reorder::order(const QList<ReorderItem>& items, const QString& dragging, double dy)
{
    QStringList ids;
    ids.reserve(items.size());
    for (const ReorderItem& item : items)
        ids.append(item.id);
    const qsizetype f = indexOf(items, dragging);
    if (f < 0)
        return ids;
    // The rows that slid lie between the old place and the new one. Three rows a, b, c of 40 with
    // a dragged down 70 shift b and c, so a lands after c.
    const QList<double> moved = offsets(items, dragging, dy);
    std::optional<QString> firstShifted;
    std::optional<QString> lastShifted;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Comparing with exactly 0 works because `offsetAt` returns a literal 0 for a row that
        // stays.
        if (i == f || moved[i] == 0)
            continue;
        if (!firstShifted)
            firstShifted = items[i].id;
        lastShifted = items[i].id;
    }
    // Taken out before the neighbour is looked up, so the index found needs no correction for the
    // gap.
    ids.removeAt(f);
    if (dy > 0 && lastShifted) {
        if (const qsizetype k = ids.indexOf(*lastShifted); k >= 0) {
            ids.insert(k + 1, dragging);
            return ids;
        }
    }
    if (dy < 0 && firstShifted) {
        if (const qsizetype k = ids.indexOf(*firstShifted); k >= 0) {
            ids.insert(k, dragging);
            return ids;
        }
    }
    // Nothing slid, so the row returns to its old index.
    ids.insert(f, dragging);
    return ids;
}
