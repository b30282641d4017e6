#pragma once

#include "canvas/Layer.h"
#include "ui/style/PaintCheck.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <vector>

/// A widget showing a layer tree. The root layer follows the widget's size; a
/// change in the tree repaints only the areas it marked (old and new bounds).
class LayerView : public QWidget, public LayerHost, public PaintCheck::Parts {
    Q_OBJECT

public:
    explicit LayerView(QWidget* parent = nullptr);
    ~LayerView() override;

    const std::shared_ptr<Layer>& rootLayer() const { return m_root; }

    /// A layer of the tree that blurs what lies behind it: a change anywhere
    /// under it repaints all of it. Held weakly.
    void addBackdrop(const std::shared_ptr<Layer>& backdrop);

    // Tests.
    /// What changes have marked since the last paint.
    const QRegion& pendingRegion();

    void layerTreeChanged(const QRectF& rootRect) override;
    /// True from the first change after the view was resized or while it is
    /// hidden until its next paint, which draws all of it: the whole view is
    /// marked once, and the changes in between report no areas of their own.
    bool repaintsWhole() override;

    /// The tree painted from nothing (no kept picture, tile, typeset text or
    /// painted bounds read or written) at the view's size and pixel ratio,
    /// every layer drawn `way`.
    QImage freshPicture(PaintCheck::Way way) const;
    /// The deepest named layers whose painted bounds meet `region` (the view's coordinates).
    QString partsIn(const QRegion& region) const override;

protected:
    /// Under the paint check laying out from nothing: the tree laid out anew
    /// from what the view shows, at the view's size, while the view is at
    /// rest (null otherwise, or for a view whose tree is its state).
    virtual std::shared_ptr<const Layer> treeLaidFromNothing() const { return nullptr; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Under the paint check: what the backing holds that is not stale,
    /// against the tree painted from nothing.
    void checkBacking();
    /// Whether a backdrop that blurs what lies below it is shown.
    bool backdropShown() const;
    /// Merges the areas gathered since into what is to be painted, and asks
    /// for their paint but for what `painting` (a paint under way) covers.
    void mergeGathered(const QRegion& painting);
    /// Asks for the paint of an area just gathered.
    void askForPaint(const QRect& rect);

    std::shared_ptr<Layer> m_root;
    std::vector<std::weak_ptr<Layer>> m_backdrops;
    QImage m_backing; // the last picture: backdrops read what lies below them, unchanged parts are copied
    QRegion m_stale; // what changed since the backing was drawn
    QSize m_backingSize; // the view's size when the backing was last drawn
    bool m_resizedSincePaint = false; // resized since the last paint (perhaps back to m_backingSize)
    QRegion m_pending;
    bool m_wholeMarked = false; // all of the view is marked for the next paint
    std::vector<QRect> m_gathered; // areas reported since the last merge
    bool m_mergePosted = false;
    QRect m_askedSpan; // what the areas gathered past the first few span, asked for as one
};
