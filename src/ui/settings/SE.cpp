/*
 * Looks each colour up again on every call, from the theme's scales, a fixed hex value or plain
 * black and white, so a widget that passes its current dark flag while painting needs no cached
 * colours.
 */
#include "ui/settings/SE.h"

#include "ui/style/Color.h"
#include "ui/style/Theme.h"

using namespace Qt::StringLiterals;

QColor SE::card(bool dark)
{
    return toColor(dark ? Theme::darkScale()[7] : Theme::gray()[1]);
}

const RGB& SE::muted()
{
    return Theme::settingsMuted();
}

QColor SE::box(bool dark)
{
    return dark ? QColor(Qt::black) : QColor(Qt::white);
}

QColor SE::boxLine(bool dark)
{
    // Zero alpha in light makes SEBox::paintEvent skip the border.
    return dark ? toColor(builtInColour(u"#3c3c3c")) : QColor(Qt::transparent);
}

QColor SE::switchOn(bool dark)
{
    return toColor(builtInColour(dark ? u"#a6a39d" : u"#414141"));
}

QColor SE::text(bool dark)
{
    return dark ? toColor(Theme::darkScale()[0]) : QColor(Qt::black);
}

QColor SE::primary(bool dark)
{
    return dark ? QColor(Qt::white) : QColor(Qt::black);
}
