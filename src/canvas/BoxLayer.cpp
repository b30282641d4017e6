/*
 * Dresses a box and its fixed set of child layers as one grid item, either a timed one through
 * configure() or an all-day one through configureAllDay(). For a timed item the fill, side bar and
 * inner fill are first worked out as plain values, which later steps may still change, and are
 * written to the layers near the end. Parts the item does not use are hidden or reset, since the
 * same box may have shown another item before. follow() then adapts the shapes to a new frame
 * without the item, reading what it needs from the layers and from m_cardLook.
 */
#include "canvas/BoxLayer.h"

#include "base/TimeText.h"
#include "canvas/ShapeLayer.h"
#include "canvas/SlotCard.h"
#include "canvas/TextSetter.h"
#include "grid/GridItem.h"
#include "grid/GridLooks.h"
#include "grid/GridSnapshot.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

// The side of the square stripe tile. Its diagonal stripes repeat every side / √2 = 12 points
// measured across them, so stripe and ground are 6 points wide each.
const double BoxLayer::stripeTile = 12 * std::sqrt(2.0);

namespace {

// Puts a lifted box above those whose own z is below 1000.
constexpr double liftedZ = 1000;

QPainterPath roundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

BoxLayer::TextPart hiddenText(double scale)
{
    BoxLayer::TextPart part;
    part.contentsScale = scale;
    return part;
}

} // namespace

RGB BoxLayer::voteYes()
{
    return RGB { 38.0 / 255, 1, 0 };
}

RGB BoxLayer::voteMaybe()
{
    return RGB { 254.0 / 255, 188.0 / 255, 46.0 / 255 };
}

BoxLayer::BoxLayer()
    : m_bar(Layer::make())
    , m_title(TextLayer::make())
    , m_titleTail(TextLayer::make())
    , m_time(TextLayer::make())
    , m_votes(TextLayer::make())
    , m_radio(ShapeLayer::make())
    , m_innerFill(Layer::make())
    , m_cardEdge(ShapeLayer::make())
    , m_cardShade(Layer::make())
    , m_cardSeam(Layer::make())
    , m_dash(ShapeLayer::make())
{
    // The order here is the stacking order: shade and inner fill lie beneath the bar and texts,
    // and the dashed outline comes last. The array's size must match its entries, as a missing one
    // would leave a null layer for the loop below.
    const std::array<std::pair<Layer*, QString>, 10> parts { {
        { m_cardShade.get(), u"cardShade"_s },
        { m_innerFill.get(), u"innerFill"_s },
        { m_bar.get(), u"bar"_s },
        { m_cardEdge.get(), u"cardEdge"_s },
        { m_title.get(), u"title"_s },
        { m_titleTail.get(), u"titleTail"_s },
        { m_time.get(), u"time"_s },
        { m_votes.get(), u"votes"_s },
        { m_radio.get(), u"radio"_s },
        { m_dash.get(), u"dash"_s },
    } };
    for (const auto& [part, name] : parts) {
        part->setName(name);
        addSublayer(part->shared_from_this());
    }
    SlotCard::prepare(*m_cardEdge, *m_cardShade);
    // The seam lies outside the box, below its end; it hangs from the outline
    // every styled card shows, drawn after the parts inside the box.
    m_cardSeam->setName(u"cardSeam"_s);
    m_dash->addSublayer(m_cardSeam);

    m_dash->setPathFillColor(QColor());
    m_dash->setLineWidth(1.5);
    m_dash->setLineDashPattern({ 4, 3 });
    m_dash->setHidden(true);
    m_dash->setAction(LayerKey::Frame, nullptr);

    m_innerFill->setHidden(true);
    m_cardSeam->setHidden(true);
    for (Layer* still : { m_innerFill.get(), static_cast<Layer*>(m_radio.get()), m_cardSeam.get() }) {
        for (LayerKey key : { LayerKey::Opacity, LayerKey::FillColor, LayerKey::Frame, LayerKey::CornerRadius })
            still->setAction(key, nullptr);
    }
    m_title->setWrapped(true);
    setMasksToBounds(false);
    m_radio->setLineWidth(1.5);
    m_radio->setPathFillColor(QColor());
    m_radio->setHidden(true);
    setAction(LayerKey::Frame, nullptr);
}

