#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

#include <optional>

class QPainter;
class QWidget;

/// The ground of every card of the range panel: in the light scheme the
/// design system's floating card; in the dark one a card with two stacked
/// shadows and a white hairline just outside its edge, so that the cards
/// stand out on a dark window. The shadows are built once per card size.
namespace RangeCardShape {

inline constexpr double radius = 14;
/// How far the ground's shadows reach beyond the card.
inline constexpr int margin = 10;

/// Draws the ground for a card with the bounds `card`; no fill means the
/// palette's card colour. Without `shadows`, fill and edge only.
void paint(
    QPainter& painter, const QRectF& card, bool dark, std::optional<QColor> fill = std::nullopt, bool shadows = true);
/// The shadows alone, for a card with the bounds `card`.
void paintShadows(QPainter& painter, const QRectF& card, bool dark);
/// The card ground of a lit or unlit card `widget`: lighting changes only the
/// fill. Its shadows are drawn behind the panel where the panel leaves room
/// for them (`RangeCardShadows`), else here.
void paintGround(QPainter& painter, const QRectF& card, QWidget* widget, bool lit);
/// The dark scheme's two shadows of a card of `size` at the density `ratio`,
/// drawn together once per size and kept (a few dozen sizes at most).
const QImage& darkShadow(const QSizeF& size, double ratio);

} // namespace RangeCardShape
