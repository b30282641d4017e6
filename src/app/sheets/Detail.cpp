/*
 * Builds the two kinds of one-line label a link card uses, both in the list-item face and cut when
 * too long. Their inks are functions of the palette rather than fixed colours.
 */
#include "app/sheets/Detail.h"

#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

Detail::Detail(const QString& text, QWidget* parent)
    : TolvaLabel(
        text, TolvaFont::listItem(),
        [](const TolvaPalette& palette) {
            QColor ink = palette.listSecondary();
            // Multiplies the ink's own alpha, so a translucent ink stays translucent: 0.8 at
            // opacity 0.5 becomes 0.4.
            ink.setAlphaF(float(ink.alphaF() * palette.listSecondaryOpacity()));
            return ink;
        },
        TolvaLabel::Lines::OneCut, parent)
{
    // Its natural width in a row of details, shrinking only when the row must.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

TolvaLabel* Detail::title(const QString& text)
{
    auto* label = new TolvaLabel(
        text, TolvaFont::listItem(), [](const TolvaPalette& palette) { return palette.listItem(); },
        TolvaLabel::Lines::OneCut);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}
