// The inspector panel's placement rules, on y-up card rectangles.
#include "app/panel/PanelGeometry.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace inspector {

// These names are what `Dock::stored` writes, so changing one makes docks already stored under it
// fall back in `Dock::parse`. They must stay free of "-", which separates the two parts.
QString rawValue(Side side)
{
    switch (side) {
    case Side::Left:
        return u"left"_s;
    case Side::Right:
        return u"right"_s;
    case Side::Outside:
        return u"outside"_s;
    }
    return {};
}

QString rawValue(Row row)
{
    switch (row) {
    case Row::Top:
        return u"top"_s;
    case Row::Middle:
        return u"middle"_s;
    case Row::Bottom:
        return u"bottom"_s;
    }
    return {};
}

// Compares against `rawValue` itself, so both directions use the same names. The match is exact,
// including case.
std::optional<Side> sideNamed(const QString& raw)
{
    for (Side side : { Side::Left, Side::Right, Side::Outside })
        if (rawValue(side) == raw)
            return side;
    return std::nullopt;
}

std::optional<Row> rowNamed(const QString& raw)
{
    for (Row row : { Row::Top, Row::Middle, Row::Bottom })
        if (rawValue(row) == raw)
            return row;
    return std::nullopt;
}

QString Dock::stored() const
{
    return rawValue(side) + u'-' + rawValue(row);
}

Dock Dock::parse(const std::optional<QString>& stored, Dock fallback)
{
    const QStringList segments = stored.value_or(QString()).split(u'-', Qt::SkipEmptyParts);
    if (segments.isEmpty())
        return fallback;
    // With a single segment, first and last are the same: "left" names a side but no row, so the
    // fallback is returned. "left-middle" gives Left and Middle.
    const auto side = sideNamed(segments.first());
    const auto row = rowNamed(segments.last());
    if (!side || !row)
        return fallback;
    return Dock { *side, *row };
}

QRectF calendarRect(const QRectF& window, const QRectF& calendarFrame)
{
    if (calendarFrame.width() > 0)
        return calendarFrame.translated(window.topLeft());
    // With y growing upwards the title row lies at the large end, so the height shrinks while y
    // stays: a window 800 tall leaves 754.
    return QRectF(window.x(), window.y(), window.width(), std::max(0.0, window.height() - titleRowHeight));
}

double leftEdge(const QRectF& window, double sidebarWidth)
{
    return window.left() + std::max(sidebarWidth, panelInset);
}

// In this file a QRectF's top() is its least y (the bottom edge in y-up terms)
// and bottom() its largest: minY/maxY name them plainly.
namespace {

    double minY(const QRectF& r)
    {
        return r.top();
    }

    double maxY(const QRectF& r)
    {
        return r.bottom();
    }

} // namespace

QRectF docked(QSizeF size, Dock dock, const Frame& frame)
{
    const QRectF area = frame.calendar.adjusted(margin, margin, -margin, -margin);
    const double w = size.width();
    // The height is cut to the area but not below `leastHeight`. A calendar 600 tall leaves 584,
    // so a panel of 700 becomes 584; a calendar 60 tall still allows 80, more than its area.
    const double height = std::min(size.height(), std::max(leastHeight, area.height()));
    double x = 0;
    switch (dock.side) {
    case Side::Left:
        x = frame.leftEdge;
        break;
    case Side::Right:
        x = area.right() - w;
        break;
    case Side::Outside:
        x = frame.window.right() + outsideGap;
        // Near the screen's edge the panel is pulled back over the window. With the window's right
        // at 1400, the screen's at 1440 and a width of 358, x is 1074 instead of 1410.
        if (frame.screen)
            x = std::min(x, frame.screen->right() - margin - w);
        break;
    }
    double y = 0;
    switch (dock.row) {
    case Row::Top:
        y = maxY(area) - height;
        break;
    case Row::Middle:
        y = area.center().y() - height / 2;
        break;
    case Row::Bottom:
        y = minY(area);
        break;
    }
    return QRectF(x, y, w, height);
}

// Tries the right of the range, then the left, then settles for the roomier side and covers part
// of the range. With a calendar from 0 to 1000 and a width of 340, a range 300 to 500 gives x =
// 508, 600 to 800 gives 252, and 200 to 900 fits neither side and gives 8.
QRectF besideRange(const QRectF& range, QSizeF size, const Frame& frame)
{
    const QRectF& a = frame.calendar;
    const double w = size.width();
    const double h = size.height();
    const double right = range.right() + rangeGap;
    const double left = range.left() - rangeGap - w;
    double x = 0;
    if (right + w <= a.right() - margin)
        x = right;
    else if (left >= a.left() + margin)
        x = left;
    else if (a.right() - range.right() >= range.left() - a.left())
        x = a.right() - margin - w;
    else
        x = a.left() + margin;
    x = std::max(x, a.left() + margin);
    // Applied last, so in a calendar too narrow for the card the right margin holds and the card
    // sticks out on the left.
    x = std::min(x, a.right() - margin - w);
    // Aligns the card's top with the range's top, then lifts the card if its bottom would drop
    // below the lower margin.
    const double y = std::max(std::min(maxY(range), maxY(a) - margin) - h, minY(a) + margin);
    return QRectF(x, y, w, h);
}

std::optional<QRectF> besideWindow(QSizeF size, const Frame& frame)
{
    // A caller needs another placement when this gives none: the window is not narrow, there is no
    // screen, or the card fits on neither side of the window.
    if (!frame.narrow || !frame.screen)
        return std::nullopt;
    const QRectF& v = *frame.screen;
    const double w = size.width();
    const double height = std::min(size.height(), v.height() - 2 * margin);
    const double top = std::min(maxY(frame.calendar), maxY(v) - margin);
    const double y = std::max(minY(v) + margin, top - height);
    const double right = frame.window.right() + margin;
    if (right + w <= v.right())
        return QRectF(right, y, w, height);
    const double left = frame.window.left() - margin - w;
    if (left >= v.left())
        return QRectF(left, y, w, height);
    return std::nullopt;
}

