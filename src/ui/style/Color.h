#pragma once

#include "base/RGB.h"
#include "ui/style/RGBColor.h"

#include <QColor>

/// `ink` itself when its contrast with the opaque `ground` is at least
/// `ratio`; else the nearest shade of it toward black (on a light ground) or
/// white (on a dark one) that is: a coloured text (a state, an error) that
/// keeps its colour wherever it reads.
QColor readableOn(const QColor& ink, const QColor& ground, double ratio = RGB::readableRatio);
/// The ink of an error's or a clash's text: the danger colour in the shade
/// that reads on a card of the scheme.
QColor dangerText(bool dark);
