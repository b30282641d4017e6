// The snapped geometry of the month view's rows and cells.
#include "app/month/MonthGeometry.h"

#include <algorithm>

MonthGeometry::Cell MonthGeometry::cell(QPointF p) const
{
    // The snapped edges decide, exactly where the rows are placed: the next
    // row's top rather than this one's top plus the height, which can differ
    // from it in the last bit.
    qint64 w = qint64(std::floor(position + p.y() / rowHeight()));
    if (p.y() < top(w))
        w -= 1;
    else if (p.y() >= top(w + 1))
        w += 1;
    const double colW = columnWidth();
    int c = colW > 0 ? std::clamp(int(std::trunc(p.x() / colW)), 0, 6) : 0;
    if (px(c * colW) > p.x())
        c = std::max(0, c - 1);
    else if (px((c + 1) * colW) <= p.x())
        c = std::min(6, c + 1);
    return { w, c };
}

QRectF MonthGeometry::cellRect(qint64 week, int column) const
{
    return spanRect(week, column, column);
}

QRectF MonthGeometry::spanRect(qint64 week, int first, int last) const
{
    const double colW = columnWidth();
    const double x0 = px(first * colW);
    return QRectF(x0, top(week), px((last + 1) * colW) - x0, rowHeight());
}
