/*
 * Turns pairs of dark and light colours into two token tables and hands out palettes that point
 * into them. A palette is built from a flag, or from a widget whose scheme ColorScheme reports,
 * and takes the address of the matching table from resolved(), which fills both through resolve()
 * on its first call. Accessors then read through that pointer. Two colours are settled at call
 * time instead: the ground, which also depends on Theme::blackDark(), and the placeholder ink for
 * a given box.
 */
#include "ui/style/TolvaPalette.h"

#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"

namespace {

QColor hex(QStringView literal)
{
    return toColor(builtInColour(literal));
}

QColor white(float alpha)
{
    return QColor::fromRgbF(1, 1, 1, alpha);
}

QColor black(float alpha)
{
    return QColor::fromRgbF(0, 0, 0, alpha);
}

} // namespace

TolvaPalette TolvaPalette::of(const QWidget* widget)
{
    return TolvaPalette(ColorScheme::isDark(widget));
}

const TolvaPalette::Tokens& TolvaPalette::resolved(bool dark)
{
    // Both tables are built on the first call, whichever scheme is asked for, and live until the
    // program exits, so the m_tokens pointers in palettes stay valid.
    static const Tokens light = resolve(false);
    static const Tokens darkTokens = resolve(true);
    return dark ? darkTokens : light;
}

TolvaPalette::Tokens TolvaPalette::resolve(bool dark)
{
    // The dark colour comes first, the light one second; swapping two arguments still compiles but
    // exchanges the schemes.
    const auto pick
        = [dark](const QColor& darkColour, const QColor& lightColour) { return dark ? darkColour : lightColour; };
    Tokens tokens;
    tokens.ground = pick(hex(u"#191919"), hex(u"#ffffff"));
    // Has to follow ground, which it reads: the light table repeats that colour here.
    tokens.blackGround = pick(QColor(Qt::black), tokens.ground);
    tokens.card = pick(hex(u"#1f1f1f"), hex(u"#ffffff"));
    tokens.cardHover = pick(hex(u"#262626"), hex(u"#f7f7f6"));
    tokens.field = pick(hex(u"#2b2b2b"), hex(u"#ebeae8"));
    tokens.chip = pick(white(0.1), hex(u"#f5f5f5"));
    tokens.chipFocused = pick(white(0.14), hex(u"#ededed"));
    tokens.signInField = pick(hex(u"#2b2b2b"), hex(u"#fbe5bf"));
    tokens.segmentTrack = pick(black(1), hex(u"#fbe5bf"));
    // The dark fill is translucent: over the opaque black track its red of 255 shows as about 145.
    tokens.segmentOn = pick(QColor::fromRgbF(1.0f, 70 / 255.0f, 28 / 255.0f, 0.57f), white(1));
    tokens.segmentOnEdge = pick(QColor::fromRgbF(1.0f, 118 / 255.0f, 118 / 255.0f, 0.42f), QColor(Qt::transparent));
    tokens.segmentOnText = pick(white(1), black(1));
    tokens.segmentText = pick(hex(u"#999999"), hex(u"#a08c70"));
    tokens.dayOn = pick(hex(u"#82372e"), hex(u"#ea8e8e"));
    tokens.button = pick(hex(u"#2b2b2b"), hex(u"#e8e7e5"));
    tokens.buttonHover = pick(hex(u"#414141"), hex(u"#dcdad7"));
    tokens.primary = pick(hex(u"#82372e"), hex(u"#b84a3c"));
    tokens.primaryHover = pick(hex(u"#8f3f35"), hex(u"#c25446"));
    tokens.destructive = pick(hex(u"#711515"), hex(u"#b02020"));
    tokens.destructiveHover = pick(hex(u"#7e1c1c"), hex(u"#bc2a2a"));
    tokens.onAccent = pick(hex(u"#ececec"), hex(u"#ffffff"));
    tokens.divider = pick(white(0.04), black(0.06));
    tokens.icon = pick(hex(u"#d6d6d6"), hex(u"#3d3d3d"));
    tokens.switchOn = pick(hex(u"#96581d"), hex(u"#d27a2c"));
    tokens.switchOnKnob = pick(hex(u"#ececec"), hex(u"#ffffff"));
    tokens.switchOff = pick(hex(u"#414141"), hex(u"#d3d1ce"));
    tokens.switchOffKnob = pick(hex(u"#151515"), hex(u"#ffffff"));
    tokens.backdrop = pick(black(0.4), black(0.25));
    tokens.header1 = pick(hex(u"#ececec"), hex(u"#2e2e2e"));
    tokens.header2 = pick(white(1), black(1));
    tokens.label = pick(hex(u"#bababa"), hex(u"#5c5c5c"));
    tokens.valueLabel = pick(hex(u"#e6e6e6"), hex(u"#333333"));
    tokens.caption = pick(hex(u"#bababa"), hex(u"#6b6b6b"));
    tokens.fieldText = pick(hex(u"#e6e6e6"), hex(u"#2e2e2e"));
    // Dark prompts read at 2:1 on a field and a card; on a chip they are
    // lightened there alone (placeholderOn).
    tokens.placeholder = pick(hex(u"#595959"), hex(u"#a6a6a6"));
    tokens.listItem = pick(hex(u"#bababa"), hex(u"#4d4d4d"));
    // Dark secondary list text: #595959 at its half strength reads at 1.3:1
    // to 1.5:1 on the dark rows and cards; the least lighter grey that reads
    // at 2:1 on them at that strength (a sidebar row's tint the dimmest).
    tokens.listSecondary = pick(hex(u"#939393"), hex(u"#8c8c8c"));
    tokens.glyph = pick(hex(u"#595959"), hex(u"#a6a6a6"));
    return tokens;
}

// Contrast is measured against an opaque colour, so a translucent box is first laid over the card.
// The dark chip, white at 0.1 over #1f1f1f, counts as about 53 per channel, not as white.
QColor TolvaPalette::placeholderOn(const QColor& box) const
{
    // The box as drawn: its opacity and the channels laid in whole 8-bit steps.
    return readableOn(
        placeholder(), QColor(TextInk::over(card(), QColor::fromRgba(box.rgba())).rgb()), RGB::dimmedRatio);
}

// The setting is asked for at each call, not stored in the table, so a change reaches palettes
// that already exist.
QColor TolvaPalette::ground() const
{
    return m_dark && Theme::blackDark() ? m_tokens->blackGround : m_tokens->ground;
}
