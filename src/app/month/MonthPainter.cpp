// The painting of a week row of the month view.
#include "app/month/MonthPainter.h"

#include "ui/style/TextInk.h"

#include "base/TimeText.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using monthview::Entry;

// ---- Text lines ----

namespace {

/// The system face at a size in device-independent pixels, as the design system's type scale makes its styles.
QFont monthSystemFont(int pixels, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

const QFont& MonthTextLines::font(MonthFontKind kind)
{
    // The day number (12 px), today's (12 px semibold), a start time (11 px),
    // a title (11 px semibold) and the "more" line (11 px medium).
    static const QFont fonts[] { monthSystemFont(12, QFont::Normal), monthSystemFont(12, QFont::DemiBold),
        monthSystemFont(11, QFont::Normal), monthSystemFont(11, QFont::DemiBold), monthSystemFont(11, QFont::Medium) };
    return fonts[std::clamp(int(kind), 0, 4)];
}

const MonthTextLine& MonthTextLines::line(const QString& text, MonthFontKind kind)
{
    const Key key { text, kind };
    if (const auto found = m_lines.constFind(key); found != m_lines.constEnd())
        return *found;
    const QFont& f = font(kind);
    const QFontMetricsF metrics(f);
    MonthTextLine made;
    made.kind = kind;
    made.text = QStaticText(text);
    made.text.setTextFormat(Qt::PlainText);
    made.text.setPerformanceHint(QStaticText::AggressiveCaching);
    made.text.prepare(QTransform(), f);
    made.width = metrics.horizontalAdvance(text);
    made.ascent = metrics.ascent();
    made.descent = metrics.descent();
    if (m_lines.size() >= maxLines)
        m_lines.clear();
    return *m_lines.insert(key, std::move(made));
}

// ---- Look ----

QColor MonthLook::primaryFor(bool dark)
{
    return toColor(dark ? Theme::inkDark() : Theme::ink(), 0.85);
}

QColor MonthLook::secondaryFor(bool dark)
{
    return toColor(dark ? Theme::inkDark() : Theme::ink(), dark ? 0.55 : 0.5);
}

// ---- Painting ----

MonthPainter::MonthPainter(const MonthLook& look, MonthTextLines& lines)
    : m_look(look)
    , m_lines(lines)
{
}

QColor MonthPainter::readsDimmed(QColor ink, const RGB& surface, bool inMonth)
{
    // Dimmed on purpose (a past day, a day outside the month, its cell laid
    // down at 70 %), yet no fainter than 2:1 on the ground: the fade's
    // opacity, raised where it would fall below.
    const QColor ground = toColor(surface);
    const double cell = inMonth ? 1 : 0.7;
    for (double alpha = ink.alphaF(); alpha < 1; alpha += 0.01) {
        QColor drawn = ink;
        drawn.setAlphaF(float(alpha * cell));
        if (TextInk::contrast(TextInk::over(ground, drawn), ground) >= 2.02) {
            ink.setAlphaF(float(alpha));
            return ink;
        }
    }
    ink.setAlphaF(1);
    return ink;
}

QColor MonthPainter::faded(QColor colour, double factor)
{
    colour.setAlphaF(float(colour.alphaF() * factor));
    return colour;
}

double MonthPainter::px(double length) const
{
    return std::round(length * m_scale) / m_scale;
}

void MonthPainter::paint(
    QPainter& painter, const monthview::DayBounds& days, const monthview::DayLists& lists, QSizeF size)
{
    m_scale = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const RGB surface = Theme::surface(m_look.dark);
    painter.fillRect(QRectF(QPointF(), size), toColor(surface));
    const double colW = size.width() / 7;
    const bool narrow = colW < narrowColumn;
    const QDate shown = m_look.calendar.dateOf(m_look.shownMonth);
    for (std::size_t i = 0; i < 7; ++i) {
        const double x0 = px(double(i) * colW);
        const double x1 = px(double(i + 1) * colW);
        const QRectF rect(x0, 0, x1 - x0, size.height());
        const QDate date = m_look.calendar.dateOf(days[i]);
        const bool inMonth = date.month() == shown.month() && date.year() == shown.year();
        m_cellOpacity = inMonth ? 1 : 0.7;
        if (inMonth) {
            painter.save();
            painter.setClipRect(rect);
            paintCell(painter, days[i], lists[i], rect, true, narrow, surface);
            painter.restore();
            continue;
        }
        // The whole cell composited at 70 %: drawn into a layer of its own first.
        QImage& layer = m_scratch ? *m_scratch : m_ownScratch;
        const QSize pixels(int(std::ceil(rect.width() * m_scale)), int(std::ceil(rect.height() * m_scale)));
        if (layer.width() < pixels.width() || layer.height() < pixels.height())
            layer = QImage(pixels.expandedTo(layer.size()), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(m_scale);
        layer.fill(Qt::transparent);
        {
            QPainter cell(&layer);
            cell.setRenderHint(QPainter::Antialiasing);
            cell.setClipRect(QRectF(0, 0, rect.width(), rect.height()));
            cell.translate(-rect.left(), 0);
            paintCell(cell, days[i], lists[i], rect, false, narrow, surface);
        }
        painter.save();
        painter.setOpacity(0.7);
        painter.drawImage(rect, layer, QRectF(0, 0, pixels.width(), pixels.height()));
        painter.restore();
    }
    // The lines lie on bare ground (cells keep their contents 4 points in), so
    // they are painted as the ground they darken or lighten: an opaque fill is
    // a plain copy where a translucent one blends every pixel row on its own.
    const QColor line = toColor(surface.mixed(0.9, m_look.dark ? RGB::white() : RGB::black()));
    for (int i = 1; i <= 6; ++i)
        painter.fillRect(QRectF(px(i * colW), 0, 1, size.height()), line);
    painter.fillRect(QRectF(0, size.height() - 1, size.width(), 1), line);
}

void MonthPainter::paintCell(QPainter& painter, const QDateTime& day, const QList<Entry>& entries, const QRectF& rect,
    bool inMonth, bool narrow, const RGB& surface)
{
    const bool isToday = day == m_look.today;
    const QString number = QString::number(m_look.calendar.dateOf(day).day());
    const MonthTextLine& dateLine = m_lines.line(number, isToday ? MonthFontKind::DateToday : MonthFontKind::Date);
    const QRectF badge(rect.left() + 4, 4, dateLine.width + 12, 20);
    if (isToday) {
        const double radius = std::min(badge.width(), badge.height()) / 2;
        QPainterPath pill;
        pill.addRoundedRect(badge, radius, radius);
        painter.fillPath(pill, toColor(RGB::now()));
    }
    QColor colour;
    if (isToday)
        colour = Qt::white;
    else if (day < m_look.today)
        colour = readsDimmed(faded(m_look.secondary, inMonth ? 0.7 : 0.4), surface, inMonth);
    else
        colour = inMonth ? m_look.primary : readsDimmed(faded(m_look.secondary, 0.6), surface, inMonth);
    draw(painter, dateLine, number, colour, badge.left() + 6, badge.center().y());

    const int n = int(entries.size());
    const int shown = monthview::shownCount(n, rect.height());
    for (int k = 0; k < shown; ++k) {
        const QRectF r(rect.left() + 4, monthview::listTop + k * monthview::entryHeight, rect.width() - 8,
            monthview::entryHeight - 2);
        paintEntry(painter, entries[k], r, narrow, surface);
    }
    if (shown < n) {
        const QString text = QString::number(n - shown) + u" more"_s;
        draw(painter, m_lines.line(text, MonthFontKind::More), text, m_look.secondary, rect.left() + 8,
            monthview::listTop + shown * monthview::entryHeight + monthview::entryHeight / 2);
    }
}

void MonthPainter::paintEntry(QPainter& painter, const Entry& entry, const QRectF& r, bool narrow, const RGB& surface)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const RGB colour = m_look.greyed ? entry.rgb().grey() : entry.rgb();
    const bool selected = m_look.selectedKey == entry.key();
    // A selected entry's fill is its colour, deepened only where its white
    // texts would not read on it; the title of another keeps its shade
    // wherever it reads on what it lies on (3:1).
    const RGB fill = selected ? colour.readableOn(RGB::white(), RGB::readableRatio)
                              : (entry.allDay() ? colour.mixed(m_look.dark ? 0.24 : 0.2, surface) : surface);
    const QColor text = selected ? QColor(Qt::white)
        : m_look.dark            ? toColor(colour.mixed(0.4, RGB::white()).readableOn(fill, RGB::readableRatio))
                                 : toColor(colour.mixed(0.6, RGB::black()).readableOn(fill, RGB::readableRatio));
    const QString title = entry.event().title.isEmpty() ? u"(No title)"_s : entry.event().title;
    const double gap = narrow ? 3 : 5;
    const double radius = std::min({ 4.0, r.width() / 2, r.height() / 2 });

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (selected || entry.allDay()) {
        painter.setBrush(toColor(fill));
        painter.drawRoundedRect(r, radius, radius);
    }
    double textX = 0;
    if (entry.allDay()) {
        // The bar is the entry's rounded shape cut to its first 3 points, so its outer corners stay round.
        painter.save();
        painter.setClipRect(QRectF(r.left(), r.top(), 3, r.height()), Qt::IntersectClip);
        painter.setBrush(toColor(colour));
        painter.drawRoundedRect(r, radius, radius);
        painter.restore();
        textX = r.left() + 3 + gap;
    } else {
        const double dotX = narrow ? r.left() + 2 : r.left() + 4;
        painter.setBrush(toColor(colour));
        painter.drawEllipse(QRectF(dotX, r.center().y() - 3, 6, 6));
        textX = dotX + 6 + gap;
        if (!narrow) {
            const QString time = clock(entry.event().start);
            const MonthTextLine& timeLine = m_lines.line(time, MonthFontKind::Time);
            painter.save();
            painter.setClipRect(r, Qt::IntersectClip);
            draw(painter, timeLine, time, selected ? QColor(Qt::white) : m_look.secondary, textX, r.center().y());
            painter.restore();
            textX += timeLine.width + gap;
        }
    }
    const QRectF titleRect(textX, r.top(), r.right() - textX, r.height());
    if (titleRect.width() > 0) {
        const MonthTextLine& titleLine = m_lines.line(title, MonthFontKind::Title);
        painter.setClipRect(titleRect, Qt::IntersectClip);
        if (titleLine.width > titleRect.width() - fadeWidth && titleRect.width() > fadeWidth)
            drawFading(painter, titleLine, title, text, textX, r.center().y(), titleRect);
        else
            draw(painter, titleLine, title, text, textX, r.center().y());
    }
    painter.restore();
}

void MonthPainter::draw(
    QPainter& painter, const MonthTextLine& line, const QString& text, const QColor& colour, double x, double midY)
{
    if (m_trace)
        trace(painter, line, text, colour, x, midY);
    const double baseline = midY + (line.ascent - line.descent) / 2;
    painter.setFont(MonthTextLines::font(line.kind));
    painter.setPen(colour);
    painter.drawStaticText(QPointF(x, baseline - line.ascent), line.text);
}

void MonthPainter::trace(
    QPainter& painter, const MonthTextLine& line, const QString& text, const QColor& colour, double x, double midY)
{
    const double baseline = midY + (line.ascent - line.descent) / 2;
    QRectF box(x, baseline - line.ascent, line.width, line.ascent + line.descent);
    if (painter.hasClipping())
        box &= painter.clipBoundingRect();
    m_trace->push_back({ text, line.kind, colour, x, midY, box, m_cellOpacity });
}

void MonthPainter::drawFading(QPainter& painter, const MonthTextLine& line, const QString& text, const QColor& colour,
    double x, double midY, const QRectF& room)
{
    if (m_trace)
        trace(painter, line, text, colour, x, midY);
    // The line is set in its plain pen into a picture of the room alone, its
    // last points are faded out there (destination-out) and the picture is laid
    // down: a gradient pen would blend every glyph span by span, far slower.
    // The picture starts on a device pixel, so the glyphs land where a direct
    // draw puts them.
    const double left = std::floor(room.left() * m_scale) / m_scale;
    const double top = std::floor(room.top() * m_scale) / m_scale;
    const QSize pixels(
        int(std::ceil((room.right() - left) * m_scale)), int(std::ceil((room.bottom() - top) * m_scale)));
    if (pixels.isEmpty())
        return;
    QImage& picture = m_fadeScratch ? *m_fadeScratch : m_ownFadeScratch;
    if (picture.width() < pixels.width() || picture.height() < pixels.height())
        picture = QImage(pixels.expandedTo(picture.size()), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(m_scale);
    picture.fill(Qt::transparent);
    {
        QPainter fade(&picture);
        fade.setRenderHints(painter.renderHints());
        fade.translate(-left, -top);
        const double baseline = midY + (line.ascent - line.descent) / 2;
        fade.setFont(MonthTextLines::font(line.kind));
        fade.setPen(colour);
        fade.drawStaticText(QPointF(x, baseline - line.ascent), line.text);
        QLinearGradient out(QPointF(room.right() - fadeWidth, 0), QPointF(room.right(), 0));
        out.setColorAt(0, QColor(0, 0, 0, 0));
        out.setColorAt(1, QColor(0, 0, 0, 255));
        fade.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        const QRectF band(room.right() - fadeWidth, room.top(), fadeWidth, room.height());
        fade.fillRect(band, out);
    }
    painter.drawImage(QPointF(left, top), picture, QRectF(0, 0, pixels.width(), pixels.height()));
}
