#pragma once

#include <QPainterPath>
#include <QStringList>

#include <cmath>

// A path written as text, one element per word ("M10,10", "L20,20",
// "C1,2;3,4;5,6"), numbers rounded to four decimals, so tests compare paths
// as readable lists.
inline QString pathText(const QPainterPath& path)
{
    const auto number = [](double value) -> QString {
        const double rounded = std::round(value * 10000) / 10000;
        return QString::number(rounded == 0 ? 0 : rounded, 'g', 10);
    };
    const auto point = [&](const QPainterPath::Element& e) -> QString { return number(e.x) + u',' + number(e.y); };
    QStringList words;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            words << u'M' + point(e);
        } else if (e.isLineTo()) {
            words << u'L' + point(e);
        } else if (e.isCurveTo()) {
            words << u'C' + point(e) + u';' + point(path.elementAt(i + 1)) + u';' + point(path.elementAt(i + 2));
            i += 2;
        }
    }
    return words.join(u' ');
}