RGB BoxLayer::hoverTone(const RGB& colour, bool dark, double by)
{
    if (!dark)
        return colour.mixed(by, RGB::white());
    return colour.mixed(1 - (1 - by) * 0.4, RGB::white());
}

// The brush is made on first use and again when the theme changes. The reference is to the kept
// member, so a later call for the other theme replaces what it shows; setBackground() takes its
// own copy.
const QBrush& BoxLayer::stripePattern(bool dark)
{
    if (m_stripes && m_stripesDark == dark)
        return *m_stripes;
    const RGB ground = *RGB::fromHex(dark ? u"#2e2e2e" : u"#f1f3f5");
    const RGB stripe = *RGB::fromHex(dark ? u"#3b3b3b" : u"#e9ecef");
    const double s = stripeTile;
    // Twice as fine as a point, so stripes stay sharp on high-density screens.
    const int pixels = int(std::lround(2 * s));
    QImage tile(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // 2 * 16.97 rounds to 34 pixels. The ratio is taken from that rounded count rather than set to
    // 2, so the tile measures exactly `s` points and the stripes meet at its edges.
    tile.setDevicePixelRatio(pixels / s);
    tile.fill(toColor(ground));
    {
        // The inner scope ends the painter before the tile goes into the brush.
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing);
        // A triangle in the top left corner and a band through the lower right half. Laid side by
        // side, the triangle of one tile continues the band of its neighbour, which makes unbroken
        // diagonal stripes.
        QPainterPath bands;
        bands.moveTo(0, 0);
        bands.lineTo(s / 2, 0);
        bands.lineTo(0, s / 2);
        bands.closeSubpath();
        bands.moveTo(s, 0);
        bands.lineTo(s, s / 2);
        bands.lineTo(s / 2, s);
        bands.lineTo(0, s);
        bands.closeSubpath();
        painter.fillPath(bands, toColor(stripe));
    }
    m_stripes = QBrush(tile);
    m_stripesDark = dark;
    return *m_stripes;
}

// Two brushes count as the same when their images share a cache key, which copies of the kept
// stripe brush do. The box is then not redrawn for its pattern each time it is configured. No
// colour becomes an invalid QColor.
void BoxLayer::setBackground(const std::optional<QColor>& colour, const QBrush* pattern)
{
    setFillColor(colour.value_or(QColor()));
    const bool same = (!pattern && !m_pattern)
        || (pattern && m_pattern && pattern->textureImage().cacheKey() == m_pattern->textureImage().cacheKey());
    if (same)
        return;
    m_pattern = pattern ? std::optional<QBrush>(*pattern) : std::nullopt;
    setNeedsDisplay();
}

void BoxLayer::draw(QPainter& painter) const
{
    // The pattern is painted here, within the box's outline, while a plain colour goes through
    // setFillColor().
    if (m_pattern)
        painter.fillPath(outline(), *m_pattern);
}

// Sets every property the part carries, hidden or not, so that nothing of the previous text is
// left in the layer.
void BoxLayer::apply(TextLayer& layer, const TextPart& part)
{
    layer.setHidden(!part.shown);
    layer.setContentsScale(part.contentsScale);
    layer.setWrapped(part.wrapped);
    layer.setClips(part.clips);
    layer.setLineHeight(part.lineHeight);
    layer.setAlignmentMode(part.alignment);
    layer.setKeepsParagraphs(false);
    layer.setString(part.string);
    layer.setFrame(part.frame);
}

