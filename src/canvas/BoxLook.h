#pragma once

#include "grid/GridItem.h"
#include "model/core/ViewOptions.h"

#include <QDateTime>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

/// Everything that decides how a box is drawn, as one value: a pooled box is
/// configured again only when its look changed. It holds every item field the
/// box's configuration reads (the card flag and the shade under a card
/// included), so no change of the picture can leave a stale box. Rectangles,
/// sizes and numbers compare exactly.
struct BoxLook {
    QRectF frame;
    GridItem::Role role = GridItem::Role::Event;
    QString title;
    QString time;
    QDateTime start;
    RGB fill;
    double fillAlpha = 1;
    RGB text;
    std::optional<RGB> bar;
    double radius = 0;
    bool shadow = false;
    std::optional<RGB> border;
    double alpha = 1;
    double inkFloor = 0;
    QSizeF inset;
    bool selected = false;
    bool stripes = false;
    bool dashed = false;
    bool eventLook = false;
    bool stripEdit = false;
    bool timeOnly = false;
    std::optional<GridItem::Votes> unconfirmed;
    std::optional<bool> radio;
    int z = 0;
    bool labelAbove = false;
    std::optional<CardStyle> cardStyle;
    bool card = false;
    double under = 0;
    bool dark = false;
    double scale = 1;
    bool lifted = false;
    std::optional<double> indent;
    bool hovered = false;
    bool hidden = false;
    EventTextSize textSize = EventTextSize::Standard;
    /// How far down a strip edit's texts may reach before another item's box
    /// lies under them (none: all the way).
    std::optional<double> textRoom;
    /// For a card the next card is tucked over: the colour of the ground its seam shows.
    std::optional<RGB> seam;

    /// The look of an item as shown now, drawn at `frame`.
    static BoxLook of(const GridItem& shown, const QRectF& frame, bool dark, double scale, bool lifted,
        std::optional<double> indent, bool hovered, bool hidden, EventTextSize textSize);
    /// The same look at another frame.
    BoxLook at(const QRectF& other) const;

    friend bool operator==(const BoxLook& a, const BoxLook& b);
};
