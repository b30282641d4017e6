#include "app/sheets/Detail.h"

#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

Detail::Detail(const QString& text, QWidget* parent)
    : TolvaLabel(
        text, TolvaFont::listItem(),
        [](const TolvaPalette& palette) {
            QColor ink = palette.listSecondary();
            ink.setAlphaF(float(ink.alphaF() * palette.listSecondaryOpacity()));
            return ink;
        },
        TolvaLabel::Lines::OneCut, parent)
{
}
