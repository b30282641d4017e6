/*
 * Keeps laid-out lines in a hash keyed by text, font and room. line() and cut() look a key up and
 * turn to lay() on a miss, and draw() paints the result, which needs the same font the line was
 * laid out in.
 */
#include "ui/style/TypesetCache.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

TypesetCache::TypesetCache(int capacity)
    : m_capacity(std::max(1, capacity))
{
}

TypesetCache& TypesetCache::shared()
{
    static TypesetCache cache;
    return cache;
}

const TypesetCache::Line& TypesetCache::line(const QString& text, const QFont& font)
{
    Key key { text, font, -1 };
    if (const auto found = m_lines.constFind(key); found != m_lines.cend())
        return *found;
    return lay(std::move(key), font, text);
}

const TypesetCache::Line& TypesetCache::cut(const QString& text, const QFont& font, double room)
{
    // A negative room would otherwise collide with the -1 that line() uses for whole texts.
    room = std::max(0.0, room);
    Key key { text, font, room };
    if (const auto found = m_lines.constFind(key); found != m_lines.cend())
        return *found;
    return lay(std::move(key), font, QFontMetricsF(font).elidedText(text, Qt::ElideRight, room));
}

const TypesetCache::Line& TypesetCache::lay(Key key, const QFont& font, const QString& shown)
{
    // Clearing destroys every line handed out so far, and an insertion may move the others, so
    // callers can't hold two at once.
    if (m_lines.size() >= m_capacity)
        m_lines.clear();
    Line made;
    made.text.setText(shown);
    made.text.setTextFormat(Qt::PlainText);
    made.text.setPerformanceHint(QStaticText::AggressiveCaching);
    made.text.prepare(QTransform(), font);
    made.width = QFontMetricsF(font).horizontalAdvance(shown);
    return *m_lines.insert(std::move(key), made);
}

void TypesetCache::draw(QPainter& painter, const Line& line, const QFont& font, double left, const QRectF& band)
{
    const double top = band.top() + (band.height() - QFontMetricsF(font).height()) / 2;
    painter.setFont(font);
    painter.drawStaticText(QPointF(left, top), line.text);
}
