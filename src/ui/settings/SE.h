#pragma once

#include "base/RGB.h"

#include <QColor>

/// The colour tokens of the settings-editor kit (the SE controls). Each token
/// but `muted` takes the dark flag of the scheme it is drawn in.
class SE {
public:
    SE() = delete;

    /// Ground of a card.
    static QColor card(bool dark);
    /// Secondary text: labels, card titles, count badges, unchosen segments.
    static const RGB& muted();
    /// Ground of a field box and of the segmented control.
    static QColor box(bool dark);
    /// Border of a field box and of the segmented control (clear when light).
    static QColor boxLine(bool dark);
    /// Track of a switch that is on.
    static QColor switchOn(bool dark);
    /// Text of the chosen segment.
    static QColor text(bool dark);
    /// The platform's primary text colour of the scheme.
    static QColor primary(bool dark);
};
