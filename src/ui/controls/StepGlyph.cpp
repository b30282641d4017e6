/*
 * Draws a small fixed-size symbol button, looking the symbol up at each paint.
 */
#include "ui/controls/StepGlyph.h"

#include "ui/icons/IconView.h"
#include "ui/icons/SystemSymbol.h"
#include "ui/style/TolvaPalette.h"

#include <QPainter>

#include <optional>

StepGlyph::StepGlyph(const QString& symbol, QWidget* parent)
    : TolvaAbstractButton(parent)
    , m_symbol(symbol)
{
    setFixedSize(10, 7);
    setAccessibleName(symbol);
}

void StepGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A 6 × 6 frame centred in 10 × 7 starts at (2, 0.5). An unknown symbol paints nothing.
    if (const std::optional<Icon> glyph = SystemSymbol::icon(m_symbol))
        IconView::paint(painter, *glyph, QRectF(2, 0.5, 6, 6), TolvaPalette::of(this).glyph());
}
