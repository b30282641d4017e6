#include "app/when/TimeField.h"

#include "app/when/WhenLook.h"
#include "base/TimeText.h"
#include "phrase/WhenTyping.h"

#include <QMouseEvent>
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
    return ::withoutSeconds(format);
}

TimeList::TimeList(QList<QDateTime> options, const QDateTime& current, std::optional<QDateTime> lengthFrom,
    TimeFormat format, Pick pick, QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A press in the list must not take the focus from the field that owns it.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    update(std::move(options), current, std::move(lengthFrom), std::move(format), std::move(pick));
    setFixedSize(sizeHint());
}

void TimeList::update(QList<QDateTime> options, const QDateTime& current, std::optional<QDateTime> lengthFrom,
    TimeFormat format, Pick pick)
{
    const std::optional<qsizetype> before = m_marked;
    const bool first = m_options.isEmpty() && !m_marked;
    m_options = std::move(options);
    m_current = current;
    m_lengthFrom = std::move(lengthFrom);
    m_format = std::move(format);
    m_pick = std::move(pick);
    m_marked = marked(m_options, m_current);
    setFixedSize(sizeHint());
    updateRange();
    if (first || m_marked != before)
        centre();
    viewport()->update();
}

std::optional<qsizetype> TimeList::marked(const QList<QDateTime>& options, const QDateTime& current)
{
    std::optional<qsizetype> best;
    qint64 nearest = 0;
    for (qsizetype i = 0; i < options.size(); ++i) {
        const qint64 distance = std::llabs(options[i].msecsTo(current));
        if (!best || distance < nearest) {
            best = i;
            nearest = distance;
        }
    }
    return best;
}

QSize TimeList::sizeHint() const
{
    return { m_lengthFrom ? 170 : 110, 240 };
}

void TimeList::updateRange()
{
    const int total = int(m_options.size()) * rowHeight + 2 * pad;
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(rowHeight);
}

void TimeList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
}

void TimeList::centre()
{
    if (!m_marked)
        return;
    const int middle = pad + int(*m_marked) * rowHeight + rowHeight / 2;
    verticalScrollBar()->setValue(middle - viewport()->height() / 2);
}

int TimeList::rowTop(qsizetype row) const
{
    return pad + int(row) * rowHeight - verticalScrollBar()->value();
}

std::optional<qsizetype> TimeList::rowAt(const QPoint& point) const
{
    const int y = point.y() + verticalScrollBar()->value() - pad;
    if (y < 0)
        return std::nullopt;
    const qsizetype row = y / rowHeight;
    if (row >= m_options.size())
        return std::nullopt;
    return row;
}

void TimeList::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = event->rect();
    const int offset = verticalScrollBar()->value();
    const qsizetype first = std::max<qsizetype>(0, (area.top() + offset - pad) / rowHeight);
    const qsizetype last = std::min<qsizetype>(m_options.size(), (area.bottom() + offset - pad) / rowHeight + 1);
    m_painted = { first, std::max(first, last) };
    const QColor primary = WhenLook::primary(this);
    const QColor secondary = WhenLook::secondary(this);
    const QFont times = WhenLook::digits(13);
    const QFontMetrics metrics(times);
    for (qsizetype i = first; i < last; ++i) {
        const QRect row(0, rowTop(i), viewport()->width(), rowHeight);
        const double opacity = m_hovered == i ? 0.12 : m_marked == i ? 0.07 : 0;
        if (opacity > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(WhenLook::primary(this, opacity));
            painter.drawRoundedRect(QRectF(row).adjusted(4, 0, -4, 0), 5, 5);
        }
        painter.setFont(times);
        painter.setPen(primary);
        const QString time = m_format.write(m_options[i]);
        const QRect text = row.adjusted(10, 0, -10, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, time);
        if (m_lengthFrom) {
            painter.setPen(secondary);
            const double seconds = double(m_lengthFrom->secsTo(m_options[i]));
            painter.drawText(text.adjusted(metrics.horizontalAdvance(time) + 6, 0, 0, 0),
                Qt::AlignLeft | Qt::AlignVCenter, WhenTyping::length(seconds));
        }
    }
}

void TimeList::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<qsizetype> row = rowAt(event->position().toPoint());
    if (row != m_hovered) {
        m_hovered = row;
        viewport()->update();
    }
}

void TimeList::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    m_hovered.reset();
    viewport()->update();
}

void TimeList::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<qsizetype> row = rowAt(event->position().toPoint()); row && m_pick) {
        const Pick pick = m_pick;
        pick(m_options[*row]);
    }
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
    setDrop([this](const QString& text, const std::function<void()>& close, QWidget* current) -> QWidget* {
        const TimeFormat style = format(m_calendar.zone);
        QDateTime at = m_time;
        if (text != style.write(m_time) && m_reading) {
            if (const std::optional<QDateTime> read = m_reading(text))
                at = *read;
        }
        TimeList::Pick pick = [this, close](const QDateTime& picked) {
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
    setValue(format(calendar.zone).write(time));
}
