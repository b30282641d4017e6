/*
 * Gathers what a box is drawn from (its item's values, frame and view state) into one value, so
 * that two equal looks mean nothing compared here has changed. Looks are built from an item or
 * copied to another frame, then compared field by field, with geometry exact and texts last.
 */
#include "canvas/BoxLook.h"

#include <tuple>

namespace {

// Qt compares rectangles and sizes fuzzily; a look compares them exactly.
auto exact(const QRectF& r)
{
    // The tuple compares each double with plain ==, so even a tiny shift counts as a change, and a
    // NaN makes a look unequal to itself.
    return std::make_tuple(r.x(), r.y(), r.width(), r.height());
}

auto exact(const QSizeF& s)
{
    return std::make_tuple(s.width(), s.height());
}

// Times and texts come last, and a text held by both looks compares without reading it:
// a look is compared with the last one for every box on every layout.
bool sameText(const QString& a, const QString& b)
{
    // Strings can share a start address yet differ in length, so size is checked first; after
    // that, one address proves equal text, and only separate buffers are read.
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// Holds references into `l`, which must outlive the tuple. A field added to BoxLook needs adding
// here or in operator==, or changes to it go unnoticed.
auto fields(const BoxLook& l)
{
    return std::tie(l.role, l.fill, l.fillAlpha, l.text, l.bar, l.radius, l.shadow, l.border, l.alpha, l.inkFloor,
        l.selected, l.stripes, l.dashed, l.eventLook, l.stripEdit, l.timeOnly, l.unconfirmed, l.radio, l.z,
        l.labelAbove, l.cardStyle, l.card, l.under, l.dark, l.scale, l.lifted, l.indent, l.hovered, l.hidden,
        l.textSize, l.start, l.textRoom, l.seam);
}

} // namespace

BoxLook BoxLook::of(const GridItem& s, const QRectF& frame, bool dark, double scale, bool lifted,
    std::optional<double> indent, bool hovered, bool hidden, EventTextSize textSize)
{
    // `textRoom` and `seam` take part in the comparison but are not filled from the arguments;
    // they keep their initial values here.
    BoxLook look;
    look.frame = frame;
    look.role = s.role;
    look.title = s.title;
    look.time = s.time;
    look.start = s.start;
    look.fill = s.fill;
    look.fillAlpha = s.fillAlpha;
    look.text = s.text;
    look.bar = s.bar;
    look.radius = s.radius;
    look.shadow = s.shadow;
    look.border = s.border;
    look.alpha = s.alpha;
    look.inkFloor = s.inkFloor;
    look.inset = s.inset;
    look.selected = s.selected;
    look.stripes = s.stripes;
    look.dashed = s.dashed;
    look.eventLook = s.eventLook;
    look.stripEdit = s.stripEdit;
    look.timeOnly = s.timeOnly;
    look.unconfirmed = s.unconfirmed;
    look.radio = s.radio;
    look.z = s.z;
    look.labelAbove = s.labelAbove;
    look.cardStyle = s.cardStyle;
    look.card = s.card;
    look.under = s.under;
    look.dark = dark;
    look.scale = scale;
    look.lifted = lifted;
    look.indent = indent;
    look.hovered = hovered;
    look.hidden = hidden;
    look.textSize = textSize;
    return look;
}

// `a.at(b.frame) == b` holds just when the two looks differ in nothing compared but the frame.
BoxLook BoxLook::at(const QRectF& other) const
{
    BoxLook look = *this;
    look.frame = other;
    return look;
}

bool operator==(const BoxLook& a, const BoxLook& b)
{
    return exact(a.frame) == exact(b.frame) && exact(a.inset) == exact(b.inset) && fields(a) == fields(b)
        && sameText(a.title, b.title) && sameText(a.time, b.time);
}
