#pragma once

#include "app/month/MonthItems.h"
#include "base/Calendar.h"
#include "base/RGB.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QStaticText>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

/// The five text styles of the month view.
enum class MonthFontKind { Date, DateToday, Time, Title, More };

/// One measured line of text, drawn in whatever pen colour the painter holds.
struct MonthTextLine {
    QStaticText text;
    MonthFontKind kind = MonthFontKind::Date;
    double width = 0;
    double ascent = 0;
    double descent = 0;
};

/// Measured text lines per (text, style), so repainting a week measures no text
/// it has seen before. Emptied (not trimmed) when it would pass `maxLines`.
class MonthTextLines {
public:
    static constexpr int maxLines = 5000;

    const MonthTextLine& line(const QString& text, MonthFontKind kind);
    static const QFont& font(MonthFontKind kind);

    int size() const { return int(m_lines.size()); }

private:
    struct Key {
        QString text;
        MonthFontKind kind;
        friend bool operator==(const Key&, const Key&) = default;
    };
    friend size_t qHash(const Key& key, size_t seed) { return qHashMulti(seed, key.text, int(key.kind)); }

    QHash<Key, MonthTextLine> m_lines;
};

/// What a row's picture depends on besides its week.
struct MonthLook {
    Calendar calendar;
    bool dark = false;
    QDateTime shownMonth;
    QDateTime today; ///< the start of the current day
    QColor primary;
    QColor secondary;
    std::optional<QString> selectedKey;
    bool greyed = false; ///< the Google link has lapsed: entry colours turn grey

    /// The label colours of the scheme.
    static QColor primaryFor(bool dark);
    static QColor secondaryFor(bool dark);
};

/// Paints a week row: seven day cells (day number, today's pill, entries, "n
/// more"), days outside the shown month at 70 %, and the grid lines.
class MonthPainter {
public:
    /// A text as it was drawn (kept only when a trace is asked for).
    struct Drawn {
        QString text;
        MonthFontKind kind;
        QColor colour;
        double x = 0;
        double midY = 0;
        /// What it takes of the row, cut to the clip it was drawn in.
        QRectF box;
        /// The opacity its cell is laid down at (70 % outside the shown month).
        double opacity = 1;
    };

    MonthPainter(const MonthLook& look, MonthTextLines& lines);

    /// Columns narrower than this show no start times.
    static constexpr double narrowColumn = 90;
    /// A title longer than its room fades out over this many points.
    static constexpr double fadeWidth = 14;

    /// Where cells outside the shown month are composed before they are laid
    /// down at 70 %: kept by the caller so that a frame allocates it once.
    void setScratch(QImage* scratch) { m_scratch = scratch; }
    /// Where a title that fades out is set before it is laid down (kept by the caller likewise).
    void setFadeScratch(QImage* scratch) { m_fadeScratch = scratch; }
    /// Records every text drawn into `trace` (tests).
    void setTrace(std::vector<Drawn>* trace) { m_trace = trace; }

    /// Paints one week of `size` onto `painter`, whose origin is the row's top left.
    void paint(QPainter& painter, const monthview::DayBounds& days, const monthview::DayLists& lists, QSizeF size);
    void paintCell(QPainter& painter, const QDateTime& day, const QList<monthview::Entry>& entries, const QRectF& rect,
        bool inMonth, bool narrow, const RGB& surface);
    void paintEntry(QPainter& painter, const monthview::Entry& entry, const QRectF& r, bool narrow, const RGB& surface);

    /// `colour` with its alpha scaled by `factor`.
    /// `ink` faded on purpose, its opacity raised until it reads at 2:1 on `surface` (outside the month, in its cell at
    /// 70 %).
    static QColor readsDimmed(QColor ink, const RGB& surface, bool inMonth);
    static QColor faded(QColor colour, double factor);

private:
    void draw(
        QPainter& painter, const MonthTextLine& line, const QString& text, const QColor& colour, double x, double midY);
    void drawFading(QPainter& painter, const MonthTextLine& line, const QString& text, const QColor& colour, double x,
        double midY, const QRectF& room);
    double px(double length) const;
    void trace(
        QPainter& painter, const MonthTextLine& line, const QString& text, const QColor& colour, double x, double midY);

    const MonthLook& m_look;
    MonthTextLines& m_lines;
    double m_scale = 1;
    /// The opacity of the cell being painted, for the trace.
    double m_cellOpacity = 1;
    std::vector<Drawn>* m_trace = nullptr;
    QImage* m_scratch = nullptr;
    QImage m_ownScratch;
    QImage* m_fadeScratch = nullptr;
    QImage m_ownFadeScratch;
};
