#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// Where the inspector panel stands, as pure functions of a few window and
// model values. Rectangles here have their origin at the bottom left with y
// growing upwards ("top" is the larger y), and every rectangle is a card
// rectangle: the visible card, without the shadow margin around it.
// `Inspector` converts to and from the window's own coordinates in one place.
namespace inspector {

/// Where at the calendar area a docked panel stands.
enum class Side { Left, Right, Outside };
/// The vertical position in the calendar area.
enum class Row { Top, Middle, Bottom };

QString rawValue(Side side);
QString rawValue(Row row);
std::optional<Side> sideNamed(const QString& raw);
std::optional<Row> rowNamed(const QString& raw);

struct Dock {
    Side side = Side::Outside;
    Row row = Row::Top;
    friend bool operator==(const Dock&, const Dock&) = default;

    /// "<side>-<row>", as kept in the settings.
    QString stored() const;
    /// A stored dock: the side named by the first segment between "-"s and the
    /// row named by the last (empty segments dropped); `fallback` otherwise.
    static Dock parse(const std::optional<QString>& stored, Dock fallback);
};

/// Fixed sizes of the panel, in points.
inline constexpr double width = 358;
inline constexpr double shadowInset = 16;
inline constexpr double editorWidth = 272;
inline constexpr double margin = 8;
inline constexpr double outsideGap = 10;
inline constexpr double leastHeight = 80;
inline constexpr double rangeGap = 8;
inline constexpr double rangePanelWidth = 340;
/// The height of the window's title row and the least left offset of the left side.
inline constexpr double titleRowHeight = 46;
inline constexpr double panelInset = 6;

/// What placement reads of the window, its screen and the model.
struct Frame {
    /// The main window's frame.
    QRectF window;
    /// The visible frame of the window's screen; none without a screen.
    std::optional<QRectF> screen;
    /// The calendar area.
    QRectF calendar;
    /// The x of side `left`.
    double leftEdge = 0;
    /// A model is at hand and its window is narrower than the regular class.
    bool narrow = false;
};

/// The calendar area: `calendarFrame` (window coordinates, y up) moved by the
/// window's origin when it has a width, else the window less its title row.
QRectF calendarRect(const QRectF& window, const QRectF& calendarFrame);
/// The window's left plus the larger of the sidebar's width and the panel inset.
double leftEdge(const QRectF& window, double sidebarWidth);

QRectF docked(QSizeF size, Dock dock, const Frame& frame);
QRectF besideRange(const QRectF& range, QSizeF size, const Frame& frame);
std::optional<QRectF> besideWindow(QSizeF size, const Frame& frame);
/// The docks tried for a target, in order.
QList<Dock> dockCandidates(Dock current);
/// The first candidate dock whose rectangle keeps clear of `target`.
Dock dockClear(const std::optional<QRectF>& target, QSizeF size, Dock current, const Frame& frame);

/// The number of days to shift so that today's column `today` (of `dayCount`)
/// is not under `covering`, or none when nothing should move.
std::optional<int> todayShift(int today, int dayCount, const QRectF& covering, const QRectF& calendar);

// ---- Throw and spring ----

struct Sample {
    double t = 0;
    QPointF p;
};

/// Samples older than this (seconds) are dropped when a new one comes.
inline constexpr double sampleAge = 0.1;
/// Appends a sample and drops those older than `sampleAge` before it.
void addSample(QList<Sample>& samples, const Sample& sample);
/// The velocity over the samples, zero when they span 0.005 s or less.
QPointF throwVelocity(const QList<Sample>& samples);
/// The row of a point in the calendar area, by thirds of its height.
Row throwRow(double y, const QRectF& calendar);
/// The side of a thrown card's projected centre x.
Side throwSide(double x, const QRectF& calendar, double cardWidth);
/// The centre of `card` carried 0.25 s ahead at `velocity`.
QPointF projectedCentre(const QRectF& card, QPointF velocity);

struct SpringState {
    QPointF p;
    QPointF v;
};
inline constexpr double springStiffness = 260;
double springDamping();
inline constexpr double springTick = 1.0 / 120.0;
inline constexpr double springLongestStep = 1.0 / 30.0;
/// One tick of `dt` seconds (capped) towards `target`, in four sub-steps.
SpringState springStep(SpringState state, QPointF target, double dt);
/// Within half a point of `target` on each axis and slower than 8 points a second.
bool springRests(const SpringState& state, QPointF target);

/// Whether a precise scroll with these deltas drags the panel rather than
/// scrolling content that can scroll there (`scrolls`): mostly vertical
/// movement (equal counts as vertical) over such content scrolls.
bool swipeDrags(QPointF delta, bool scrolls);
/// `text` without its last user-perceived character.
QString droppingLastCharacter(const QString& text);

/// A y-down rectangle of a space `height` tall in y-up terms, and back (the same mapping).
QRectF flipped(const QRectF& rect, double height);

} // namespace inspector