void BoxLayer::configure(const GridItem& item, const QRectF& frame, const Look& look)
{
    // A selected item ignores the pointer.
    const bool hoverLook = look.hovered && !item.selected;
    const QRectF bounds(QPointF(0, 0), frame.size());
    placeBox(item, frame, look.lifted);
    // From here `fill` is only a value. sideBar() may empty it and dashedCard() may move it into
    // `inner`, so both must run before setBackground().
    Fill fill = boxFill(item, look.dark, hoverLook);
    configureBorder(item);
    configureOutline(item, bounds);
    configureShadow(item, bounds, look);
    SideBar bar = sideBar(item, frame.height(), look.dark, hoverLook, fill);
    configureCard(item, frame.size(), look.dark, look.seam);
    // The inner fill: the strip edit being changed is drawn filled although its box has none.
    InnerFill inner { false, bounds, item.radius, QColor() };
    // sideBar() has already cleared the box's own fill for such an item, so the inner fill is the
    // only one drawn.
    if (item.stripEdit && item.selected) {
        inner.shown = true;
        inner.colour = toColor(item.fill, item.fillAlpha);
    }
    configureRadio(item, frame.width(), look.dark);
    // Comes after the bar and the inner fill are settled, because it overwrites parts of both.
    dashedCard(item, bounds, fill, inner, bar);
    setBackground(fill.colour, fill.pattern);
    showInnerFill(inner);
    showSideBar(bar);
    configureTexts(item, frame, look, hoverLook);
}

void BoxLayer::placeBox(const GridItem& item, const QRectF& frame, bool lifted)
{
    setFrame(frame);
    setZPosition(lifted ? liftedZ : item.z);
    // A box's own opacity is its look's dimming (a pencilled booking, the others behind an overlay).
    setOpacity(item.alpha);
    setFadesInk(true);
    setCornerRadius(item.radius);
    setMaskedCorners(AllCorners);
    if (!mask().isEmpty())
        setMask(QPainterPath());
}

BoxLayer::Fill BoxLayer::boxFill(const GridItem& item, bool dark, bool hoverLook)
{
    Fill fill;
    // Stripes take the place of the colour and do not change under the pointer.
    if (item.stripes)
        fill.pattern = &stripePattern(dark);
    else
        fill.colour = toColor(hoverLook ? hoverTone(item.fill, dark, 0.5) : item.fill, item.fillAlpha);
    return fill;
}

void BoxLayer::configureBorder(const GridItem& item)
{
    // An unconfirmed item gets no solid border, since configureOutline() draws an outline around
    // it.
    if (item.border && !item.unconfirmed) {
        setBorderWidth(1);
        setBorderColor(toColor(*item.border));
    } else {
        setBorderWidth(0);
        setBorderColor(QColor());
    }
}

// The first match decides: a card style, then an unconfirmed booking, then a plain dashed item.
// Each path is drawn in by half its line width (0.5 for 1, 0.75 for 1.5), which keeps the whole
// stroke inside the box; follow() repeats the same rule from the layer's line width.
void BoxLayer::configureOutline(const GridItem& item, const QRectF& bounds)
{
    m_dash->setFrame(bounds);
    m_dash->setHidden(!(item.dashed || item.unconfirmed || item.cardStyle));
    if (item.cardStyle) {
        m_dash->setLineWidth(1);
        m_dash->setLineDashPattern(item.cardStyle->dashed ? QList<qreal> { 3, 2 } : QList<qreal> {});
        m_dash->setPath(roundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), item.radius));
        m_dash->setStrokeColor(toColor(item.cardStyle->border, item.cardStyle->borderAlpha));
    } else if (item.unconfirmed) {
        m_dash->setLineWidth(1);
        m_dash->setLineDashPattern({ 3, 2 });
        m_dash->setPath(roundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), item.radius));
        m_dash->setStrokeColor(toColor(item.text, 0.5));
    } else if (item.dashed) {
        m_dash->setLineWidth(1.5);
        m_dash->setLineDashPattern({ 4, 3 });
        m_dash->setPath(roundedRect(bounds.adjusted(0.75, 0.75, -0.75, -0.75), item.radius));
        m_dash->setStrokeColor(toColor(item.bar.value_or(item.text)));
    } else {
        // Without an outline the path and colour are emptied too, so none of the last item's shape
        // stays behind.
        m_dash->setLineWidth(1.5);
        m_dash->setLineDashPattern({ 4, 3 });
        m_dash->setPath(QPainterPath());
        m_dash->setStrokeColor(QColor());
    }
}

