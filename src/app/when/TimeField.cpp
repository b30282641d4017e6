/*
 * Lets a time be typed or picked from a list of offered times. The drop callback that TimeField
 * gives its base class turns the typed text into a time and passes it to a TimeList as the one to
 * mark. While typing goes on, the same list is updated, not replaced. A picked row goes to m_pick
 * and closes the field, whereas typed text goes to the base's read callback when typing ends.
 * m_time changes only through setTime().
 */
#include "app/when/TimeField.h"

#include "app/when/WhenLook.h"
#include "base/TimeText.h"
#include "phrase/WhenTyping.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

QString TimeFormat::write(const QDateTime& time) const
{
    return timeText(time, locale, zone);
}

QString TimeFormat::pattern(const QLocale& locale)
{
    return timePattern(locale);
}

QString TimeFormat::withoutSeconds(const QString& format)
{
    // The leading :: reaches the free function. Without it the name would find this member again
    // and recurse without end.
    return ::withoutSeconds(format);
}

TimeList::TimeList(QList<QDateTime> options, const QDateTime& current, std::optional<QDateTime> lengthFrom,
    TimeFormat format, Pick pick, QWidget* parent)
    : DropRowList(parent)
{
    update(std::move(options), current, std::move(lengthFrom), std::move(format), std::move(pick));
    setFixedSize(sizeHint());
}

void TimeList::update(QList<QDateTime> options, const QDateTime& current, std::optional<QDateTime> lengthFrom,
    TimeFormat format, Pick pick)
{
    const std::optional<qsizetype> before = m_marked;
    // True for a list that has held no rows yet, so that its first mark is centred.
    const bool first = m_options.isEmpty() && !m_marked;
    m_options = std::move(options);
    m_current = current;
    m_lengthFrom = std::move(lengthFrom);
    m_format = std::move(format);
    m_pick = std::move(pick);
    m_marked = marked(m_options, m_current);
    setFixedSize(sizeHint());
    // Has to come before centre(), as a scroll bar clamps a value to the range it has at that
    // moment.
    updateRange();
    // Compares row numbers. While the same row stays marked, the list keeps the place the user
    // scrolled to.
    if (first || m_marked != before)
        centre();
    // Inside this class update() means the method above, not QWidget's, so the repaint is asked of
    // the viewport.
    viewport()->update();
}

std::optional<qsizetype> TimeList::marked(const QList<QDateTime>& options, const QDateTime& current)
{
    std::optional<qsizetype> best;
    qint64 nearest = 0;
    for (qsizetype i = 0; i < options.size(); ++i) {
        const qint64 distance = std::llabs(options[i].msecsTo(current));
        // The strict comparison keeps the earlier row on a tie. For 9:00, 9:15 and 9:30 with 9:20
        // as current, the distances are 20, 5 and 10 minutes and row 1 wins. An empty list has no
        // marked row.
        if (!best || distance < nearest) {
            best = i;
            nearest = distance;
        }
    }
    return best;
}

QSize TimeList::sizeHint() const
{
    // The wider list makes room for the length written after each time.
    return { m_lengthFrom ? 170 : 110, 240 };
}

void TimeList::centre()
{
    if (!m_marked)
        return;
    const int middle = pad + int(*m_marked) * rowHeight + rowHeight / 2;
    // Near either end of the list the scroll bar clamps this value, so a marked first row stays at
    // the top instead of in the middle.
    verticalScrollBar()->setValue(middle - viewport()->height() / 2);
}

