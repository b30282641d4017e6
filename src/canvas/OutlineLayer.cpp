/*
 * Draws an outline as a tinted or filled shape with a strip on its left edge, plus a dashed frame
 * held in two clips, one for each colour. configure() takes the paths from shape(), which rebuilds
 * them only when width, corner size or column height changes, and hands the same geometry to both
 * strokes. A stroke places its top, bottom and side layers by their frames, so a vertical move
 * leaves the paths alone. Where an overhang begins, one clip ends and the other starts.
 */
#include "canvas/OutlineLayer.h"

#include "canvas/Stagger.h"
#include "canvas/StaggerLayer.h"
#include "canvas/StaggerShapeLayer.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

// An arc around `centre` from angle `from` to `to` (radians, increasing, y down),
// joined to the current point by a line (or started there on an empty path).
void addArc(QPainterPath& path, QPointF centre, double radius, double from, double to)
{
    const QRectF rect(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt measures angles counter-clockwise on screen; y grows downward here.
    const double start = -from * 180 / std::numbers::pi;
    // The negative sweep runs clockwise on screen: pi to 1.5 pi becomes start -180 and sweep -90,
    // from the circle's left point to its top.
    const double sweep = -(to - from) * 180 / std::numbers::pi;
    // On an empty path arcTo would first draw a line from the origin.
    if (path.elementCount() == 0)
        path.arcMoveTo(rect, start);
    path.arcTo(rect, start, sweep);
}

void prepareShape(StaggerShapeLayer& layer)
{
    layer.setPathFillColor(QColor());
    layer.setLineWidth(OutlineLayer::stroke);
}

void setPathIfChanged(StaggerShapeLayer& layer, const QPainterPath& path)
{
    if (layer.path() != path)
        layer.setPath(path);
}

} // namespace

OutlineLayer::Stroke::Stroke()
    : m_top(StaggerShapeLayer::make())
    , m_bottom(StaggerShapeLayer::make())
    , m_sides(StaggerShapeLayer::make())
    , m_sideClip(StaggerLayer::make())
{
    m_top->setName(u"top"_s);
    m_bottom->setName(u"bottom"_s);
    m_sides->setName(u"sides"_s);
    m_sideClip->setName(u"sideClip"_s);
    for (StaggerShapeLayer* layer : { m_top.get(), m_bottom.get(), m_sides.get() })
        prepareShape(*layer);
    addSublayer(m_top);
    addSublayer(m_bottom);
    // The side dashes run the whole column height; this clip shows only the part between the
    // corners.
    m_sideClip->setMasksToBounds(true);
    m_sideClip->addSublayer(m_sides);
    addSublayer(m_sideClip);
}

std::optional<Animation> OutlineLayer::Stroke::action(LayerKey key) const
{
    return Stagger::delayed(baseAction(key), key);
}

void OutlineLayer::Stroke::configure(const Geometry& g, const QColor& colour, double x)
{
    const double width = g.size.width();
    setFrame(QRectF(x, 0, width, g.size.height()));
    m_top->setFrame(QRectF(0, g.top, width, g.corner));
    m_bottom->setFrame(QRectF(0, g.bottom - g.corner, width, g.corner));
    // A very low outline has no room for sides: 4 points high, its corner is still 3, and 4 - 6
    // would give a negative height.
    m_sideClip->setFrame(QRectF(0, g.top + g.corner, width, std::max(0.0, g.bottom - g.top - 2 * g.corner)));
    // Shifting the sides up by the clip's own top keeps their path in column coordinates. With top
    // 100 and corner 6 the clip starts at 106 and the sides at -106, so a dash at y 120 stays at
    // 120 in the column.
    m_sides->setFrame(QRectF(0, -(g.top + g.corner), width, g.size.height()));
    setPathIfChanged(*m_top, g.topPath);
    setPathIfChanged(*m_bottom, g.bottomPath);
    setPathIfChanged(*m_sides, g.sidePath);
    for (StaggerShapeLayer* layer : { m_top.get(), m_bottom.get(), m_sides.get() })
        layer->setStrokeColor(colour);
}

OutlineLayer::OutlineLayer()
    : m_fill(StaggerLayer::make())
    , m_strip(StaggerLayer::make())
    , m_main(Stroke::make())
    , m_overhangStroke(Stroke::make())
    , m_mainClip(StaggerLayer::make())
    , m_overhangClip(StaggerLayer::make())
{
    m_fill->setName(u"fill"_s);
    m_strip->setName(u"strip"_s);
    m_main->setName(u"main"_s);
    m_overhangStroke->setName(u"overhangStroke"_s);
    m_mainClip->setName(u"mainClip"_s);
    m_overhangClip->setName(u"overhangClip"_s);
    addSublayer(m_fill);
    for (const auto& [clip, stroke] :
        { std::pair { m_mainClip, m_main }, std::pair { m_overhangClip, m_overhangStroke } }) {
        clip->setMasksToBounds(true);
        clip->addSublayer(stroke);
        addSublayer(clip);
    }
}