// A lifted box casts a shadow even if its item has none, and its values win over those of a mark.
// Zero opacity is how follow() later knows that there is no shadow path to stretch.
void BoxLayer::configureShadow(const GridItem& item, const QRectF& bounds, const Look& look)
{
    const bool mark = item.role == GridItem::Role::Mark;
    const bool lifted = look.lifted;
    setShadowColor(QColor(0, 0, 0));
    if (item.shadow || lifted) {
        setShadowOpacity(lifted ? 0.18 : mark ? 0.08 : look.dark ? 0.5 : 0.25);
        setShadowRadius(lifted ? 8 : mark ? 1 : 2);
        setShadowOffset(QPointF(0, lifted ? 4 : mark ? 1 : 4));
        setShadowPath(roundedRect(bounds, item.radius));
    } else {
        setShadowOpacity(0);
        setShadowRadius(2);
        setShadowOffset(QPointF(0, 4));
        setShadowPath(std::nullopt);
    }
}

// Chooses the coloured bar at the left edge; the first branch that fits wins. It also changes
// `fill`: a strip edit loses both colour and pattern. `h` is the height of the box.
BoxLayer::SideBar BoxLayer::sideBar(const GridItem& item, double h, bool dark, bool hoverLook, Fill& fill)
{
    const bool eventLike = item.role == GridItem::Role::Event || item.eventLook;
    const bool mark = item.role == GridItem::Role::Mark;
    SideBar bar;
    bool clips = false;
    if (item.stripEdit) {
        fill.colour.reset();
        fill.pattern = nullptr;
    } else if (eventLike && item.bar) {
        // An event's bar has square corners and is cut to shape by the box, which is why this
        // branch alone turns on clipping. The bars below round their own corners instead.
        bar.shown = true;
        bar.frame = QRectF(0, 0, eventBar, h);
        bar.corners = 0;
        // A selected event keeps its bar in place but fully transparent.
        bar.colour = toColor(hoverLook ? hoverTone(*item.bar, dark, 0.6) : *item.bar, item.selected ? 0 : 1);
        clips = true;
    } else if (item.role == GridItem::Role::Structure && item.bar) {
        bar.shown = true;
        bar.frame = QRectF(0, 0, eventBar, h);
        bar.radius = item.radius;
        bar.corners = TopLeft | BottomLeft;
        bar.colour = toColor(hoverLook ? hoverTone(*item.bar, dark, 0.6) : *item.bar);
    } else if (item.card && item.cardStyle) {
        bar.shown = true;
        bar.frame = QRectF(0, 0, 3, h);
        bar.radius = item.radius;
        bar.corners = TopLeft | BottomLeft;
        bar.colour = toColor(item.cardStyle->strip, item.cardStyle->stripAlpha);
    } else if (mark && !item.card && item.bar) {
        bar.shown = true;
        // Inset by 4 points at the top and bottom, and never shorter than 2: a height of 40 gives
        // 32, a height of 9 gives 2.
        bar.frame = QRectF(4, 4, 3, std::max(2.0, h - 8));
        bar.radius = 1.5;
        bar.corners = AllCorners; // a mark's bar is rounded all round, whatever the box showed before
        bar.colour = toColor(*item.bar);
    }
    // Set on every pass, so clipping from an earlier event does not cut off the parts of another
    // item.
    setMasksToBounds(clips);
    return bar;
}

