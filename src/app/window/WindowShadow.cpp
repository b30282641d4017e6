#include "app/window/WindowShadow.h"

#include "ui/style/SoftShadow.h"

// The window's shadows are the design system's soft shadow.
namespace windowshadow {

double reach(double blur)
{
    return softshadow::reach(blur);
}

QImage make(const QPainterPath& outline, double blur, double opacity, double ratio)
{
    return softshadow::make(outline, blur, opacity, ratio);
}

} // namespace windowshadow
