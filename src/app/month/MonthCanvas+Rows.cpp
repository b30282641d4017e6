// MonthCanvas: placing, refreshing and painting the week rows, and the pick bands.
#include "app/month/MonthCanvas.h"

#include "base/Clock.h"
#include "ui/style/Color.h"
#include "ui/style/PaintCheck.h"
#include "ui/style/PanelSlide.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"

#include <QPainter>

#include <cmath>

// Keeps a bitmap for each placed week row and repaints only rows whose key calls for it. place()
// recycles rows that left the placed range, gives each placed week its frame and hands it to
// refresh(), which may mark the row; painting waits until displayRows() runs and calls display()
// on the marked rows. A change to the look of every row goes through redrawAll(), which raises the
// version held in the keys. paintFresh() paints the same rows anew for the paint check, and
// placeBands() works out the pick rectangles filled over the rows.
void MonthCanvas::place()
{
    // Without an area nothing is placed: rows, spares and bands stay as they were until a call
    // with a real size.
    if (width() <= 0 || height() <= 0)
        return;
    const MonthGeometry g = geometry();
    const double h = g.rowHeight();
    const qint64 first = g.firstPlaced();
    const qint64 last = g.lastPlaced();
    // Rows out of range are pooled before new weeks are placed, so a scroll by one week can hand
    // the row that left to the week that came in.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it->first < first || it->first > last) {
            it->second.hidden = true;
            m_spare.push_back(std::move(it->second));
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    for (qint64 w = first; w <= last; ++w) {
        auto found = m_rows.find(w);
        if (found == m_rows.end()) {
            WeekRow row;
            if (!m_spare.empty()) {
                // A spare brings its old key and image along: refresh() compares that key with the
                // new week's, and display() can reuse the image's memory if the pixel size still
                // fits.
                row = std::move(m_spare.back());
                m_spare.pop_back();
            }
            found = m_rows.emplace(w, std::move(row)).first;
        }
        WeekRow& row = found->second;
        row.hidden = false;
        // The frame must be set before refresh(), which puts the frame's size into the key.
        row.frame = QRectF(0, g.top(w), width(), h);
        refresh(row, w);
    }
    placeBands();
    update();
}

void MonthCanvas::refresh(WeekRow& row, qint64 week)
{
    // Everything that makes a row look different has to be part of this key, or the row would keep
    // an outdated bitmap.
    const RowKey key { week, m_version, m_shownMonth, row.frame.size(), scale(), m_weeks.look(week) };
    const bool sliding = PanelSlide::active();
    switch (WeekRow::decide(row.key, key, !row.image.isNull(), sliding, inLiveResize())) {
    case WeekRow::Refresh::Keep:
        return;
    case WeekRow::Refresh::Stretch:
        // Noting the stretch lets slideSettled() raise the version and place again once the slide
        // ends. A live resize needs no note, since endLiveResize() does both unconditionally.
        if (sliding)
            m_stretched = true;
        return;
    case WeekRow::Refresh::Repaint:
        // The key is stored when the row is marked, not when it is painted; display() later takes
        // the size and pixel ratio from it. The other two cases leave the key alone, so it still
        // describes the bitmap being kept.
        row.key = key;
        row.week = week;
        row.needsDisplay = true;
        update();
        return;
    }
}

void MonthCanvas::showMonth(const QDateTime& month)
{
    // Set first, because refresh() reads it for the key. Frames do not change here, so no place()
    // is needed.
    m_shownMonth = month;
    for (auto& [week, row] : m_rows)
        refresh(row, week);
}

void MonthCanvas::redrawAll()
{
    m_primary = MonthLook::primaryFor(m_dark);
    m_secondary = MonthLook::secondaryFor(m_dark);
    m_drawnToday = m_weeks.calendar().startOfDay(Clock::shared().now());
    // Raised before place(), so that each key built there differs from the stored one even if
    // size, month and items are the same.
    ++m_version;
    place();
}

void MonthCanvas::displayRows()
{
    bool any = false;
    for (const auto& [week, row] : m_rows)
        any = any || (row.needsDisplay && !row.hidden);
    if (!any)
        return;
    // One look is built for the whole pass, so all rows painted in it share the same today,
    // selection and colours.
    const MonthLook current = look();
    for (auto& [week, row] : m_rows)
        if (row.needsDisplay && !row.hidden)
            display(row, current);
}