void BoxLayer::configureCard(const GridItem& item, QSizeF size, bool dark, const std::optional<RGB>& seam)
{
    // What the card looks like is kept for follow(), which has no item to read it from. Without a
    // card or a bar colour it stays empty and the card's edge is configured with no colour.
    m_cardLook.reset();
    if (item.card && item.bar)
        m_cardLook = CardLook { *item.bar, item.under > 0 ? SlotCard::shadeReach : 0 };
    SlotCard::configure(*m_cardEdge, *m_cardShade, size, item.radius,
        m_cardLook ? std::optional<RGB>(m_cardLook->edge) : std::nullopt, m_cardLook ? m_cardLook->reach : 0);
    // The first sublayer of the shade carries the shadow; its strength depends on the theme, so it
    // is set again each time.
    if (!m_cardShade->sublayers().empty())
        m_cardShade->sublayers().front()->setShadowOpacity(dark ? 0.8 : 0.45);
    // A styled card has its outline from configureOutline(), and two edges would lie on top of
    // each other.
    if (item.cardStyle)
        m_cardEdge->setHidden(true);
    SlotCard::configureSeam(
        *m_cardSeam, size, item.card && seam ? std::optional<QColor>(toColor(*seam)) : std::nullopt);
}

// The item's `radio` has three states: unset shows no circle, true a filled one, and false an open
// one, which in the dark look is filled with the surface colour.
void BoxLayer::configureRadio(const GridItem& item, double w, bool dark)
{
    m_radio->setHidden(!item.radio);
    m_radio->setFrame(QRectF(w - 16, item.card ? 1 : 4, 12, 12));
    {
        QPainterPath circle;
        // With a stroke of 1.5 the circle reaches from 0 to 12 and just fills the layer's frame.
        circle.addEllipse(QRectF(0.75, 0.75, 10.5, 10.5));
        m_radio->setPath(item.radio ? circle : QPainterPath());
    }
    m_radio->setStrokeColor(toColor(item.text));
    if (item.radio && *item.radio)
        m_radio->setPathFillColor(toColor(item.text));
    else if (item.radio && dark)
        m_radio->setPathFillColor(toColor(Theme::surface(true)));
    else
        m_radio->setPathFillColor(QColor());
}

void BoxLayer::dashedCard(const GridItem& item, const QRectF& bounds, Fill& fill, InnerFill& inner, SideBar& bar)
{
    // A dashed card: the outline runs on a clear ring around an inner fill.
    if (!item.cardStyle || !item.cardStyle->dashed || item.stripes)
        return;
    // Takes 1.5 points off each side. A box of 100 by 40 with radius 4 gets an inner fill of 97 by
    // 37 with radius 2.5, and its bar moves in to match.
    const QRectF ring = bounds.adjusted(1.5, 1.5, -1.5, -1.5);
    inner.shown = true;
    inner.frame = ring;
    inner.radius = std::max(0.0, item.radius - 1.5);
    inner.colour = fill.colour.value_or(QColor());
    // The colour now belongs to the inner fill. Left on the box as well, it would show through the
    // clear ring between the dashes.
    fill.colour.reset();
    fill.pattern = nullptr;
    bar.frame = QRectF(1.5, 1.5, 3, ring.height());
    bar.radius = inner.radius;
}

void BoxLayer::showInnerFill(const InnerFill& inner)
{
    m_innerFill->setHidden(!inner.shown);
    m_innerFill->setFrame(inner.frame);
    m_innerFill->setCornerRadius(inner.radius);
    m_innerFill->setFillColor(inner.shown ? inner.colour : QColor());
}

void BoxLayer::showSideBar(const SideBar& bar)
{
    m_bar->setHidden(!bar.shown);
    // A hidden bar gets an empty frame, whatever frame dashedCard() gave it.
    m_bar->setFrame(bar.shown ? bar.frame : QRectF());
    m_bar->setCornerRadius(bar.radius);
    m_bar->setMaskedCorners(bar.corners);
    m_bar->setFillColor(bar.shown ? bar.colour : QColor());
}

