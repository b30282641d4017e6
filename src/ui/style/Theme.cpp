/*
 * Holds the palette as hex literals and answers each colour request for a light or dark scheme.
 * Scheme-independent colours are parsed on first use and kept in function-local statics, so they
 * can be returned by reference. Whatever depends on the appearance flags is chosen again on every
 * call, so a flag change shows at the next request without a cache to clear. Both flags sit in one
 * state object behind `flags()`, which the getters, setters and the test reset share. Dark grounds
 * and lines branch on `blackDark`, while `translucent` only matters to the light scheme.
 */
#include "ui/style/Theme.h"

#include "ui/style/RGBColor.h"

#include "shared/AppProfile.h"

using namespace Qt::StringLiterals;

namespace {

struct Flags {
    bool blackDark = false;
    // Empty means not yet asked, which is different from a stored false.
    std::optional<bool> translucent; // read from the settings on first use
};

Flags& flags()
{
    static Flags state;
    return state;
}

bool readTranslucentSetting()
{
    // A profile without the setting counts as not translucent.
    return AppProfile::defaults().boolean(u"translucentSidebar"_s).value_or(false);
}

QColor withAlpha(Qt::GlobalColor colour, double alpha)
{
    QColor result(colour);
    result.setAlphaF(float(alpha));
    return result;
}

// N has to be given by the caller, as in `parsed<10>`, because it cannot be deduced from a braced
// list.
template <size_t N> std::array<RGB, N> parsed(const std::array<QStringView, N>& literals)
{
    std::array<RGB, N> colours;
    for (size_t i = 0; i < N; ++i)
        colours[i] = builtInColour(literals[i]);
    return colours;
}

} // namespace

