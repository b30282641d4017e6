#pragma once

#include <limits>

#include "base/RGB.h"
#include "canvas/Layer.h"
#include "canvas/RichText.h"
#include "canvas/TextLayer.h"
#include "model/core/ViewOptions.h"

#include <QBrush>
#include <QRectF>

#include <memory>
#include <optional>

class ShapeLayer;
struct AllDayItem;
struct GridItem;

/// The box of one timed item, all-day item or drag ghost: its own fill, border,
/// corner radius and shadow form the box; a fixed set of parts made once shows
/// the bar, texts, vote marks, choice mark, card look and dashed outline.
///
/// Boxes are pooled and reused for items of every kind, so every configuration
/// sets every property it is responsible for: a box looks the same whatever it
/// showed before.
class BoxLayer : public Layer {
public:
    /// Width of an event's colour bar (and of outline strips).
    static constexpr double eventBar = 4;
    /// Left inset of box text when no other indent is given.
    static constexpr double textLeft = 7;
    static constexpr double textRight = 6;
    static constexpr double textTop = 3;
    static constexpr double timeGap = 2;
    /// The side of the stripe pattern's square tile: stripes repeat every 12 points across.
    static const double stripeTile;
    static RGB voteYes();
    static RGB voteMaybe();

    /// The card look of the last configuration.
    struct CardLook {
        RGB edge;
        double reach = 0;
        friend bool operator==(const CardLook&, const CardLook&) = default;
    };

    /// Everything a box sets on one of its text layers.
    struct TextPart {
        bool shown = false;
        TextValue string;
        QRectF frame;
        bool wrapped = false;
        bool clips = false;
        std::optional<double> lineHeight;
        TextLayer::Alignment alignment = TextLayer::Alignment::Natural;
        double contentsScale = 1;
        friend bool operator==(const TextPart&, const TextPart&) = default;
    };

    /// The texts of an event box as laid out for its size.
    struct EventText {
        TextPart title;
        TextPart titleTail;
        TextPart time;
        TextPart votes;
        friend bool operator==(const EventText&, const EventText&) = default;
    };

    static std::shared_ptr<BoxLayer> make() { return std::shared_ptr<BoxLayer>(new BoxLayer); }
    /// Lets go of the texts' pictures of a box taken out of the tree (which
    /// dropped its kept pictures) to be kept for reuse: they are drawn again
    /// when it is shown.
    void setAside();

    /// How a timed box is drawn, beside its item and frame: the texts'
    /// contents scale, the scheme, whether its texts show (not for an item
    /// whose label is laid above it), whether a drag lifts it, the text
    /// indent of an event box (unset: textLeft), whether the pointer is over
    /// it, how far down a strip edit's texts may reach before another item's
    /// box lies under them (a line that would reach further is not shown),
    /// and, for a card the next card is tucked over, the colour of the ground
    /// under the cards, which the seam between the two shows.
    struct Look {
        double scale = 1;
        bool dark = false;
        bool showText = true;
        bool lifted = false;
        std::optional<double> textIndent;
        bool hovered = false;
        std::optional<double> textRoom;
        std::optional<RGB> seam;
    };

    /// Draws a timed item completely at `frame`, step by step: the box, its
    /// fill, border, outline and shadow, the side bar, the card, the inner
    /// fill, the choice mark, a dashed card's ring, then the texts.
    void configure(const GridItem& item, const QRectF& frame, const Look& look);
    /// Draws an all-day item.
    /// An all-day bar; its title starts at `shownLeft` (the x of the first day
    /// in view, in the frame's coordinates) when the bar begins before it, so a
    /// continuing event keeps its title on the days in view, and ends by
    /// `shownRight` (the x where the days in view end) when the bar runs on
    /// past it, so a title too long fades out where it can be seen instead of
    /// being cut at the view's edge.
    void configureAllDay(const AllDayItem& item, const QRectF& frame, double scale,
        double shownLeft = -std::numeric_limits<double>::infinity(),
        double shownRight = std::numeric_limits<double>::infinity());
    /// Moves a configured box, fitting its bar, outline, inner fill, choice mark,
    /// shadow and card parts to the new size; texts and colours stay.
    void follow(const QRectF& frame);

    /// A colour lightened toward white for a hovered box: light keeps `by` of the
    /// colour; dark lightens only 40 % as much.
    static RGB hoverTone(const RGB& colour, bool dark, double by = 0.5);

    /// The stripe pattern for an appearance; made once and kept while the appearance stays.
    const QBrush& stripePattern(bool dark);