void TimeList::paintRows(QPainter& painter, qsizetype first, qsizetype last)
{
    const QColor primary = WhenLook::primary(this);
    const QColor secondary = WhenLook::secondary(this);
    const QFont times = WhenLook::digits(13);
    const QFontMetrics metrics(times);
    painter.setFont(times);
    for (qsizetype i = first; i < last; ++i) {
        painter.setPen(primary);
        const QString time = m_format.write(m_options[i]);
        const QRect text = rowRect(i).adjusted(10, 0, -10, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, time);
        if (m_lengthFrom) {
            painter.setPen(secondary);
            const double seconds = double(m_lengthFrom->secsTo(m_options[i]));
            // The length starts 6 pixels after the time's own width, so lengths do not line up in
            // a column.
            painter.drawText(text.adjusted(metrics.horizontalAdvance(time) + 6, 0, 0, 0),
                Qt::AlignLeft | Qt::AlignVCenter, WhenTyping::length(seconds));
        }
    }
}

void TimeList::pickRow(qsizetype row)
{
    if (!m_pick)
        return;
    // Copied because the callback may update or destroy this list, and m_pick with it, while it is
    // still running.
    const Pick pick = m_pick;
    pick(m_options[row]);
}

TimeFormat TimeField::format(const QTimeZone& zone)
{
    return { zone, QLocale() };
}

QList<QDateTime> TimeField::quarters(const QDateTime& date, const Calendar& calendar)
{
    const QDateTime start = calendar.startOfDay(date);
    QList<QDateTime> times;
    times.reserve(96);
    // On a day without a clock change, n = 37 is 555 minutes after midnight, or 9:15.
    for (int n = 0; n < 96; ++n) {
        // Added as minutes of elapsed time from the day's start, never wrapping.
        const QDateTime time = start.addSecs(qint64(n) * 15 * 60);
        if (time.isValid())
            times.append(time);
    }
    return times;
}

QList<QDateTime> TimeField::ends(const QDateTime& start)
{
    QList<QDateTime> times;
    times.reserve(96);
    // Starts at 1, so an end equal to the start is not offered. From 10:00 the rows run from 10:15
    // to 10:00 the next day.
    for (int n = 1; n <= 96; ++n)
        times.append(start.addSecs(qint64(n) * 15 * 60));
    return times;
}

TimeField::TimeField(const QDateTime& time, QList<QDateTime> options, std::optional<QDateTime> lengthFrom,
    const Calendar& calendar, Reading reading, Read read, Pick pick, QWidget* parent)
    : TypedField(format(calendar.zone).write(time), DropAnchor::Edge::bottom, std::move(read), {}, parent)
    , m_time(time)
    , m_options(std::move(options))
    , m_lengthFrom(std::move(lengthFrom))
    , m_calendar(calendar)
    , m_reading(std::move(reading))
    , m_pick(std::move(pick))
{
    // The base is constructed with an empty drop and receives it here, once the members it reads
    // exist.
    setDrop([this](const QString& text, const std::function<void()>& close, QWidget* current) -> QWidget* {
        const TimeFormat style = format(m_calendar.zone);
        QDateTime at = m_time;
        // An empty editor arrives here as the field's own value, which already stands for m_time,
        // so only other text is read. Text that gives no time leaves the mark on m_time.
        if (text != style.write(m_time) && m_reading) {
            if (const std::optional<QDateTime> read = m_reading(text))
                at = *read;
        }
        TimeList::Pick pick = [this, close](const QDateTime& picked) {
            // The owner may destroy the field from this call. The close function checks for that
            // itself, so it can still run afterwards.
            const Pick apply = m_pick;
            apply(picked);
            close();
        };
        if (auto* list = qobject_cast<TimeList*>(current)) {
            list->update(m_options, at, m_lengthFrom, style, std::move(pick));
            return list;
        }
        return new TimeList(m_options, at, m_lengthFrom, style, std::move(pick));
    });
}

void TimeField::setTime(
    const QDateTime& time, QList<QDateTime> options, std::optional<QDateTime> lengthFrom, const Calendar& calendar)
{
    m_time = time;
    m_options = std::move(options);
    m_lengthFrom = std::move(lengthFrom);
    m_calendar = calendar;
    // Comes last: with the list open, a changed value runs the drop callback at once, and that
    // reads the members set above.
    setValue(format(calendar.zone).write(time));
}
