#pragma once

#include "ui/style/TolvaPalette.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class QPainter;

/// The ground of panels that float over the calendar: a rounded card in the
/// palette's card colour, lifted by a soft shadow in the light scheme, with an
/// almost invisible outline. It never takes pointer events: clicks go to the
/// content in front of it or to whatever lies beneath.
class TolvaFloatingCardShape : public QWidget {
    Q_OBJECT

public:
    static constexpr double radius = 14;
    /// Room around the card for its shadow; the widget is this much larger
    /// than the card on every side.
    static constexpr int shadowMargin = 12;

    explicit TolvaFloatingCardShape(std::optional<PaletteColour> fill = std::nullopt, QWidget* parent = nullptr);

    std::optional<PaletteColour> fill() const { return m_fill; }
    void setFill(std::optional<PaletteColour> fill);

    /// Draws the card (shadows, fill, outline) with `card` as its shape's
    /// bounds; without `shadows`, fill and outline only (the shadows are then
    /// drawn apart, by `paintShadows`, where they have room).
    static void paint(QPainter& painter, const QRectF& card, bool dark,
        std::optional<PaletteColour> fill = std::nullopt, bool shadows = true);
    static void paintShadows(QPainter& painter, const QRectF& card, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<PaletteColour> m_fill;
};

/// Puts a floating card behind `content` (which must have a parent): a sibling
/// stacked under it that follows its geometry and visibility. Returns the card.
TolvaFloatingCardShape* tolvaFloatingCard(QWidget* content, std::optional<PaletteColour> fill);
