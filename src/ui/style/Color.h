#pragma once

#include "base/RGB.h"
#include "ui/style/RGBColor.h"

#include <QColor>

/// `ink`, or the nearest shade of it toward black (on a light ground) or
/// white (on a dark one) whose contrast with the opaque `ground` is at least
/// `ratio`: a coloured text (a state, an error) that reads on its ground.
QColor readableOn(const QColor& ink, const QColor& ground, double ratio = 4.5);
/// The ink of an error's or a clash's text: the danger colour in the shade
/// that reads on a card of the scheme.
QColor dangerText(bool dark);
