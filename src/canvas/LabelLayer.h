#pragma once

#include "canvas/Layer.h"
#include "ui/icons/Icon.h"

#include <memory>
#include <optional>

class ShapeLayer;
class TextLayer;
struct GridItem;

/// The name and time of a structure block. Over a block (the item's labelAbove)
/// it is text in the item's ink inside the block's top; otherwise it is a chip: the title
/// (and time when there is room) on the block's fill, with the structure's icon.
class LabelLayer : public Layer {
public:
    /// The side of the square the structure's icon is drawn in.
    static constexpr double emblemSize = 12;

    static std::shared_ptr<LabelLayer> make() { return std::shared_ptr<LabelLayer>(new LabelLayer); }

    /// Draws the label of `item` for a block at `box` (in the labels' container).
    void configure(const GridItem& item, const QRectF& box, double scale, bool hovered = false, bool dark = false);

    TextLayer& text() const { return *m_text; }
    ShapeLayer& emblem() const { return *m_emblem; }
    const std::optional<Icon>& emblemIcon() const { return m_emblemIcon; }

protected:
    LabelLayer();

private:
    void configureOver(const GridItem& item, const QRectF& box, double scale);
    void configureChip(const GridItem& item, const QRectF& box, double scale, bool hovered, bool dark);

    std::shared_ptr<TextLayer> m_text;
    std::shared_ptr<ShapeLayer> m_emblem;
    std::optional<Icon> m_emblemIcon;
};