void BoxLayer::configureTexts(const GridItem& item, const QRectF& frame, const Look& look, bool hoverLook)
{
    // All four texts start out hidden, so with showText off the calls to apply() below clear the
    // box of text.
    EventText text { hiddenText(look.scale), hiddenText(look.scale), hiddenText(look.scale), hiddenText(look.scale) };
    if (look.showText) {
        text.title.shown = true;
        if (item.stripEdit) {
            stripEditText(text, item, frame.size(), look.textRoom);
        } else if (item.role == GridItem::Role::Event || item.eventLook) {
            // Replaces all four parts at once, including the title's `shown` set above.
            text = layoutEventText(
                item, frame.size(), look.textIndent.value_or(textLeft), eventTextSize::current(), look.scale);
        } else {
            otherBoxText(text, item, frame.size(), look.dark, hoverLook);
        }
    }
    apply(*m_title, text.title);
    apply(*m_titleTail, text.titleTail);
    apply(*m_time, text.time);
    apply(*m_votes, text.votes);
    // A past event's texts are dimmed with it, on purpose.
    // Receding behind an edit, they keep 2:1 on the fill.
    for (TextLayer* layer : { m_title.get(), m_titleTail.get(), m_time.get(), m_votes.get() }) {
        layer->setInkDimmed(item.past);
        layer->setFadeFloor(item.inkFloor);
    }
}

// Two lines at fixed places: the title from 1 to 17 and the time range from 15 to 28. `textRoom`
// is the height left free by what lies over the box, and the full height if not given.
void BoxLayer::stripEditText(EventText& text, const GridItem& item, QSizeF size, std::optional<double> textRoom)
{
    const double w = size.width();
    const double h = size.height();
    TextPart& title = text.title;
    TextPart& time = text.time;
    const double left = textLeft;
    const double tw = std::max(0.0, w - left - 2);
    title.clips = true;
    title.string = RichText(item.title, TextLayer::systemFont(12, QFont::Medium), toColor(item.text));
    title.frame = QRectF(left, 1, tw, 16);
    // Its lines are drawn over nothing else: an item under them keeps its own texts clear.
    const double room = textRoom.value_or(h);
    // Each line shows only if it fits whole: with a room of 20 the title stays and the time goes.
    title.shown = title.frame.bottom() <= room;
    time.shown = h >= 30 && 15 + 13 <= room;
    QFont font = TextLayer::systemFont(10);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    QString range = item.time;
    range.replace(u" – "_s, u" - "_s);
    time.string = RichText(range, font, toColor(item.text, 0.85));
    time.frame = QRectF(left, 15, tw, 13);
}

