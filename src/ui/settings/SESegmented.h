#pragma once

#include "ui/controls/TolvaSegmented.h"

/// The settings kit's segmented control: the design system's control (a
/// click on another segment reports through chosen(); a selection passed
/// back after a click slides, one changed elsewhere jumps) in the kit's
/// look: the box colours with a 1-point border, 12-point medium labels,
/// segments at least 24 points high.
class SESegmented : public TolvaSegmented {
    Q_OBJECT

public:
    SESegmented(QList<Option> options, QVariant selection, bool disabled = false, QWidget* parent = nullptr);

    static Look seLook();
};
