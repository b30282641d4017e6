#pragma once

#include "base/Appearance.h"
#include "base/RGB.h"

#include <QColor>
#include <QStringList>

#include <array>

/// The application's fixed colours, its chrome colours as functions of the
/// scheme, its grey scales and swatches, and the two process-wide appearance
/// flags. Main thread only.
class Theme {
public:
    Theme() = delete;

    // Appearance flags, copied in by the model's preferences (which persist them).
    /// Dark grounds become black instead of dark grey.
    static bool blackDark();
    static void setBlackDark(bool on);
    /// The sidebar sits on a translucent material. Starts from the profile's
    /// "translucentSidebar" setting, read once on first use.
    static bool translucent();
    static void setTranslucent(bool on);
    /// Forgets both flags so the next read starts over (tests).
    static void resetForTesting();

    /// The grid uses its compact metrics.
    static constexpr bool compact = true;
    /// The window uses its light ground.
    static constexpr bool lightGround = appearance::lightGround;

    // Fixed colours.
    static const RGB& red();
    static const RGB& tolva();
    static const RGB& editingYellow();
    static const RGB& ink();
    static const RGB& inkDark();
    static const RGB& lightSurface();
    static const RGB& green();
    static const RGB& danger();
    static const RGB& structureDefault();
    static const RGB& slotDefault();
    /// Secondary text of the settings kit (`SE::muted`); kept here so that the
    /// ink checks below the kit know it.
    static const RGB& settingsMuted();
    /// Hairlines of editor cards and the window content.
    static const QColor& hairline();

    // The calendar canvas's secondary inks, which the design dims on purpose
    // (a contrast check holds them to no less than 2:1 on the canvas's ground).
    /// The hour labels and the time zone's label in the gutter.
    static QColor gutterInk(bool dark);
    /// A day header's weekday: dimmer for a day past, at the least opacity
    /// that reads on the header of the scheme (which follows `blackDark`).
    static QColor weekdayInk(bool dark, bool past);
    /// A day header's number: dimmed for a day past, the ink itself otherwise.
    static QColor dayNumberInk(bool dark, bool past);

    /// Light to dark, index 0 lightest.
    static const std::array<RGB, 10>& gray();
    static const std::array<RGB, 10>& darkScale();
    /// The colours offered for calendars and availabilities, as stored.
    static const QStringList& swatches();

    // Chrome colours; `dark` is true when the caller draws in the dark scheme.
    static bool lightChrome(bool dark);
    static bool onMaterial(bool dark);
    /// The ink opacity for sidebar text: `material` on the translucent light
    /// sidebar, `opaque` everywhere else.
    static double chromeInk(double opaque, double material, bool dark);
    static RGB surface(bool dark);
    static RGB header(bool dark);
    static RGB window(bool dark);
    static RGB sidebarLine(bool dark);
    static RGB columnLine(bool dark);
    static QColor group(bool dark);
    static QColor groupHover(bool dark);
    static QColor icon(bool dark);
    /// The dark calendar surface; follows `blackDark`.
    static RGB darkSurface();

    /// The tick drawn on a swatch: black on light swatches (luminance above
    /// 0.7), white on the rest and on unreadable strings.
    static QColor swatchTick(QStringView hex);
};
