#pragma once

// A plain button of text: no ground, no bezel; the title in one ink of the
// scheme it paints in. Takes no focus, as the card's other plain buttons.

#include "ui/style/TolvaPalette.h"

#include <QAbstractButton>

#include <optional>

class PlainTextButton : public QAbstractButton {
    Q_OBJECT

public:
    PlainTextButton(const QString& text, PaletteColour ink, QWidget* parent = nullptr);

    /// The ink its title is drawn in now.
    QColor ink() const;
    /// A circle of 8 points in `colour` before the title, 6 points from it.
    void setDot(const QColor& colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaletteColour m_ink;
    std::optional<QColor> m_dot;
};
