#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

/// The main window's fixed measures, in device-independent pixels.
namespace windowmetrics {
/// The title row that holds the window buttons; also the top bar's height.
inline constexpr double rowHeight = 46;
/// The sidebar's full width, at which it is always laid out.
inline constexpr double sidebarWidth = 272;
/// The docked editor's width.
inline constexpr double editorWidth = 272;
/// The gap inside the docked editor before its header.
inline constexpr double dockedGap = 7;
/// The calendar panel's corner radius, and its gap to the window's edges.
inline constexpr double panelRadius = 14;
inline constexpr double panelInset = 6;
/// The status bar's height.
inline constexpr double statusHeight = 30;
/// The narrowest window, and the width the layout needs with the sidebar.
inline constexpr double plainWidth = 340;
inline constexpr double sidebarWindowWidth = 815 + sidebarWidth;
/// Window corner radii: extra rounded, standard.
inline constexpr double cornerRadius = 10 + (rowHeight - 32) / 2;
inline constexpr double standardRadius = 10;
/// Below the hovered control's bottom, the tip bubble's centre.
inline constexpr double tipDrop = 18;
} // namespace windowmetrics

/// What the main layout is computed from: a few model values and the window's size.
struct LayoutInput {
    QSizeF window;
    bool connected = true;
    /// The model's sidebar state: away (a docked editor or a page hides it),
    /// the reveal of a swipe or slide, shown.
    bool sidebarAway = false;
    std::optional<double> sidebarReveal;
    bool sidebarShown = true;
    bool sidebarOut = true;
    bool editorDocked = false;
    bool statusShown = false;
    bool compact = false;
    /// The window corner's current radius (17, 10 or 0).
    double cornerRadius = windowmetrics::cornerRadius;
    /// The room the window buttons take on the leading side (none when the
    /// desktop puts them all on the other side).
    double leadingButtonsRoom = 0;

    friend bool operator==(const LayoutInput&, const LayoutInput&) = default;
};

/// Where every region of the main layout lies (window coordinates, y down),
/// and the values derived on the way.
struct LayoutRegions {
    QRectF topBar;
    QRectF sidebarColumn;
    QRectF dockedEditor;
    QRectF calendarPanel;
    QRectF statusBar;
    double sidebarWidth = 0;
    double leadingPadding = 0;
    /// The panel's bottom trailing radius (the other corners are `panelRadius`).
    double panelCorner = windowmetrics::panelRadius;
    double dockedHeaderInset = 0;
    /// The window width the layout asks for.
    double neededWidth = windowmetrics::plainWidth;
    /// The band above the row that only the docked editor may draw into
    /// (empty without a docked editor).
    QRectF overhangBand;

    friend bool operator==(const LayoutRegions&, const LayoutRegions&) = default;
};

namespace windowgeometry {

/// The sidebar column's width: 0 while away, the reveal while one runs, else
/// its full width when shown.
double sidebarWidth(const LayoutInput& input);
/// The panel's leading padding: 0 beside a docked editor, else what is left
/// of the inset once the sidebar has opened that far.
double leadingPadding(double sidebarWidth, bool editorDocked);
/// The panel's bottom trailing radius: parallel to the window's own corner
/// unless the status bar sits under it or the window has square corners.
double panelCorner(double cornerRadius, bool statusShown);
/// The docked editor's header inset: clear of the leading window buttons
/// (`leadingRoom`, none when they are on the other side) unless they are hidden.
double dockedHeaderInset(bool compact, bool sidebarOut, double leadingRoom);
/// The window width the layout needs.
double neededWidth(bool connected, bool sidebarShown);
/// The whole layout for an input.
LayoutRegions regions(const LayoutInput& input);

/// Where a tip bubble's centre goes for the rectangle of the control that asked for it.
QPointF tipCentre(const QRectF& control);

} // namespace windowgeometry
