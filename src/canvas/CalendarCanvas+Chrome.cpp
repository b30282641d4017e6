/*
 * Lays out the fixed surroundings of the grid: header, gutter, dates, all-day bars, hour and day
 * lines, and the grid drawn over events. Dates, bars and hour labels live in pools that survive
 * between layouts; entries out of range or no longer in the picture are removed, the others are
 * updated in place. Bars and labels are also compared with what they were last laid out for, so an
 * unchanged one skips the costly part.
 */
#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/TimeText.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/Transaction.h"
#include "model/core/ViewOptions.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"

#include <QLocale>
#include <QPainterPath>
#include <QTimeZone>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Keeps just the last answer, one per thread. An invalid zone gives an empty name and leaves the
// kept one alone.
QString zoneAbbreviation(const QTimeZone& zone, const QDateTime& at)
{
    if (!zone.isValid())
        return {};
    // Naming a zone goes through the locale data and is slow; the name only
    // changes with the zone's offset.
    struct Named {
        QByteArray zone;
        int offset = 0;
        QLocale locale;
        QString name;
    };
    thread_local std::optional<Named> last;
    const int offset = zone.offsetFromUtc(at);
    const QLocale locale;
    // The offset is part of the comparison because one zone has different names in summer and
    // winter.
    if (!last || last->zone != zone.id() || last->offset != offset || last->locale != locale)
        last = Named { zone.id(), offset, locale, zone.displayName(at, QTimeZone::ShortName) };
    return last->name;
}

} // namespace

QColor CalendarCanvas::hourColor(bool dark)
{
    // Black on light and white on dark, at low opacity; the black dark theme gets stronger lines
    // than the ordinary dark one.
    if (!dark)
        return QColor::fromRgbF(0, 0, 0, 0.06f);
    return QColor::fromRgbF(1, 1, 1, Theme::blackDark() ? 0.12f : 0.06f);
}

QColor CalendarCanvas::lineColor(bool dark)
{
    return dark ? QColor::fromRgbF(1, 1, 1, 0.08f) : QColor::fromRgbF(0, 0, 0, 0.08f);
}

QColor CalendarCanvas::dayColor(bool dark)
{
    if (!dark)
        return QColor::fromRgbF(0, 0, 0, 0.1f);
    return QColor::fromRgbF(1, 1, 1, Theme::blackDark() ? 0.19f : 0.1f);
}

void CalendarCanvas::layoutChrome(bool dark)
{
    const QColor header = toColor(Theme::header(dark));
    const QColor surface = toColor(Theme::surface(dark));
    rootLayer()->setFillColor(surface);
    // The ground covers the whole view: what lies under it is not painted.
    setAttribute(Qt::WA_OpaquePaintEvent, surface.alpha() == 255);
    m_layers.ground->setFrame(QRectF(0, 0, bodyWidth(), bodyHeight()));
    m_layers.headerFill->setFrame(QRectF(0, 0, width(), dateRow));
    m_layers.headerFill->setFillColor(header);
    m_layers.headerLine->setFrame(QRectF(0, dateRow - 1, width(), 1));
    m_layers.headerLine->setFillColor(lineColor(dark));
    m_layers.allDayLine->setFillColor(lineColor(dark));
    m_layers.allDayFill->setFillColor(surface);
    m_layers.allDayGutter->setFillColor(surface);
    // Without animation, so the all-day row is placed even if its extent is unchanged; the width
    // may have changed.
    placeAllDay(false);
    m_layers.gutterClip->setFrame(QRectF(0, headerHeight(), gutter, bodyHeight()));
    m_layers.bodyClip->setFrame(QRectF(gutter, headerHeight(), bodyWidth(), bodyHeight()));
    m_layers.corner->setFrame(QRectF(0, (dateRow - 13) / 2 + 4, gutter, 14));
    m_layers.corner->setContentsScale(scale());
    m_layers.corner->setString(zoneAbbreviation(m_snapshot.timeZone, Clock::shared().now()));
    m_layers.corner->setForegroundColor(Theme::gutterInk(dark));
    m_layers.corner->setInkDimmed(true);
}

