#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;
class QWidget;

/// The look shared by the typed fields and their drop-downs.
namespace WhenLook {

/// The system font at `pixelSize` with digits all of one width (`TolvaFont::digits`).
QFont digits(int pixelSize, QFont::Weight weight = QFont::Normal);

/// The fill of a field's box: the palette's focused chip colour while the
/// field has the focus, else its chip colour.
QColor boxFill(const QWidget* widget, bool focused);
/// Paints a field's box: a rounded rectangle of `radius` with the fill above;
/// no border and no focus ring.
void paintBox(QPainter& painter, const QRectF& rect, const QWidget* widget, bool focused, double radius = 7);

/// The primary ink of `widget`'s scheme at `opacity` (row hover and marks).
QColor primary(const QWidget* widget, double opacity = 1);
/// The secondary ink of `widget`'s scheme.
QColor secondary(const QWidget* widget);

} // namespace WhenLook
