/*
 * Hands the base switch its sizes and a function that picks its colours for the scheme.
 */
#include "ui/settings/SESwitch.h"

#include "ui/settings/SE.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"

SESwitch::SESwitch(bool isOn, std::optional<QColor> color, bool disabled, QWidget* parent)
    : TolvaSwitch(isOn, seLook(color), disabled, parent)
{
}

TolvaSwitch::Look SESwitch::seLook(std::optional<QColor> color)
{
    // The colour is captured by value because the function outlives this call; the default is
    // looked up per scheme.
    return { { 30, 16, 12 }, 0, [color](bool dark) {
                const QColor on = color.value_or(SE::switchOn(dark));
                const QColor offTrack = toColor(dark ? Theme::darkScale()[4] : Theme::gray()[2]);
                // In the dark scheme border and track take the same step, so no edge stands out.
                const QColor offBorder = toColor(dark ? Theme::darkScale()[4] : Theme::gray()[3]);
                return Colours { on, offTrack, Qt::transparent, offBorder, Qt::white, Qt::white,
                    dark ? QColor(0, 0, 0, 26) : QColor(Qt::transparent) };
            } };
}