// Places the parts that depend on the all-day extent. An animated call with the same extent
// returns early and leaves a running animation alone.
void CalendarCanvas::placeAllDay(bool animated)
{
    const double extent = allDayExtent();
    if (extent == m_reports.placedExtent && animated)
        return;
    // A negative placedExtent means nothing was placed yet, and the first placing must not grow in
    // from nowhere.
    const bool animates = animated && m_reports.placedExtent >= 0;
    m_reports.placedExtent = extent;
    Transaction transaction;
    transaction.setDisableActions(!animates);
    transaction.setAnimation(Animation::easeOut(0.18));
    // The line takes the last unit of the row, so header and gutter stop one short. With a dateRow
    // of 40 and an extent of 24 they end at 63, where the line begins.
    m_layers.headerClip->setFrame(QRectF(gutter, 0, bodyWidth(), dateRow + extent - 1));
    m_layers.allDayFill->setFrame(QRectF(0, dateRow, bodyWidth(), extent));
    m_layers.allDayGutter->setFrame(QRectF(0, dateRow, gutter, extent - 1));
    m_layers.allDayLine->setFrame(QRectF(0, dateRow + extent - 1, width(), 1));
}

void CalendarCanvas::layoutDates(bool dark)
{
    const int lo = m_snapshot.loaded.lower - 1;
    const int hi = m_snapshot.loaded.upper + 1;
    // Cells outside the range leave both the layer tree and the pool; the rest are reused under
    // their day number.
    for (auto it = m_pools.datePool.begin(); it != m_pools.datePool.end();) {
        if (it.key() < lo || it.key() >= hi) {
            it.value()->removeFromSuperlayer();
            it = m_pools.datePool.erase(it);
        } else {
            ++it;
        }
    }
    const QTimeZone& zone = m_snapshot.timeZone;
    // Today and the first day are read in the picture's zone, which may be on another date than
    // the computer's own.
    const QDate today = Clock::shared().now().toTimeZone(zone).date();
    const QDate first = m_snapshot.first.toTimeZone(zone).date();
    const QTimeZone calendarZone = Calendar::current().zone;
    for (int day = lo; day < hi; ++day) {
        std::shared_ptr<DateLayer>& cell = m_pools.datePool[day];
        if (!cell) {
            cell = DateLayer::make();
            cell->setName(u"date "_s + QString::number(day));
            m_layers.headerContent->addSublayer(cell);
        }
        // Counted in calendar dates, not hours, so a day of 23 or 25 hours shifts nothing. Day -1
        // is the date before the first.
        const QDate date = first.addDays(day);
        cell->setFrame(QRectF(x(day, 0, 0), 0, dayWidth(), dateRow - 1));
        // The cell reads its date in the calendar's zone: noon there is the same date.
        cell->configure(
            QDateTime(date, QTime(12, 0), calendarZone), date == today, date < today, dark, scale(), dayWidth() < 70);
    }
}

// Updates one box per all-day item, keyed by item. Boxes are configured again only when their look
// differs, while stacking and opacity are set every time.
void CalendarCanvas::layoutAllDay(bool /*dark*/)
{
    QSet<QString> seen;
    // The first day in view, where a bar begun on an earlier day shows its
    // title, and the end of the days in view, where a longer one fades: those
    // where the view comes to rest, not those it slides from.
    m_viewport.allDayFirst = restingDay();
    const double shownLeft = m_viewport.allDayFirst * dayWidth();
    const double shownRight = shownLeft + bodyWidth();
    const double ratio = scale();
    const EventTextSize textSize = eventTextSize::current();
    for (const AllDayItem& item : m_snapshot.allDay) {
        seen.insert(item.key);
        // Looking up a missing key adds an empty entry, which is filled right away.
        std::shared_ptr<BoxLayer>& box = m_pools.allDayPool[item.key];
        if (!box) {
            box = BoxLayer::make();
            box->setName(u"allDay "_s + item.key);
            m_layers.headerContent->addSublayer(box);
        }
        const QRectF frame = allDayFrame(item);
        AllDayLook look { frame, item.event.title, item.fill, item.text, item.bar, item.alpha, item.inkFloor,
            item.selected, shownLeft, shownRight, ratio, textSize, m_snapshot.dark };
        // A drag moves the bar's own layer; one it left elsewhere is laid out again.
        const auto last = m_pools.allDayLooks.find(item.key);
        if (last == m_pools.allDayLooks.end() || *last != look || box->frame() != frame) {
            box->configureAllDay(item, frame, ratio, shownLeft, shownRight);
            m_pools.allDayLooks.insert(item.key, std::move(look));
        }
        // A drag also lifts and dims it.
        box->setZPosition(0);
        // An item held as leaving stays in the pool but is invisible until the picture drops it.
        box->setOpacity(m_gesture.held.leaving.contains(item.key) ? 0 : item.alpha);
    }
    for (auto it = m_pools.allDayPool.begin(); it != m_pools.allDayPool.end();) {
        if (!seen.contains(it.key())) {
            it.value()->removeFromSuperlayer();
            // The look goes with its box; otherwise a returning key would have its new box
            // compared with the old look.
            m_pools.allDayLooks.remove(it.key());
            it = m_pools.allDayPool.erase(it);
        } else {
            ++it;
        }
    }
}

