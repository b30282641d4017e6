/*
 * Gives the placeholder row its fixed height and nothing to draw.
 */
#include "app/chrome/ChromeStandIns.h"

namespace standin {

CombinedPicks::CombinedPicks(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(int(height));
}

} // namespace standin
