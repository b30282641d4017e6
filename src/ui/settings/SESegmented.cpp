/*
 * Hands a fixed look to the base segmented control, which supplies the behaviour; only sizes and
 * colours are decided here.
 */
#include "ui/settings/SESegmented.h"

#include "ui/settings/SE.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"

SESegmented::SESegmented(QList<Option> options, QVariant selection, bool disabled, QWidget* parent)
    : TolvaSegmented(std::move(options), std::move(selection), disabled, 24, seLook(), parent)
{
}

TolvaSegmented::Look SESegmented::seLook()
{
    Look look;
    look.inset = 3;
    look.trackRadius = 8;
    look.indicatorRadius = 6;
    look.labelSize = 12;
    look.boldSelected = false;
    // The scheme comes in as an argument, so one look answers for both light and dark.
    look.colours = [](bool dark) {
        return Colours { SE::box(dark), SE::boxLine(dark), toColor(dark ? Theme::darkScale()[5] : Theme::gray()[1]),
            Qt::transparent, toColor(SE::muted()), SE::text(dark) };
    };
    return look;
}
