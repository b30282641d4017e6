/*
 * Computes the main window's layout as pure functions of a LayoutInput, with no state kept between
 * calls. regions() first settles the sidebar, editor and status bar sizes, then gives the calendar
 * panel what they leave, with its width and height held at 0 or above.
 */
#include "app/window/WindowGeometry.h"

#include <algorithm>

namespace windowgeometry {

using namespace windowmetrics;

double sidebarWidth(const LayoutInput& input)
{
    if (input.sidebarAway)
        return 0;
    if (input.sidebarReveal)
        return std::clamp(*input.sidebarReveal, 0.0, windowmetrics::sidebarWidth);
    return input.sidebarShown ? windowmetrics::sidebarWidth : 0;
}

double leadingPadding(double sidebarWidth, bool editorDocked)
{
    if (editorDocked)
        return 0;
    // The padding shrinks as the sidebar opens: at a width of 2 it is 4, from 6 on it is 0.
    return std::max(0.0, panelInset - sidebarWidth);
}

double panelCorner(double cornerRadius, bool statusShown)
{
    if (cornerRadius <= 0 || statusShown)
        return panelRadius;
    // A radius of 17 gives 11 and 10 gives 4, which keeps both arcs concentric across the 6-pixel
    // gap.
    return std::max(0.0, cornerRadius - panelInset);
}

double dockedHeaderInset(bool compact, bool sidebarOut, double leadingRoom)
{
    if ((compact && !sidebarOut) || leadingRoom <= 0)
        return 0;
    // The gap already moves the header in, so a room of 80 leaves 73 to add.
    return leadingRoom - dockedGap;
}

double neededWidth(bool connected, bool sidebarShown)
{
    if (!connected)
        return plainWidth;
    return sidebarShown ? sidebarWindowWidth : plainWidth;
}

LayoutRegions regions(const LayoutInput& input)
{
    LayoutRegions out;
    const double w = input.window.width();
    const double h = input.window.height();
    const double s = sidebarWidth(input);
    const double e = input.editorDocked ? editorWidth : 0;
    const double b = input.statusShown ? statusHeight : 0;
    const double p = leadingPadding(s, input.editorDocked);
    out.sidebarWidth = s;
    out.leadingPadding = p;
    out.topBar = QRectF(0, 0, w, rowHeight);
    out.sidebarColumn = QRectF(0, rowHeight, s, std::max(0.0, h - rowHeight));
    out.dockedEditor = QRectF(s, 0, e, h);
    // With the full sidebar and no editor this is 272; with neither it is 6, the inset alone.
    const double panelLeft = s + e + p;
    out.calendarPanel = QRectF(
        panelLeft, rowHeight, std::max(0.0, w - panelInset - panelLeft), std::max(0.0, h - b - panelInset - rowHeight));
    out.statusBar = QRectF(panelLeft, h - b, std::max(0.0, w - panelLeft), b);
    out.panelCorner = panelCorner(input.cornerRadius, input.statusShown);
    out.dockedHeaderInset = dockedHeaderInset(input.compact, input.sidebarOut, input.leadingButtonsRoom);
    out.neededWidth = neededWidth(input.connected, input.sidebarShown);
    if (e > 0)
        out.overhangBand = QRectF(s, 0, e, rowHeight);
    return out;
}

QPointF tipCentre(const QRectF& control)
{
    return { control.center().x(), control.bottom() + tipDrop };
}

} // namespace windowgeometry