std::optional<Animation> OutlineLayer::action(LayerKey key) const
{
    return Stagger::delayed(baseAction(key), key);
}

const OutlineLayer::Geometry& OutlineLayer::shape(double w, double t, double b, double H)
{
    // The corner lies between the stroke width and 6: an outline 100 wide and 8 high gets min(6,
    // 50, 4) = 4.
    const double c = std::max(stroke, std::min({ 6.0, w / 2, (b - t) / 2 }));
    // Top and bottom are left out of the key on purpose: they matter to the paths only through the
    // corner size.
    const std::vector<double> key { w, c, H };
    if (key != m_geometryKey || !m_geometry) {
        m_geometryKey = key;
        const double h = stroke / 2;
        const double rho = std::max(0.5, c - h);
        const double pi = std::numbers::pi;
        Geometry g;
        addArc(g.topPath, QPointF(c, c), rho, pi, 1.5 * pi);
        // This is the next arc's starting point, so addArc's joining line has no length and the
        // top edge between the corners stays open for dashes.
        g.topPath.moveTo(w - c, h);
        addArc(g.topPath, QPointF(w - c, c), rho, 1.5 * pi, 2 * pi);
        side(g.topPath, QPointF(c, h), QPointF(w - c, h));

        // The centres sit at y 0 because the bottom layer begins where the corners do and is only
        // the corner size high.
        addArc(g.bottomPath, QPointF(w - c, 0), rho, 0, 0.5 * pi);
        g.bottomPath.moveTo(c, c - h);
        addArc(g.bottomPath, QPointF(c, 0), rho, 0.5 * pi, pi);
        side(g.bottomPath, QPointF(w - c, c - h), QPointF(c, c - h));

        // Dashes start at 4, 18, 32 and so on, counted from the column's top and not from the
        // outline's.
        for (double y = gap / 2; y < H; y += dash + gap) {
            g.sidePath.moveTo(h, y);
            g.sidePath.lineTo(h, y + dash);
            g.sidePath.moveTo(w - h, y);
            g.sidePath.lineTo(w - h, y + dash);
        }
        m_geometry = std::move(g);
    }
    // These are written on each call, since cached paths may serve new edges. The returned
    // reference is to this one member, so the next call changes what it shows.
    m_geometry->size = QSizeF(w, H);
    m_geometry->top = t;
    m_geometry->bottom = b;
    m_geometry->corner = c;
    return *m_geometry;
}

void OutlineLayer::side(QPainterPath& path, QPointF from, QPointF to)
{
    const double length = QLineF(from, to).length();
    const int n = int(std::floor((length + gap / 2) / (dash + gap)));
    // An edge shorter than 10 gets no dash; returning here also keeps a zero length out of the
    // divisions below.
    if (n < 1)
        return;
    const QPointF unit = (to - from) / length;
    // The space left over is shared evenly. A length of 100 gives 7 dashes with s = 100 / 7 - 6,
    // about 8.29, half of it before the first dash and half after the last.
    const double s = length / n - dash;
    for (int i = 0; i < n; ++i) {
        const QPointF start = from + unit * (s / 2 + i * (dash + s));
        path.moveTo(start);
        path.lineTo(start + unit * dash);
    }
}

void OutlineLayer::addTangentArc(QPainterPath& path, QPointF p1, QPointF p2, double radius)
{
    const QPointF p0 = path.elementCount() ? path.currentPosition() : p1;
    const QLineF in(p1, p0);
    const QLineF out(p1, p2);
    // Without a radius or with a side of no length there is no arc to fit, and the unit vectors
    // below would divide by zero. An empty path lands here too, as p0 is then p1.
    if (radius <= 0 || in.length() == 0 || out.length() == 0) {
        path.lineTo(p1);
        return;
    }
    const QPointF u1 = (p0 - p1) / in.length();
    const QPointF u2 = (p2 - p1) / out.length();
    const double cosTheta = std::clamp(u1.x() * u2.x() + u1.y() * u2.y(), -1.0, 1.0);
    const double theta = std::acos(cosTheta);
    // Lines that fold back or run straight on have no usable arc: the tangent nears zero for the
    // first, the bisector vanishes for the second.
    if (theta < 1e-9 || std::abs(theta - std::numbers::pi) < 1e-9) {
        path.lineTo(p1);
        return;
    }
    // Distance from the corner to both tangent points. At a right angle tan(45°) is 1, so radius 6
    // touches 6 points from p1 and the centre lies about 8.49 away.
    const double reach = radius / std::tan(theta / 2);
    const QPointF t1 = p1 + u1 * reach;
    const QPointF t2 = p1 + u2 * reach;
    QPointF bisector = u1 + u2;
    bisector /= std::hypot(bisector.x(), bisector.y());
    const QPointF centre = p1 + bisector * (radius / std::sin(theta / 2));
    path.lineTo(t1);
    // Qt's angles run counter-clockwise on screen, where y grows downward.
    const double a1 = std::atan2(-(t1.y() - centre.y()), t1.x() - centre.x()) * 180 / std::numbers::pi;
    const double a2 = std::atan2(-(t2.y() - centre.y()), t2.x() - centre.x()) * 180 / std::numbers::pi;
    double sweep = a2 - a1;
    // Brings the sweep into (-180, 180] so the short way round is drawn: from 170 to -170 the
    // difference is -340, which becomes 20.
    while (sweep > 180)
        sweep -= 360;
    while (sweep <= -180)
        sweep += 360;
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), a1, sweep);
}