// Covers the boxes that are neither events nor strip edits. Cards are tried first, then marks;
// what is left is split by height into a wrapped title with the time below it, or a single line
// with both.
void BoxLayer::otherBoxText(EventText& text, const GridItem& item, QSizeF size, bool dark, bool hoverLook)
{
    const double w = size.width();
    const double h = size.height();
    TextPart& title = text.title;
    TextPart& time = text.time;
    const bool mark = item.role == GridItem::Role::Mark;
    const QColor tc = toColor(item.text);
    const double radio = item.radio ? 16 : 0;
    // The room for text beside the radio circle, held at zero in a very thin box.
    const double tw = std::max(0.0, w - item.inset.width() - 4 - radio);
    const double th = std::max(0.0, h - item.inset.height());
    const QFont font = TextLayer::systemFont(12, mark ? QFont::Medium : QFont::DemiBold);
    const QFont small = TextLayer::systemFont(11);
    if (item.card && item.cardStyle) {
        // A title such as "09:00 – 09:30" is split so that its start and end can have colours of
        // their own. Without the dash the whole title is drawn as the start.
        const QStringList parts = item.title.split(u" – "_s);
        const QFont ten = TextLayer::systemFont(10);
        RichText card(parts.value(0), ten, toColor(item.cardStyle->start, item.cardStyle->startAlpha));
        // On the lighter fill of a hovered card its end time, dimmed on
        // purpose, still reads at 2:1.
        const double endAlpha = hoverLook && item.cardStyle->stripAlpha >= 1 ? item.cardStyle->end.readableAlpha(
                                    hoverTone(item.fill, dark, 0.5).mixed(item.fillAlpha, item.cardStyle->strip),
                                    item.cardStyle->endAlpha, RGB::dimmedRatio)
                                                                             : item.cardStyle->endAlpha;
        if (parts.size() >= 2)
            card.append(u"  "_s + parts[1], ten, toColor(item.cardStyle->end, endAlpha));
        title.clips = true;
        title.string = card;
        title.frame = QRectF(8, SlotCard::textTop, std::max(0.0, w - 8 - radio - 4), 13);
    } else if (item.card) {
        title.alignment = TextLayer::Alignment::Center;
        title.string = RichText(item.title, SlotCard::textFont(), tc);
        title.frame = QRectF(0, SlotCard::textTop, std::max(0.0, w - radio), 13);
    } else if (mark) {
        title.string = RichText(item.title, font, tc);
        title.frame = QRectF(item.inset.width(), item.inset.height(), tw, 16);
    } else if (h >= 34) {
        const RichText string(item.title, font, tc);
        title.wrapped = true;
        title.string = string;
        const double oneLine = TextSetter(string, TextStyle(), 0).size().width();
        // An estimate from the unwrapped width, as breaks between words can need more lines. The
        // lower bound of 1 on the width avoids a division by zero.
        const int lines = int(std::ceil(oneLine / std::max(tw, 1.0)));
        const int fit = int(std::floor((th - 15) / 16));
        // One to three lines, leaving 15 points for the time. With h = 60, an inset height of 4,
        // and a title 250 wide in a width of 100, three lines are wanted but (56 - 15) / 16 allows
        // two; the time then starts at 4 + 32 - 1 = 35.
        const int n = std::max(1, std::min({ lines, 3, fit }));
        title.frame = QRectF(item.inset.width(), item.inset.height(), tw, n * 16);
        time.shown = true;
        time.string = RichText(item.time, small, toColor(item.text, 0.8));
        time.frame = QRectF(item.inset.width(), item.inset.height() + n * 16 - 1, tw, 15);
    } else {
        RichText string(item.title, font, tc);
        string.append(u"  "_s + clock(item.start), small, toColor(item.text, 0.8));
        title.string = string;
        // Centred by height; a box lower than the line starts it at 0.
        title.frame = QRectF(item.inset.width(), std::max(0.0, (h - 16) / 2), tw, 16);
    }
}

// `shownLeft` and `shownRight` bound the visible stretch in the same coordinates as `frame`, and
// they affect only the title. Unlike configure(), this has no look to follow: there is no hover
// tone, lift or shadow.
void BoxLayer::configureAllDay(
    const AllDayItem& item, const QRectF& frame, double scale, double shownLeft, double shownRight)
{
    setFrame(frame);
    setZPosition(0);
    setCornerRadius(4);
    setMaskedCorners(AllCorners);
    if (!mask().isEmpty())
        setMask(QPainterPath());
    // Cuts the square bar to the box's rounded corners.
    setMasksToBounds(true);
    // A box's own opacity is its look's dimming (a pencilled booking, the others behind an overlay).
    setOpacity(item.alpha);
    setFadesInk(true);
    setBackground(toColor(item.fill));
    setBorderWidth(0);
    setBorderColor(QColor());
    setShadowColor(QColor(0, 0, 0));
    setShadowOpacity(0);
    setShadowRadius(2);
    setShadowOffset(QPointF(0, 4));
    setShadowPath(std::nullopt);

    m_bar->setHidden(false);
    m_bar->setFrame(QRectF(0, 0, 3, frame.height()));
    m_bar->setCornerRadius(0);
    m_bar->setMaskedCorners(AllCorners);
    m_bar->setFillColor(toColor(item.bar, item.selected ? 0 : 1));

    // Nothing of a timed box's other parts shows.
    m_dash->setHidden(true);
    m_dash->setPath(QPainterPath());
    m_radio->setHidden(true);
    m_innerFill->setHidden(true);
    // Forgets the card, or follow() would bring back its edge on an all-day box.
    m_cardLook.reset();
    SlotCard::configure(*m_cardEdge, *m_cardShade, frame.size(), 4, std::nullopt, 0);
    SlotCard::configureSeam(*m_cardSeam, frame.size(), std::nullopt);

    const double s = eventTextSize::step(eventTextSize::current());
    TextPart title = hiddenText(scale);
    title.shown = true;
    title.string = RichText(item.event.title, TextLayer::systemFont(11 + s, QFont::DemiBold), toColor(item.text));
    // Keeps the title in view when the box runs past the visible stretch. For a frame at x = 100,
    // 300 wide, seen from 220 to 350, it runs from 128 to 246 inside the box. The left end stays
    // between 8 and 12 points short of the box's end, and a negative width becomes 0.
    const double titleLeft = std::max(8.0, std::min(shownLeft - frame.x() + 8, frame.width() - 12));
    const double titleRight = std::min(frame.width() - 4, shownRight - frame.x() - 4);
    title.frame = QRectF(titleLeft, (frame.height() - 15 - s) / 2, std::max(0.0, titleRight - titleLeft), 15 + s);
    apply(*m_title, title);
    m_title->setFadeFloor(item.inkFloor);
    m_title->setInkDimmed(false);
    apply(*m_titleTail, hiddenText(scale));
    apply(*m_time, hiddenText(scale));
    apply(*m_votes, hiddenText(scale));
}

