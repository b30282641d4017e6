#pragma once

#include "canvas/LayerDump.h"
#include "canvas/Transaction.h"
#include "ui/style/Animation.h"
#include "ui/style/FrameClock.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QPainter;
class Layer;

/// Who shows a layer tree: told of every area (root coordinates) that must be painted again.
class LayerHost {
public:
    virtual ~LayerHost() = default;
    virtual void layerTreeChanged(const QRectF& rootRect) = 0;
    /// Whether all of the tree is to be painted again anyway (a view resized
    /// or hidden since its last paint): a change then need not work out and
    /// report the areas it touched.
    virtual bool repaintsWhole() { return false; }
};

/// The properties that animate.
enum class LayerKey { Frame, Opacity, FillColor, CornerRadius, BorderWidth, BorderColor, ShadowOpacity };
inline constexpr std::size_t layerKeyCount = 7;

using LayerValue = std::variant<double, QRectF, QColor>;

/// Diagonal stripes painted over a layer's fill, inside its outline.
struct LayerPattern {
    QColor stripe;
    double period = 8; ///< from one stripe to the next, across them, in points
    double width = 3; ///< of each stripe, in points

    friend bool operator==(const LayerPattern&, const LayerPattern&) = default;
};

/// An explicit animation of one key: from `from` to `to` (the model value when
/// unset); when it ends the layer shows its model value again.
struct LayerAnimation {
    LayerValue from;
    std::optional<LayerValue> to;
    Animation curve = Animation::easeInOut(Transaction::defaultDuration);
};

/// One rectangle of the canvas picture: a frame in its superlayer's coordinates,
/// a fill, rounded corners, a border, a shadow, an optional shape mask, contents
/// drawn by draw(), and sublayers painted in z order (ties: the order they were
/// added). Changes to the animatable keys animate inside a Transaction.
///
/// Layers are held by std::shared_ptr: a tree owns its sublayers, while the
/// superlayer link, the frame clock and the host only observe (weak_ptr), which
/// an intrusive QExplicitlySharedDataPointer cannot express. Main thread only.
class Layer : public std::enable_shared_from_this<Layer> {
public:
    enum Corner { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8, AllCorners = 15 };

    static std::shared_ptr<Layer> make() { return std::shared_ptr<Layer>(new Layer); }
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Model values (what was last set).
    QRectF frame() const { return std::get<QRectF>(value(LayerKey::Frame)); }
    void setFrame(const QRectF& frame) { set(LayerKey::Frame, frame); }
    double opacity() const { return std::get<double>(value(LayerKey::Opacity)); }
    void setOpacity(double opacity) { set(LayerKey::Opacity, opacity); }
    /// Whether the layer's opacity dims the texts under it on purpose (the
    /// events receding behind an edit or an overlay): a contrast check holds
    /// them to 2:1 while it is below 1. Costs no redraw.
    bool fadesInk() const { return m_fadesInk; }
    void setFadesInk(bool fades) { m_fadesInk = fades; }
    /// The least opacity the superlayers fade the layer to (0: as far as
    /// they fade): a text whose ink keeps its ratio while the events recede,
    /// its box's fill fading further. Its own opacity still applies. Set
    /// with what the layer draws, so it asks for no redraw of its own.
    double fadeFloor() const { return m_fadeFloor; }
    void setFadeFloor(double floor) { m_fadeFloor = floor; }
    QColor fillColor() const { return std::get<QColor>(value(LayerKey::FillColor)); }
    void setFillColor(const QColor& colour) { set(LayerKey::FillColor, colour); }
    double cornerRadius() const { return std::get<double>(value(LayerKey::CornerRadius)); }
    void setCornerRadius(double radius) { set(LayerKey::CornerRadius, radius); }
    double borderWidth() const { return std::get<double>(value(LayerKey::BorderWidth)); }
    void setBorderWidth(double width) { set(LayerKey::BorderWidth, width); }
    QColor borderColor() const { return std::get<QColor>(value(LayerKey::BorderColor)); }
    void setBorderColor(const QColor& colour) { set(LayerKey::BorderColor, colour); }
    double shadowOpacity() const { return std::get<double>(value(LayerKey::ShadowOpacity)); }
    void setShadowOpacity(double opacity) { set(LayerKey::ShadowOpacity, opacity); }

    /// Stripes over the fill; nullopt: none.
    const std::optional<LayerPattern>& fillPattern() const { return m_pattern; }
    void setFillPattern(const std::optional<LayerPattern>& pattern);

