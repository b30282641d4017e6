#pragma once

#include "ui/controls/TolvaAbstractButton.h"

#include <QString>

/// A 10 × 7 glyph button of a stepper: the symbol ("plus", "minus") at 6
/// points, in the palette's glyph ink, with no look of its own.
class StepGlyph : public TolvaAbstractButton {
public:
    explicit StepGlyph(const QString& symbol, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_symbol;
};
