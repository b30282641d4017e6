#pragma once

// Items the canvas suites draw.

#include "grid/GridItem.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

Q_DECLARE_METATYPE(GridItem)

namespace canvastest {

using namespace Qt::StringLiterals;

/// A timed event of an hour from 9:30 on 2 March 2026: a blue bar on a light
/// fill, dark text, corners of 6.
inline GridItem eventItem(const QString& title, int z = 0)
{
    GridItem item;
    item.key = u"e1"_s;
    item.role = GridItem::Role::Event;
    item.title = title;
    item.start = QDateTime(QDate(2026, 3, 2), QTime(9, 30));
    item.end = item.start.addSecs(3600);
    item.time = u"09:30 – 10:30"_s;
    item.fill = RGB { 0.8, 0.9, 1 };
    item.text = RGB { 0.1, 0.2, 0.4 };
    item.bar = RGB { 0.2, 0.4, 0.9 };
    item.radius = 6;
    item.z = z;
    return item;
}

} // namespace canvastest
