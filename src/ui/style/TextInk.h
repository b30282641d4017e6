#pragma once

#include "ui/style/TolvaPalette.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>

#include <optional>
#include <utility>

class QImage;
class QWidget;

/// Whether the texts of a window can be read: each text the window draws,
/// in the ink it is drawn with (its pen, with its opacity), against the
/// ground it lands on in a picture of the same window. A text a user types,
/// a field's value and every label needs a contrast ratio of 4.5:1 (3:1 for
/// large text); a placeholder, and a text its control dims on purpose,
/// needs the ratio its own colours give and never less than 2:1. A text
/// something else is drawn over (a sheet, a backdrop, a floating card) is
/// not read where it lies and is not checked. The end-to-end suites check
/// every picture they keep. Main thread only.
class TextInk {
public:
    TextInk() = delete;

    struct Finding {
        /// The control that drew the text: its class and object name.
        QString where;
        QString text;
        QColor ink; ///< as laid over the ground
        QColor ground;
        double ratio = 0;
        double needed = 0;
        /// Where the text lies in the window.
        QRect box;
        /// One line for a failure message.
        QString describe() const;
    };

    /// The relative luminance of an opaque colour (WCAG 2.x).
    static double luminance(const QColor& colour);
    /// The contrast ratio of two opaque colours, from 1 to 21.
    static double contrast(const QColor& a, const QColor& b);
    /// `ink`, with its alpha, laid over the opaque `ground`.
    static QColor over(const QColor& ground, const QColor& ink);
    /// The ratio a text of `pixelSize` (bold or not) needs when nothing dims it.
    static double needed(double pixelSize, bool bold);

    /// Marks the texts `widget` and its children draw as dimmed on purpose:
    /// they need at least the ratio of `ink` on `ground` in the scheme they
    /// draw in, and never less than 2:1.
    static void setDimmed(QWidget* widget, PaletteColour ink, PaletteColour ground);
    /// The same with the look's ink alone, laid over the ground the text lands on.
    static void setDimmed(QWidget* widget, PaletteColour ink);
    /// Marks (or no longer marks) the texts of `widget` as dimmed on purpose
    /// in the ink they are drawn with: they need 2:1.
    static void setDimmed(QWidget* widget, bool dimmed);

    /// While one lives, the texts a paint draws are dimmed on purpose: they
    /// need at least the ratio of `ink` (the colour their look gives them,
    /// with its alpha) on `ground` (on the ground they land on when none is
    /// given), and never less than 2:1. Costs a paint two colour copies.
    class Dim {
    public:
        explicit Dim(const QColor& ink, const QColor& ground = QColor());
        ~Dim();
        Dim(const Dim&) = delete;
        Dim& operator=(const Dim&) = delete;

    private:
        QColor m_ink;
        QColor m_ground;
        const Dim* m_outer;
        friend class TextInk;
    };
    /// The innermost dim alive: its ink and ground.
    static std::optional<std::pair<QColor, QColor>> dimNow();

    /// The texts of `window` (a widget drawn as a whole, with its children)
    /// that do not read against their ground in `picture`, a picture of
    /// `window` as it stands (`QWidget::grab()`).
    static QList<Finding> check(QWidget* window, const QImage& picture);
};
