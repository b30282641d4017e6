#pragma once

#include "base/RGB.h"
#include "canvas/BoxLayer.h"
#include "canvas/Layer.h"

#include <QPainterPath>
#include <QSizeF>

#include <memory>
#include <optional>
#include <vector>

class StaggerLayer;
class StaggerShapeLayer;

/// One outline of a structure's time in a day column: a marquee of short dashes
/// (its right part optionally in an overhang colour) with a faint tint, or a
/// filled block with a strip along its left edge whose corners bend outward
/// where it continues a neighbouring block. The layer is as tall as the whole
/// column, so side dashes lie on the column's grid and do not crawl when the
/// outline's top moves; moving an outline vertically rebuilds no path.
class OutlineLayer : public Layer {
public:
    static constexpr double stroke = 3;
    static constexpr double dash = 6;
    static constexpr double gap = 8;
    static constexpr double stripWidth = BoxLayer::eventBar;
    /// The corner radius of a filled block (that of event boxes).
    static constexpr double blockRadius = 6;

    /// The paths of a dashed frame for one width, corner size and column height.
    struct Geometry {
        QSizeF size; ///< outline width, column height
        double top = 0;
        double bottom = 0;
        double corner = 0;
        QPainterPath topPath; ///< in a layer `corner` high
        QPainterPath bottomPath; ///< in a layer `corner` high
        QPainterPath sidePath; ///< in column coordinates
    };

    /// One dashed frame in three shape layers, so moving its top or bottom only moves layers.
    class Stroke : public Layer {
    public:
        static std::shared_ptr<Stroke> make() { return std::shared_ptr<Stroke>(new Stroke); }
        /// Places the frame for a geometry in a colour, moved right by `x`.
        void configure(const Geometry& geometry, const QColor& colour, double x = 0);
        std::optional<Animation> action(LayerKey key) const override;

        StaggerShapeLayer& top() const { return *m_top; }
        StaggerShapeLayer& bottom() const { return *m_bottom; }
        StaggerShapeLayer& sides() const { return *m_sides; }
        StaggerLayer& sideClip() const { return *m_sideClip; }

    protected:
        Stroke();

    private:
        std::shared_ptr<StaggerShapeLayer> m_top;
        std::shared_ptr<StaggerShapeLayer> m_bottom;
        std::shared_ptr<StaggerShapeLayer> m_sides;
        std::shared_ptr<StaggerLayer> m_sideClip;
    };

    static std::shared_ptr<OutlineLayer> make() { return std::shared_ptr<OutlineLayer>(new OutlineLayer); }

    /// `frame`: the outline in the container (x) and in the day column (y); `height`:
    /// the column's height. `corners`: the corners that curve inward; a filled outline
    /// bends outward on the sides whose left corner is missing.
    void configure(const QRectF& frame, double height, const RGB& color, double alpha,
        const std::optional<RGB>& overhang, std::optional<double> split, bool filled, bool solid = false,
        bool lit = false, bool dark = false, double tint = 0, int corners = AllCorners);

    /// The geometry for that width and edges in a column of that height, reusing cached paths.
    const Geometry& shape(double width, double top, double bottom, double height);
    /// Appends the dashes of one straight edge: as many 6-point dashes, each centred
    /// in an equal cell, as (length + 4) / 14 rounded down.
    static void side(QPainterPath& path, QPointF from, QPointF to);
    /// The closed outline of a filled block; `intoAbove`/`intoBelow` flare that side's corners outward.
    static QPainterPath cutPath(double width, double top, double bottom, double radius, bool intoAbove, bool intoBelow);
    /// Adds a line toward `p1` and an arc of `radius` tangent to the lines from the
    /// current point to `p1` and from `p1` to `p2`.
    static void addTangentArc(QPainterPath& path, QPointF p1, QPointF p2, double radius);

    StaggerLayer& fill() const { return *m_fill; }
    StaggerLayer& strip() const { return *m_strip; }
    Stroke& main() const { return *m_main; }
    Stroke& overhangStroke() const { return *m_overhangStroke; }
    StaggerLayer& mainClip() const { return *m_mainClip; }
    StaggerLayer& overhangClip() const { return *m_overhangClip; }
    const std::optional<Geometry>& geometry() const { return m_geometry; }

    std::optional<Animation> action(LayerKey key) const override;

protected:
    OutlineLayer();

private:
    std::shared_ptr<StaggerLayer> m_fill;
    std::shared_ptr<StaggerLayer> m_strip;
    std::shared_ptr<Stroke> m_main;
    std::shared_ptr<Stroke> m_overhangStroke;
    std::shared_ptr<StaggerLayer> m_mainClip;
    std::shared_ptr<StaggerLayer> m_overhangClip;
    std::vector<double> m_geometryKey;
    std::optional<Geometry> m_geometry;
};