    int maskedCorners() const { return m_maskedCorners; }
    void setMaskedCorners(int corners);
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& colour);
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius);
    QPointF shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(QPointF offset);
    /// The shadow's outline in the layer's coordinates; unset: the rounded frame.
    const std::optional<QPainterPath>& shadowPath() const { return m_shadowPath; }
    void setShadowPath(std::optional<QPainterPath> path);
    /// Clips the layer and its sublayers to this path (even-odd), in the layer's coordinates; empty: none.
    const QPainterPath& mask() const { return m_mask; }
    void setMask(const QPainterPath& mask);
    double zPosition() const { return m_z; }
    void setZPosition(double z);
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // The tree.
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void removeFromSuperlayer();
    /// Takes the sublayers in `gone` out at once, as `removeFromSuperlayer`
    /// does for each (many boxes leaving one container in a single pass).
    void removeSublayers(const QSet<const Layer*>& gone);
    void removeAllSublayers();
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return m_sublayers; }
    /// The sublayers in painting order: by z, then by the order they were added.
    std::vector<std::shared_ptr<Layer>> sublayersInPaintOrder() const;
    /// The sublayers that are not hidden, in painting order. Kept until a
    /// sublayer is added, removed, hidden, shown or given another z: a paint
    /// reads only these, not every sublayer it would skip.
    const std::vector<const Layer*>& shownSublayers() const;
    Layer* superlayer() const { return m_superlayer; }
    /// The first layer of that name in this subtree (this one included), else null.
    std::shared_ptr<Layer> find(const QString& name);

    /// Attaches a tree's root to what shows it (null detaches).
    void setHost(LayerHost* host) { m_host = host; }

    // Animations.
    /// The values on screen now, animations included.
    struct Presentation {
        QRectF frame;
        double opacity = 1;
        QColor fillColor;
        double cornerRadius = 0;
        double borderWidth = 0;
        QColor borderColor;
        double shadowOpacity = 0;
    };
    Presentation presentation() const;
    LayerValue presentationValue(LayerKey key) const;

    /// No implicit animation for `key` (a layout key that must jump).
    void setAction(LayerKey key, std::nullptr_t);
    /// This curve for `key` whenever a transaction animates it.
    void setAction(LayerKey key, const Animation& curve);
    void clearAction(LayerKey key);
    /// The curve a change of `key` animates with now; nullopt to apply at once.
    /// Under reduced motion a plain layer animates nothing.
    virtual std::optional<Animation> action(LayerKey key) const;

    void addAnimation(LayerKey key, const LayerAnimation& animation);
    void removeAnimation(LayerKey key);
    void removeAllAnimations();
    bool hasAnimation(LayerKey key) const { return m_running.contains(key); }
    std::vector<LayerKey> animationKeys() const;

    // Drawing.
    /// Draws the contents in the layer's coordinates, over the fill and under the sublayers.
    virtual void draw(QPainter& painter) const;
    /// Asks for the contents to be drawn again.
    virtual void setNeedsDisplay();
    /// Keeps what draw() paints in an image, drawn again only after setNeedsDisplay() or a resize.
    bool cachesContents() const { return m_cachesContents; }
    void setCachesContents(bool caches);
    /// The cached contents at that pixel ratio and where they go (layer coordinates).
    std::pair<QImage, QPointF> contentsImage(double devicePixelRatio) const;
    /// The layer's outline (frame size, rounded masked corners), in its coordinates.
    QPainterPath outline() const;
    /// The outline of a rectangle of `size` at the origin, `radius` (limited to
    /// half the shorter side) rounding `corners`.
    static QPainterPath outlineOf(QSizeF size, double radius, int corners);
    /// What draw() paints beyond the frame, in the layer's coordinates.
    virtual QRectF contentsBounds() const;
    /// What this subtree paints, in the layer's own coordinates (shadows included).
    QRectF paintedBounds() const;
    /// Where this layer's origin lies in the root's coordinates (presentation values).
    QPointF originInRoot() const;
    /// The cached blurred shadow image and where it goes (layer coordinates).
    std::pair<QImage, QPointF> shadowImage() const;

    /// What the renderer keeps of this subtree between paints: a picture of it
    /// (everything but the layer's own shadow) and when it last changed.
    struct SubtreePicture {
        QImage image; ///< null: none kept
        QPointF fraction; ///< the painted bounds' position within a device pixel the picture was drawn for
        QPoint offset; ///< the picture's top left device pixel from that of the painted bounds
        QPointF seenFraction; ///< that position at the last paint
        double ratio = 0;
        bool stale = true; ///< something in the subtree changed since the last paint
        std::optional<double> changedAt; ///< frame clock time of the last paint that found the subtree changed
        std::optional<bool> suitable; ///< whether every layer in it may be kept as a picture; unset: not known
    };
    SubtreePicture& subtreePicture() const
    {
        if (!m_ownPicture)
            notePicture();
        return m_picture;
    }
    /// Lets go of the kept pictures of this subtree.
    void dropSubtreePictures() const;
    /// Tells the renderer that this subtree changes frame after frame from
    /// now (a box followed through a live resize): it is painted directly,
    /// making no picture of a size shown once, until it rests.
    void noteRestless() const;

    // Tests.
    LayerDump dump() const;
    /// A text shown by this layer, for dumps.
    virtual QString dumpText() const { return {}; }