void CalendarCanvas::layoutHours(bool dark)
{
    QPainterPath hours;
    for (int h = 1; h < 24; ++h) {
        // The half unit puts a line of width 1 inside one row instead of across two.
        hours.moveTo(0, y(h * 60) + 0.5);
        hours.lineTo(bodyWidth(), y(h * 60) + 0.5);
    }
    m_layers.hourLines->setPath(hours);
    m_layers.hourLines->setStrokeColor(hourColor(dark));

    QPainterPath days;
    // Runs through upper + 1, so the last column gets its right edge too.
    for (int day = m_snapshot.loaded.lower - 1; day <= m_snapshot.loaded.upper + 1; ++day) {
        days.moveTo(x(day, 0, 0) + 0.5, 0);
        days.lineTo(x(day, 0, 0) + 0.5, contentHeight());
    }
    m_layers.dayLines->setPath(days);
    m_layers.dayLines->setStrokeColor(dayColor(dark));
    m_layers.dayLines->setFrame(QRectF(0, 0, bodyWidth(), contentHeight()));

    // Height, scheme and scale decide the labels, for instance "48|true|2". If none changed, the
    // 23 labels stay as they are; the lines above are still drawn each time.
    const QString key = QString::number(m_viewport.hourHeight) + u'|' + (dark ? u"true"_s : u"false"_s) + u'|'
        + QString::number(scale());
    if (key == m_pools.hourLabelsKey && m_pools.hourLabels.size() == 23)
        return;
    m_pools.hourLabelsKey = key;
    if (m_pools.hourLabels.size() != 23) {
        for (const auto& label : m_pools.hourLabels)
            label->removeFromSuperlayer();
        m_pools.hourLabels.clear();
        for (int h = 1; h < 24; ++h) {
            std::shared_ptr<TextLayer> label = TextLayer::make();
            label->setName(u"hour "_s + QString::number(h));
            label->setAlignmentMode(TextLayer::Alignment::Right);
            label->setFontSize(10);
            m_layers.gutterContent->addSublayer(label);
            m_pools.hourLabels.push_back(label);
        }
    }
    const QLocale locale;
    for (int i = 0; i < 23; ++i) {
        // Midnight has no label at either end: index 0 is 1:00 and index 22 is 23:00.
        const int h = i + 1;
        const QString text = hourLabel(h, locale);
        TextLayer& label = *m_pools.hourLabels[std::size_t(i)];
        label.setString(text);
        label.setForegroundColor(Theme::gutterInk(dark));
        label.setInkDimmed(true);
        label.setContentsScale(scale());
        // Starting 7 above the hour with a height of 14 centres the label on its line; 8 are left
        // free towards the grid.
        label.setFrame(QRectF(0, y(h * 60) - 7, gutter - 8, 14));
    }
}

// Reads the frames of the event boxes, so it must run after they are laid out.
void CalendarCanvas::layoutEventGrid(bool dark)
{
    layoutBlurGrid();
    // Hidden before the early return, so an outdated path is not seen.
    m_layers.eventGrid->setHidden(!m_snapshot.gridOverEvents);
    if (!m_snapshot.gridOverEvents)
        return;
    const double x0 = x(m_snapshot.loaded.lower - 1, 0, 0);
    const double x1 = x(m_snapshot.loaded.upper + 1, 0, 0);
    QPainterPath path;
    for (int h = 1; h < 24; ++h) {
        path.moveTo(x0, y(h * 60) + 0.5);
        path.lineTo(x1, y(h * 60) + 0.5);
    }
    m_layers.eventGrid->setFrame(QRectF(0, 0, bodyWidth(), contentHeight()));
    m_layers.eventGrid->setPath(path);
    m_layers.eventGrid->setStrokeColor(dayColor(dark));
    // Only across the event boxes.
    QPainterPath boxes;
    // The pool is shared, so boxes are picked by key prefix, and only those now in the events
    // layer count; one moved to another layer gets no lines.
    for (const auto& [key, box] : m_pools.pool.asKeyValueRange()) {
        if (key.startsWith(u"e|"_s) && box->superlayer() == m_layers.events.get())
            boxes.addRoundedRect(box->frame(), box->cornerRadius(), box->cornerRadius());
    }
    m_layers.eventGrid->setMask(boxes.simplified());
}
