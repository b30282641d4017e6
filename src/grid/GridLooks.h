#pragma once

#include "grid/GridItem.h"
#include "model/core/ViewOptions.h"
#include "model/workspaces/WorkspaceStore.h"

#include <utility>

class GridInput;

/// The colours of grid boxes: event looks, card looks, and the restyling of
/// resource bookings and poll holds.
namespace gridlooks {

/// The calendar surface: white, or in the dark scheme "#242424" (black with `blackDark`).
RGB surface(bool dark, bool blackDark);
/// The dark surface alone.
RGB darkSurface(bool blackDark);

/// The opacity of a block's times beside its title, whose ink is the
/// title's (an event's times are drawn at full strength); the floor of a
/// receding box's texts reads them at it.
inline constexpr double eventTimeAlpha = 0.8;

struct EventLook {
    RGB fill;
    RGB text;
    RGB bar;
};
/// The look of an event of colour `color` in a calendar of colour `strip`
/// (the event colour when none) on `surface`.
EventLook eventLook(const RGB& color, const std::optional<RGB>& strip, bool dark, const RGB& surface);

/// The fill of a selected event of colour `color`: that colour, deepened
/// only where its white title and times would not read on it (3:1).
RGB selectedFill(const RGB& color);
/// The fill and text of a structure's block of colour `base` in `style`,
/// neither selected nor edited, on the dark surface `darkSurface` in the dark
/// scheme: the style's own colours wherever its text reads on its fill
/// (3:1); where it would not, a coloured text is deepened (lightened in the
/// dark) and a fill under white deepened, each no further than it takes.
std::pair<RGB, RGB> blockColours(const RGB& base, EventStyle style, bool dark, const RGB& darkSurface);

/// How much of its own look a past event keeps, laid over the ground as at
/// this opacity.
inline constexpr double pastWeight = 0.55;
/// The fill and text of an event past: dimmed on purpose toward the ground,
/// keeping `weight` of its look, its text raised only where it would read
/// under 2:1 on its fill.
EventLook pastLook(const EventLook& look, bool dark, const RGB& surface, double weight = pastWeight);
/// The look of a past event (`present`: its look were it not past) while the
/// events recede to opacity `others` behind an edit or an overlay: it takes
/// the stronger of the two fades, not both, so with the recede it is at the
/// lower of the two opacities.
EventLook recededPastLook(const EventLook& present, bool dark, const RGB& surface, double others);
/// The least opacity the texts of a box need so that, the events receding to
/// `others` over `ground`, the text in `text` (its times drawn at
/// `eventTimeAlpha`) still reads at 2:1 on the faded fill; the fill may fade
/// further. 0 when they read as they fade.
double recededInkFloor(const RGB& text, const RGB& fill, double fillAlpha, const RGB& ground, double others);

/// The fill of a box whose events recede to `others` over `ground`: `fill`,
/// or where `text` at full strength would read under 2:1 on it as it shows
/// faded, the nearest shade of it that reads.
RGB recededFill(const RGB& text, const RGB& fill, double fillAlpha, const RGB& ground, double others);

struct CardLook {
    RGB fill;
    double fillAlpha = 1;
    CardStyle style;
};
/// The look of a card of colour `rgb`; `on` is false for a faded card.
CardLook card(const RGB& rgb, bool dark, bool on, bool dashed, const RGB& surface);

/// Restyles the item of an event that books a resource.
void styleBooking(GridItem& item, const EventBooking& booking, bool dark, const RGB& surface);
/// Restyles the item of a tentative poll hold.
void styleUnconfirmed(GridItem& item, const CalendarEvent& event, bool dark, const GridInput& input);

} // namespace gridlooks