protected:
    Layer();

    /// Tells the tree that what this layer paints changed outside the setters
    /// (a picture drawn late, of a new size): painted bounds and kept pictures are
    /// worked out again.
    void contentsChanged() const;

    /// The curve the layer's actions table and the open transactions give `key`,
    /// whatever the reduced-motion setting says.
    std::optional<Animation> baseAction(LayerKey key) const;

    /// Reports a change of what this subtree paints: its bounds before and after.
    template <typename Change> void changing(Change&& change)
    {
        if (!reportsAreas()) {
            change();
            markChanged();
            return;
        }
        const QRectF before = boundsInRoot();
        change();
        invalidate(before);
        invalidate(boundsInRoot());
    }

private:
    bool m_fadesInk = false;
    double m_fadeFloor = 0;
    struct Running {
        LayerValue from;
        LayerValue to;
        std::optional<LayerValue> explicitTo; // explicit animations end on a fixed value
        bool isExplicit = false;
        LayerValue current;
        Animation curve = Animation::linear(0);
        double start = 0;
        std::shared_ptr<Transaction::Group> group;
    };

    const LayerValue& value(LayerKey key) const { return m_model[static_cast<std::size_t>(key)]; }
    /// The frame on screen now (presentation() without the other keys).
    QRectF presentationFrame() const;
    void set(LayerKey key, const LayerValue& value);
    void start(LayerKey key, Running running);
    void frameTick(double now);
    void updateSubscription();
    QRectF boundsInRoot() const;
    void invalidate(const QRectF& rootRect) const;
    /// Whether a change must report the areas it touches: the tree is shown by
    /// a host that does not paint all of it again anyway.
    bool reportsAreas() const;
    /// Marks the subtree changed and reports its area in the root, when wanted.
    void invalidateBounds() const;
    void markChanged() const;
    /// Notes that a picture may be kept of this layer (a renderer asked for it).
    void notePicture() const;
    /// Notes in the superlayers that this subtree may keep pictures.
    void notePicturesInSuperlayers() const;
    QPainterPath makeOutline() const;
    LayerHost* host() const;

    std::array<LayerValue, layerKeyCount> m_model;
    std::map<LayerKey, Running> m_running;
    std::map<LayerKey, std::optional<Animation>> m_actions; // nullopt: a null action
    FrameClock::Id m_subscription = 0;

    std::optional<LayerPattern> m_pattern;
    int m_maskedCorners = AllCorners;
    bool m_masksToBounds = false;
    bool m_hidden = false;
    // Read for every sublayer of every painted layer: beside the hidden flag,
    // so a paint touches one cache line of a sublayer it skips.
    double m_z = 0;
    QColor m_shadowColor = Qt::black;
    double m_shadowRadius = 3;
    QPointF m_shadowOffset { 0, 3 };
    std::optional<QPainterPath> m_shadowPath;
    QPainterPath m_mask;
    QString m_name;

    std::vector<std::shared_ptr<Layer>> m_sublayers;
    Layer* m_superlayer = nullptr;
    LayerHost* m_host = nullptr;

    struct ShadowCache {
        QImage image;
        QPointF origin;
        QString key;
    };
    mutable ShadowCache m_shadowCache;
    bool m_cachesContents = false;
    mutable QImage m_contentsCache; // null: to be drawn
    mutable QPointF m_contentsOrigin;
    mutable SubtreePicture m_picture;
    // Whether a picture may be kept of this layer (m_ownPicture) or in the
    // subtree of a sublayer (m_picturesBelow): noted on the way up when a
    // renderer asks for a layer's picture, cleared when they are let go. A
    // subtree that kept none is let go of without a visit to each of its
    // layers (a week's boxes leaving are many, and cold in the cache). Either
    // flag set on a layer implies m_picturesBelow on its superlayer.
    mutable bool m_ownPicture = false;
    mutable bool m_picturesBelow = false;
    mutable QRectF m_paintedBounds; // valid while m_boundsKnown
    mutable bool m_boundsKnown = false;
    mutable QPainterPath m_outline; // valid while m_outlineKnown
    mutable bool m_outlineKnown = false;
    mutable std::vector<const Layer*> m_shown; // valid while m_shownKnown
    mutable bool m_shownKnown = false;
    mutable std::vector<const Layer*> m_freshShown; // a paint from nothing's own
};