QList<Dock> dockCandidates(Dock current)
{
    // Outside counts with Right here: the other side for both is Left.
    const Side other = current.side == Side::Left ? Side::Right : Side::Left;
    QList<Row> rows { current.row };
    for (Row row : { Row::Top, Row::Middle, Row::Bottom })
        if (row != current.row)
            rows.append(row);
    QList<Dock> candidates { current };
    // The other side comes before other rows of the same side. From Outside-Middle the order is
    // Outside-Middle, Left-Middle, Left-Top, Left-Bottom, Outside-Top, Outside-Bottom.
    for (Row row : rows)
        candidates.append(Dock { other, row });
    for (Row row : rows.mid(1))
        candidates.append(Dock { current.side, row });
    return candidates;
}

Dock dockClear(const std::optional<QRectF>& target, QSizeF size, Dock current, const Frame& frame)
{
    // A target of at most one point each way counts as none. If every candidate overlaps a real
    // target, the current dock stays.
    if (!target || (target->width() <= 1 && target->height() <= 1))
        return current;
    for (const Dock& dock : dockCandidates(current))
        if (!docked(size, dock, frame).intersects(*target))
            return dock;
    return current;
}

std::optional<int> todayShift(int today, int dayCount, const QRectF& covering, const QRectF& calendar)
{
    const double column = calendar.width() / std::max(dayCount, 1);
    const auto covered = [&](int k) {
        return covering.right() > calendar.left() + k * column && covering.left() < calendar.left() + (k + 1) * column;
    };
    const int middle = dayCount / 2;
    // Shifting helps only if the middle column is free. With 7 columns of 100 and a cover from 0
    // to 150, today in column 1 is covered and column 3 is not, so the shift is -2.
    if (covered(today) && !covered(middle))
        return today - middle;
    return std::nullopt;
}

void addSample(QList<Sample>& samples, const Sample& sample)
{
    samples.append(sample);
    samples.removeIf([&](const Sample& s) { return s.t < sample.t - sampleAge; });
}

QPointF throwVelocity(const QList<Sample>& samples)
{
    if (samples.size() < 2)
        return {};
    const Sample& first = samples.first();
    const Sample& last = samples.last();
    const double span = last.t - first.t;
    // The speed is the average from first to last sample, so 30 points in 0.06 s give 500 a
    // second. A tiny span would blow up the quotient, and zero would divide by zero.
    if (span <= 0.005)
        return {};
    return (last.p - first.p) / span;
}

Row throwRow(double y, const QRectF& calendar)
{
    // For a calendar from 0 to 600, above 400 is Top and below 200 is Bottom; both limits
    // themselves are Middle.
    if (y > minY(calendar) + calendar.height() * 2 / 3)
        return Row::Top;
    if (y < minY(calendar) + calendar.height() / 3)
        return Row::Bottom;
    return Row::Middle;
}

Side throwSide(double x, const QRectF& calendar, double cardWidth)
{
    // Tested first, because in a calendar narrow against the card this limit can lie left of the
    // centre. With the right edge at 1000 and a width of 358 it is 874.7.
    if (x > calendar.right() - 0.35 * cardWidth)
        return Side::Outside;
    if (x < calendar.center().x())
        return Side::Left;
    return Side::Right;
}

QPointF projectedCentre(const QRectF& card, QPointF velocity)
{
    return card.center() + velocity * 0.25;
}

double springDamping()
{
    // For unit mass, twice the root of the stiffness is critical damping; 0.9 of it, about 29,
    // lets the card overshoot slightly before it settles.
    return 2 * std::sqrt(springStiffness) * 0.9;
}

SpringState springStep(SpringState state, QPointF target, double dt)
{
    // A stalled timer would otherwise yield one huge step and make the spring jump; a negative
    // time counts as zero.
    dt = std::clamp(dt, 0.0, springLongestStep);
    const double h = dt / 4;
    const double c = springDamping();
    for (int i = 0; i < 4; ++i) {
        const QPointF a = -springStiffness * (state.p - target) - c * state.v;
        // The velocity is updated before the position uses it. This order keeps the oscillation
        // from gaining energy, as the reverse order can.
        state.v += a * h;
        state.p += state.v * h;
    }
    return state;
}

bool springRests(const SpringState& state, QPointF target)
{
    // Both tests are needed: a card crossing the target is close but fast, and one turning round
    // after an overshoot is slow but away.
    return std::abs(state.p.x() - target.x()) < 0.5 && std::abs(state.p.y() - target.y()) < 0.5
        && std::hypot(state.v.x(), state.v.y()) < 8;
}

bool swipeDrags(QPointF delta, bool scrolls)
{
    const bool vertical = std::abs(delta.y()) >= std::abs(delta.x());
    return !(vertical && scrolls);
}

QString droppingLastCharacter(const QString& text)
{
    if (text.isEmpty())
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const qsizetype last = finder.toPreviousBoundary();
    // Cutting at a grapheme boundary removes a letter with its combining marks, or a surrogate
    // pair, whole. The finder gives -1 when it has no boundary, and `left` with a negative count
    // would return the full text.
    return text.left(std::max<qsizetype>(last, 0));
}

QRectF flipped(const QRectF& rect, double height)
{
    // With a height of 800, a rectangle at y 100 and 50 tall moves to 650, and the same sum takes
    // 650 back to 100.
    return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

} // namespace inspector