void MonthCanvas::display(WeekRow& row, const MonthLook& look)
{
    row.needsDisplay = false;
    if (!row.key)
        return;
    const QSizeF size = row.key->size;
    const double ratio = row.key->scale;
    // Rounded up so that a fractional size is fully covered: 700.5 wide at ratio 1.5 is 1050.75,
    // which gives 1051 pixels.
    const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
    if (pixels.isEmpty())
        return;
    // Rows are opaque: the surface is painted first, so no clearing is needed.
    if (row.image.size() != pixels)
        row.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that painting is done in the row's logical units rather
    // than in pixels.
    row.image.setDevicePixelRatio(ratio);
    QPainter painter(&row.image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    MonthPainter rowPainter(look, m_lines);
    // Both scratch layers belong to the view and serve one row after another, which works because
    // rows are painted in turn.
    rowPainter.setScratch(&m_cellLayer);
    rowPainter.setFadeScratch(&m_fadeLayer);
    rowPainter.paint(painter, days(row.week), entries(row.week), size);
}

void MonthCanvas::paintFresh()
{
    // The paint check's paint from nothing: each row painted anew, from day
    // lists made again from the view's items, at the size and density its
    // bitmap was painted for (a row stretched through a slide is painted at
    // its old size and stretched), with text lines and scratch of its own;
    // nothing the view keeps is read or written.
    QPainter painter(this);
    painter.fillRect(rect(), toColor(Theme::surface(m_dark)));
    const MonthLook current = look();
    MonthTextLines lines;
    monthview::MonthWeeks weeks = m_weeks.withoutLists();
    for (const auto& [week, row] : m_rows) {
        if (row.hidden || row.image.isNull() || !row.key)
            continue;
        const QSizeF size = row.key->size;
        const double ratio = row.key->scale;
        QImage image(row.image.size(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // A new QImage holds uninitialised memory, so it is filled before use.
        image.fill(Qt::transparent);
        // A contrast check reads the row's texts where the row lands.
        std::vector<MonthPainter::Drawn> drawn;
        {
            // The inner block ends this painter before the image is drawn to the widget.
            QPainter rowPainter(&image);
            rowPainter.setRenderHint(QPainter::TextAntialiasing);
            MonthPainter rowPaint(current, lines);
            if (TextInk::reading())
                rowPaint.setTrace(&drawn);
            rowPaint.paint(rowPainter, weeks.days(row.week), weeks.entries(row.week), size);
        }
        // The same choice as in paintEvent(): drawn at its own size when it fits the frame,
        // stretched otherwise.
        if (image.deviceIndependentSize() == row.frame.size())
            painter.drawImage(row.frame.topLeft(), image);
        else
            painter.drawImage(row.frame, image);
        if (!drawn.empty())
            tellInk(painter, drawn, row.frame, size);
    }
    const QColor band = toColor(m_dark ? Theme::inkDark() : Theme::ink(), 0.1);
    for (const QRectF& rect : m_bandRects)
        painter.fillRect(rect, band);
}

void MonthCanvas::tellInk(
    const QPainter& painter, const std::vector<MonthPainter::Drawn>& drawn, const QRectF& frame, QSizeF painted) const
{
    // The row's picture is stretched to its frame when it was kept through a slide.
    const QTransform to
        = QTransform::fromTranslate(frame.left(), frame.top())
              .scale(frame.width() / std::max(painted.width(), 1.0), frame.height() / std::max(painted.height(), 1.0));
    const double secondary = look().secondary.alphaF();
    for (const MonthPainter::Drawn& text : drawn) {
        QColor ink = text.colour;
        ink.setAlphaF(float(ink.alphaF() * text.opacity));
        // Days outside the shown month, past days' numbers and the texts in
        // the secondary ink (start times, "n more") are dimmed on purpose.
        const bool dimmed = text.opacity < 1 || text.colour.alphaF() < secondary + 0.01;
        const QFont& font = MonthTextLines::font(text.kind);
        TextInk::note(painter,
            { text.text, to.mapRect(text.box), ink, double(font.pixelSize()), font.weight() >= QFont::Bold, dimmed });
    }
}

// The reference points into the cache. It survives later insertions but not a clear, so use it
// before asking for another week.
const std::array<QDateTime, 7>& MonthCanvas::months(qint64 week)
{
    if (const auto found = m_weekMonths.find(week); found != m_weekMonths.end())
        return found->second;
    const monthview::DayBounds d = days(week);
    const Calendar& calendar = m_weeks.calendar();
    std::array<QDateTime, 7> result;
    for (std::size_t i = 0; i < 7; ++i)
        result[i] = calendar.monthStart(d[i]);
    // Bounds the cache: it is emptied as a whole once it holds more than 400 weeks, and weeks
    // still needed are worked out again on demand.
    if (m_weekMonths.size() > 400)
        m_weekMonths.clear();
    return m_weekMonths.emplace(week, result).first->second;
}

void MonthCanvas::placeBands()
{
    QList<QRectF> rects;
    if (width() > 0 && height() > 0) {
        QList<DayRange> ranges;
        if (m_dragDays) {
            // An adding drag shows the earlier picks as well; any other drag shows only its own
            // range.
            if (m_pressAdding)
                ranges = m_pickedDays;
            ranges.append(
                { std::min(m_dragDays->first, m_dragDays->second), std::max(m_dragDays->first, m_dragDays->second) });
        } else {
            ranges = m_pickedDays;
        }
        const MonthGeometry g = geometry();
        const Calendar& calendar = m_weeks.calendar();
        for (const DayRange& range : ranges) {
            for (qint64 w = g.firstPlaced(); w <= g.lastPlaced(); ++w) {
                const QDateTime ws = weekStart(w);
                // Both ends are inclusive day indices, clipped to this week. With weeks starting
                // on Monday, a range from Wednesday to the next Tuesday gives 2 to min(6, 8) = 6
                // in the first week and max(0, -5) = 0 to 1 in the second. A week the range misses
                // ends up with e below s and is skipped.
                const qint64 s = std::max<qint64>(0, calendar.daysBetween(ws, range.first));
                const qint64 e = std::min<qint64>(6, calendar.daysBetween(ws, range.second));
                if (e < s)
                    continue;
                rects.append(g.spanRect(w, int(s), int(e)));
            }
        }
    }
    // place() calls this on every scroll step, and picks change without a place(), so a repaint is
    // asked for here only when the rectangles differ.
    if (rects != m_bandRects) {
        m_bandRects = rects;
        update();
    }
}