    /// Lays out title, title tail, time and vote marks of an event-like box of `size`
    /// for the event text size; `scale` is the texts' contents scale.
    static EventText layoutEventText(
        const GridItem& item, QSizeF size, double indent, EventTextSize textSize, double scale = 1);
    /// How many lines of `height` the text needs wrapped at `width`; at least 1.
    static int lines(const RichText& text, double width, double height);
    /// The line count for a measured height: heights up to 0.01 of a line over a whole count round down.
    static int lineCount(double measuredHeight, double lineHeight);
    /// Where line `line` (from 0) starts (UTF-16 units) when wrapped at `width`; the length when there is none.
    static qsizetype lineStart(const RichText& text, double width, double height, int line);
    /// The text of the vote marks: "✓" per yes and "〜" per maybe (or stand-ins
    /// the fonts can show), on the box's `fill`: each in its colour, deepened
    /// only where it would not read there (3:1), as a label would.
    static RichText voteMarks(int yes, int maybe, const QFont& font, const RGB& fill);

    /// The number of the layout pass that last placed this box: its canvas's
    /// own mark of which pooled boxes a pass left out.
    quint64 layoutPass() const { return m_layoutPass; }
    void setLayoutPass(quint64 pass) { m_layoutPass = pass; }

    const std::optional<CardLook>& cardLook() const { return m_cardLook; }
    /// The pattern filling the box, when it is striped.
    const QBrush* backgroundPattern() const { return m_pattern ? &*m_pattern : nullptr; }

    // The parts.
    Layer& bar() const { return *m_bar; }
    TextLayer& title() const { return *m_title; }
    TextLayer& titleTail() const { return *m_titleTail; }
    TextLayer& time() const { return *m_time; }
    TextLayer& votes() const { return *m_votes; }
    ShapeLayer& radio() const { return *m_radio; }
    Layer& innerFill() const { return *m_innerFill; }
    ShapeLayer& cardEdge() const { return *m_cardEdge; }
    Layer& cardShade() const { return *m_cardShade; }
    Layer& cardSeam() const { return *m_cardSeam; }
    ShapeLayer& dash() const { return *m_dash; }

    void draw(QPainter& painter) const override;

protected:
    BoxLayer();

private:
    /// The box's own background: a colour or the stripe pattern.
    struct Fill {
        std::optional<QColor> colour;
        const QBrush* pattern = nullptr;
    };
    struct InnerFill {
        bool shown = false;
        QRectF frame;
        double radius = 0;
        QColor colour;
    };
    struct SideBar {
        bool shown = false;
        QRectF frame;
        double radius = 0;
        int corners = AllCorners;
        QColor colour;
    };
    // The steps of configure, in their order.
    void placeBox(const GridItem& item, const QRectF& frame, bool lifted);
    Fill boxFill(const GridItem& item, bool dark, bool hoverLook);
    void configureBorder(const GridItem& item);
    void configureOutline(const GridItem& item, const QRectF& bounds);
    void configureShadow(const GridItem& item, const QRectF& bounds, const Look& look);
    /// The side bar by the item's kind; a strip edit clears the box's fill instead.
    SideBar sideBar(const GridItem& item, double height, bool dark, bool hoverLook, Fill& fill);
    void configureCard(const GridItem& item, QSizeF size, bool dark, const std::optional<RGB>& seam);
    void configureRadio(const GridItem& item, double width, bool dark);
    /// A dashed card's outline runs on a clear ring: the box's fill moves to the inner fill.
    static void dashedCard(const GridItem& item, const QRectF& bounds, Fill& fill, InnerFill& inner, SideBar& bar);
    void showInnerFill(const InnerFill& inner);
    void showSideBar(const SideBar& bar);
    void configureTexts(const GridItem& item, const QRectF& frame, const Look& look, bool hoverLook);
    static void stripEditText(EventText& text, const GridItem& item, QSizeF size, std::optional<double> textRoom);
    /// The texts of blocks, cards and marks.
    static void otherBoxText(EventText& text, const GridItem& item, QSizeF size, bool dark, bool hoverLook);

    void setBackground(const std::optional<QColor>& colour, const QBrush* pattern = nullptr);
    static void apply(TextLayer& layer, const TextPart& part);

    std::shared_ptr<Layer> m_bar;
    std::shared_ptr<TextLayer> m_title;
    std::shared_ptr<TextLayer> m_titleTail;
    std::shared_ptr<TextLayer> m_time;
    std::shared_ptr<TextLayer> m_votes;
    std::shared_ptr<ShapeLayer> m_radio;
    std::shared_ptr<Layer> m_innerFill;
    std::shared_ptr<ShapeLayer> m_cardEdge;
    std::shared_ptr<Layer> m_cardShade;
    std::shared_ptr<Layer> m_cardSeam;
    std::optional<CardLook> m_cardLook;
    std::shared_ptr<ShapeLayer> m_dash;
    std::optional<QBrush> m_stripes;
    std::optional<bool> m_stripesDark;
    std::optional<QBrush> m_pattern; // the background drawn now
    quint64 m_layoutPass = 0;
};
