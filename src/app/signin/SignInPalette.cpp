/*
 * Picks the sign-in colours for one appearance, read from the widget's colour scheme when the
 * palette is built. Opaque colours come from a pair of hex strings or the design system; the
 * border and shadow are black or white at low opacity, so they tint whatever lies beneath.
 */
#include "app/signin/SignInPalette.h"

#include "base/RGB.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaPalette.h"

SignInPalette SignInPalette::of(const QWidget* widget)
{
    return SignInPalette(ColorScheme::isDark(widget));
}

QColor SignInPalette::hex(QStringView dark, QStringView light) const
{
    // Every value of the table is a fixed, valid colour.
    return toColor(RGB::fromHex(m_dark ? dark : light).value_or(RGB::fallback()));
}

QColor SignInPalette::field() const
{
    return TolvaPalette(m_dark).signInField();
}

QColor SignInPalette::orLine() const
{
    QColor colour = hex(u"#bababa", u"#b1b1b1");
    if (m_dark)
        colour.setAlphaF(0.33f);
    return colour;
}

QColor SignInPalette::edge() const
{
    return m_dark ? QColor::fromRgbF(1, 1, 1, 0.13f) : QColor::fromRgbF(0, 0, 0, 0.25f);
}

QColor SignInPalette::shadow() const
{
    return QColor::fromRgbF(0, 0, 0, m_dark ? 0.13f : 0.29f);
}