// Defines one getter per colour. `u##literal` pastes the prefix on to make a UTF-16 literal, and
// each getter owns its static, so the reference it returns stays valid while the program runs.
#define TOLVA_FIXED_COLOUR(name, literal)                                                                              \
    const RGB& Theme::name()                                                                                           \
    {                                                                                                                  \
        static const RGB colour = builtInColour(u##literal);                                                           \
        return colour;                                                                                                 \
    }

TOLVA_FIXED_COLOUR(red, "#ff5f57")
TOLVA_FIXED_COLOUR(tolva, "#fff2d7")
TOLVA_FIXED_COLOUR(editingYellow, "#ffd43b")
TOLVA_FIXED_COLOUR(ink, "#2e2e2e")
TOLVA_FIXED_COLOUR(inkDark, "#ececec")
TOLVA_FIXED_COLOUR(lightSurface, "#ffffff")
TOLVA_FIXED_COLOUR(green, "#40c057")
TOLVA_FIXED_COLOUR(danger, "#f33f00")
TOLVA_FIXED_COLOUR(structureDefault, "#238be6")
TOLVA_FIXED_COLOUR(slotDefault, "#7fa289")
TOLVA_FIXED_COLOUR(settingsMuted, "#767676")

#undef TOLVA_FIXED_COLOUR

bool Theme::blackDark()
{
    return flags().blackDark;
}

void Theme::setBlackDark(bool on)
{
    flags().blackDark = on;
}

bool Theme::translucent()
{
    std::optional<bool>& value = flags().translucent;
    // The setting is read at most once between resets. A `setTranslucent` that comes first fills
    // the value, so the profile is then not consulted at all.
    if (!value)
        value = readTranslucentSetting();
    return *value;
}

void Theme::setTranslucent(bool on)
{
    flags().translucent = on;
}

void Theme::resetForTesting()
{
    // Both flags go back to their defaults and `translucent` becomes empty, so its next read asks
    // the profile again. The colour statics need no reset, since none of them depends on a flag.
    flags() = Flags {};
}

const QColor& Theme::hairline()
{
    static const QColor colour = withAlpha(Qt::black, 0.12);
    return colour;
}

QColor Theme::gutterInk(bool dark)
{
    return toColor(dark ? inkDark() : ink(), 0.45);
}

QColor Theme::weekdayInk(bool dark, bool past)
{
    // A past day's weekday stays the dimmest text of the header, at 21 %
    // wherever that reads at 2:1; on a ground where it would not, at the
    // least opacity that does (on white 0.35, on the dark surface 0.24, on
    // black 0.27).
    const RGB& ink = dark ? inkDark() : Theme::ink();
    // Only a past day needs the ground, so it is taken from `header`, which moves with
    // `blackDark`; a different header colour therefore changes this opacity too. Other days get a
    // flat 0.5.
    return toColor(ink, past ? ink.readableAlpha(header(dark), 0.21, RGB::dimmedRatio) : 0.5);
}

QColor Theme::dayNumberInk(bool dark, bool past)
{
    return toColor(dark ? inkDark() : ink(), past ? 0.42 : 1);
}

const std::array<RGB, 10>& Theme::gray()
{
    static const std::array<RGB, 10> scale = parsed<10>({ u"#f8f9fa", u"#f1f3f5", u"#e9ecef", u"#dee2e6", u"#ced4da",
        u"#adb5bd", u"#868e96", u"#495057", u"#343a40", u"#212529" });
    return scale;
}

const std::array<RGB, 10>& Theme::darkScale()
{
    // Index 7 is the same grey as the non-black `darkSurface`, and 8 and 9 are the dark values of
    // `columnLine`. They are separate literals, so a change to one does not reach the other.
    static const std::array<RGB, 10> scale = parsed<10>({ u"#c9c9c9", u"#b8b8b8", u"#828282", u"#696969", u"#424242",
        u"#3b3b3b", u"#2e2e2e", u"#242424", u"#1f1f1f", u"#141414" });
    return scale;
}

const QStringList& Theme::swatches()
{
    static const QStringList list { u"#b84948"_s, u"#c06c26"_s, u"#fff4a9"_s, u"#60cf3a"_s, u"#71e1df"_s, u"#238be6"_s,
        u"#6b50f2"_s, u"#b75e97"_s, u"#ebebeb"_s, u"#818181"_s, u"#292929"_s };
    return list;
}

bool Theme::lightChrome(bool dark)
{
    return !dark;
}

bool Theme::onMaterial(bool dark)
{
    // The dark scheme answers before `translucent()` is called, so it never sits on the material
    // and never triggers the settings read.
    return dark ? false : translucent();
}

double Theme::chromeInk(double opaque, double material, bool dark)
{
    // For example, chromeInk(0.5, 0.7, false) gives 0.7 while translucent and 0.5 otherwise; with
    // `dark` true it is 0.5 either way.
    return !dark && translucent() ? material : opaque;
}

RGB Theme::surface(bool dark)
{
    return dark ? darkSurface() : lightSurface();
}

RGB Theme::header(bool dark)
{
    return surface(dark);
}

RGB Theme::window(bool dark)
{
    static const RGB light = builtInColour(u"#eaf0de");
    static const RGB grey = builtInColour(u"#212a28");
    if (!dark)
        return light;
    // Both dark variants stay parsed, and only the choice between them is made per call.
    return blackDark() ? RGB::black() : grey;
}

RGB Theme::sidebarLine(bool dark)
{
    static const RGB light = builtInColour(u"#eedfd4");
    static const RGB black = builtInColour(u"#1f1b19");
    static const RGB grey = builtInColour(u"#3a3330");
    if (!dark)
        return light;
    return blackDark() ? black : grey;
}

RGB Theme::columnLine(bool dark)
{
    static const RGB light = builtInColour(u"#f1f3f5");
    static const RGB black = builtInColour(u"#141414");
    static const RGB grey = builtInColour(u"#1f1f1f");
    if (!dark)
        return light;
    return blackDark() ? black : grey;
}

QColor Theme::group(bool dark)
{
    // A thin veil rather than a solid colour, so the same value works on whichever ground lies
    // below. `groupHover` is the same veil, slightly stronger.
    return dark ? withAlpha(Qt::white, 0.08) : withAlpha(Qt::black, 0.04);
}

QColor Theme::groupHover(bool dark)
{
    return dark ? withAlpha(Qt::white, 0.12) : withAlpha(Qt::black, 0.07);
}

QColor Theme::icon(bool dark)
{
    static const QColor light = toColor(builtInColour(u"#171717"));
    static const QColor darkIcon = toColor(builtInColour(u"#d6d6d6"));
    return dark ? darkIcon : light;
}

RGB Theme::darkSurface()
{
    static const RGB grey = builtInColour(u"#242424");
    return blackDark() ? RGB::black() : grey;
}

QColor Theme::swatchTick(QStringView hex)
{
    // Text that does not parse falls back to black, whose luminance of 0 leads to the white tick.
    // The comparison is strict, so exactly 0.7 also gets white.
    const double luminance = RGB::fromHex(hex).value_or(RGB::black()).luminance();
    return luminance > 0.7 ? QColor(Qt::black) : QColor(Qt::white);
}
