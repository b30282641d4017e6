/*
 * Fixes the font, ink and wrapping of a TolvaLabel for caption text.
 */
#include "ui/controls/EditorCaption.h"

#include "ui/style/TolvaFont.h"

EditorCaption::EditorCaption(const QString& text, QWidget* parent)
    : TolvaLabel(
        text, TolvaFont::caption(), [](const TolvaPalette& p) { return p.caption(); }, Lines::Wrapped, parent)
{
}