QPainterPath OutlineLayer::cutPath(double w, double t, double b, double r, bool intoAbove, bool intoBelow)
{
    QPainterPath path;
    // A flared side starts beyond the edge and a rounded one inside it: with t = 6 and r = 6 the
    // path begins at y 0 or at y 12, and both curve into (6, 6).
    path.moveTo(0, intoAbove ? t - r : t + r);
    addTangentArc(path, QPointF(0, t), QPointF(r, t), r);
    path.lineTo(w - r, t);
    addTangentArc(path, QPointF(w, t), QPointF(w, intoAbove ? t - r : t + r), r);
    path.lineTo(w, intoBelow ? b + r : b - r);
    addTangentArc(path, QPointF(w, b), QPointF(w - r, b), r);
    path.lineTo(r, b);
    addTangentArc(path, QPointF(0, b), QPointF(0, intoBelow ? b + r : b - r), r);
    path.closeSubpath();
    return path;
}

void OutlineLayer::configure(const QRectF& frame, double height, const RGB& color, double alpha,
    const std::optional<RGB>& overhang, std::optional<double> split, bool filled, bool solid, bool lit, bool dark,
    double tint, int corners)
{
    const double w = frame.width();
    const double hgt = frame.height();
    setFrame(QRectF(frame.left(), 0, w, height));
    const Geometry& g = shape(w, frame.top(), frame.bottom(), height);

    const double r = std::min({ blockRadius, w / 2, hgt / 2 });
    // A flare needs room outside the block, so the fill layer grows by r on that side. A block at
    // 100, 50 high, flared above with r = 6, gets a layer at 94, 56 high, and the mask's edges at
    // 6 and 56 put the block back in place.
    const double up = filled && !(corners & TopLeft) ? r : 0;
    const double down = filled && !(corners & BottomLeft) ? r : 0;
    m_fill->setFrame(QRectF(0, frame.top() - up, w, hgt + up + down));
    if (filled) {
        m_fill->setCornerRadius(0);
        m_fill->setMasksToBounds(false);
        m_fill->setMask(cutPath(w, up, up + hgt, r, up > 0, down > 0));
    } else {
        // The same layer serves both looks, so a mask left from a filled state has to go before
        // the rounded corners apply.
        if (!m_fill->mask().isEmpty())
            m_fill->setMask(QPainterPath());
        m_fill->setCornerRadius(g.corner);
        m_fill->setMaskedCorners(AllCorners);
        m_fill->setMasksToBounds(true);
    }

    RGB base = solid ? color : color.mixed(dark ? 0.65 : 0.72, Theme::surface(dark));
    // Filled in the dark scheme, a span is deep enough that the white title
    // and times of the block drawn under it read over it (a light colour's
    // would not).
    if (filled && dark)
        base = base.readableOn(RGB::white(), RGB::readableRatio);
    if (filled)
        m_fill->setFillColor(toColor(lit ? BoxLayer::hoverTone(base, dark) : base));
    else
        m_fill->setFillColor(toColor(base, tint));
    m_fill->setBorderWidth(0);

    if (!m_strip->superlayer())
        m_fill->addSublayer(m_strip);
    m_strip->setFrame(QRectF(0, 0, stripWidth, m_fill->frame().height()));
    m_strip->setFillColor(toColor(lit ? BoxLayer::hoverTone(color, dark, 0.6) : color, filled ? 1 : 0));

    const bool dashed = !filled && alpha > 0;
    m_mainClip->setHidden(!dashed);
    m_main->configure(g, toColor(color, alpha), 0);
    // For width 100 and split 70, the main clip covers 0 to 70 and the overhang clip 70 to 100.
    // The second stroke sits at -70 in its clip, so its dashes continue those of the first. A
    // negative split counts as 0 and gives the overhang colour the full width.
    if (dashed && overhang && split && w > *split) {
        const double s = std::max(0.0, *split);
        m_overhangClip->setHidden(false);
        m_overhangStroke->configure(g, toColor(*overhang, alpha), -s);
        m_mainClip->setFrame(QRectF(0, 0, s, height));
        m_overhangClip->setFrame(QRectF(s, 0, w - s, height));
    } else {
        m_overhangClip->setHidden(true);
        // An earlier overhang may have narrowed this clip, so its full width is restored.
        m_mainClip->setFrame(QRectF(0, 0, w, height));
    }
}
