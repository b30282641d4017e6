// Placeholder layout passes and box configuration, kept apart so they can be
// replaced whole by the structure layers (stripes, outlines, containers,
// labels, emblems) and the box looks built in their own files.

#include "canvas/CalendarCanvas.h"
#include "grid/GridLayout.h"
#include "ui/style/Color.h"

void CalendarCanvas::configureBox(
    BoxLayer& box, const QString& key, const GridItem& item, const QRectF& frame, bool hovered)
{
    const BoxLook look { frame, item.title, item.fill, item.alpha, m_snapshot.dark, hovered, item.selected, item.z,
        item.stripes };
    const auto last = boxLooks.constFind(key);
    if (last != boxLooks.constEnd() && *last == look)
        return;
    ++configuredBoxes;
    boxLooks.insert(key, look);
    box.setName(key);
    box.setFrame(frame);
    box.setFillColor(toColor(item.fill, item.fillAlpha));
    box.setOpacity(held.leaving.contains(item.key) ? 0 : item.alpha);
    box.setCornerRadius(item.radius);
    box.setZPosition(item.z);
    box.setBorderWidth(item.selected || hovered ? 1.5 : 0);
    box.setBorderColor(toColor(item.text, 0.6));
    box.setTitle(item.title, toColor(item.text));
    box.setFillPattern(item.stripes ? std::optional(LayerPattern { toColor(item.text, 0.2), 8, 3 }) : std::nullopt);
}

void CalendarCanvas::layoutStripes(bool /*dark*/) { }

void CalendarCanvas::layoutOutlines() { }

void CalendarCanvas::layoutContainers(bool /*dark*/) { }

QRectF CalendarCanvas::stripeFrame(const GridStripe& stripe) const
{
    return { x(stripe.day, 0, GridLayout::stripeInset + stripe.lane * GridLayout::stripePitch), y(stripe.from),
        GridLayout::stripeWidth, std::max(0.0, y(stripe.to) - y(stripe.from)) };
}

bool CalendarCanvas::selectedStripe(const GridStripe& /*stripe*/) const
{
    return false;
}

