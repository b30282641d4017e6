#pragma once

// One line of text that never asks for more width than it gets: a long name
// or address ends in an ellipsis instead of widening the card. With an ink,
// the colour is the palette token of the scheme it paints in.

#include "app/panel/LineLabel.h"
#include "ui/style/TolvaPalette.h"

#include <functional>

class FittedLabel : public LineLabel {
    Q_OBJECT

public:
    using Ink = std::function<QColor(const TolvaPalette&)>;

    explicit FittedLabel(const QString& text, Ink ink = {}, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ink m_ink;
};