void BoxLayer::setAside()
{
    // Its kept pictures went when it left the tree; the texts keep theirs.
    for (TextLayer* text : { m_title.get(), m_titleTail.get(), m_time.get(), m_votes.get() })
        text->dropContents();
}

// Adapts the box to a new frame using only what the last configuring left in its layers. Texts
// keep their frames and are not laid out again, so a lasting change of size needs configure().
void BoxLayer::follow(const QRectF& frame)
{
    // Followed frame by frame: a picture made at this size would be shown once.
    noteRestless();
    setFrame(frame);
    const QRectF bounds(QPointF(0, 0), frame.size());
    // A bar that starts at the very top spans the full height and grows with the box. A mark's bar
    // starts at 4 and keeps its length.
    if (!m_bar->isHidden() && m_bar->frame().top() == 0) {
        QRectF bar = m_bar->frame();
        bar.setHeight(frame.height());
        m_bar->setFrame(bar);
    }
    if (!m_dash->isHidden()) {
        const double half = m_dash->lineWidth() / 2;
        m_dash->setFrame(bounds);
        m_dash->setPath(roundedRect(bounds.adjusted(half, half, -half, -half), cornerRadius()));
    }
    if (!m_innerFill->isHidden()) {
        // The distance from the edge is read back from the inner fill itself: 0 for a strip edit,
        // 1.5 for a dashed card.
        const double inset = m_innerFill->frame().left();
        const QRectF inner = bounds.adjusted(inset, inset, -inset, -inset);
        m_innerFill->setFrame(inner);
        // A dashed card's bar begins level with its inner fill, so the first test above passed it
        // over and it is stretched here.
        if (inset > 0 && !m_bar->isHidden() && m_bar->frame().top() == inset) {
            QRectF bar = m_bar->frame();
            bar.setHeight(inner.height());
            m_bar->setFrame(bar);
        }
    }
    if (!m_radio->isHidden()) {
        QRectF radio = m_radio->frame();
        // The same distance from the right edge as in configureRadio(); the top stays as it was,
        // since it depends on the item.
        radio.moveLeft(frame.width() - 16);
        m_radio->setFrame(radio);
    }
    // The shadow has a path of its own, which would keep the old size.
    if (shadowOpacity() > 0)
        setShadowPath(roundedRect(bounds, cornerRadius()));
    if (m_cardLook)
        SlotCard::configure(
            *m_cardEdge, *m_cardShade, frame.size(), cornerRadius(), m_cardLook->edge, m_cardLook->reach);
    if (!m_cardSeam->isHidden())
        SlotCard::configureSeam(*m_cardSeam, frame.size(), m_cardSeam->fillColor());
}
