#pragma once

#include "base/RGB.h"
#include "ui/style/TolvaPalette.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>

#include <optional>
#include <utility>

class QImage;
class QPainter;
class QWidget;

namespace textink {
/// Set while a check reads what a paint draws (TextInk::reading); read where
/// views draw texts as pictures, so it is a plain flag rather than a call.
extern bool reading;
} // namespace textink

/// Whether the texts of a window can be read: each text the window draws,
/// in the ink it is drawn with (its pen, with its opacity), against the
/// ground it lands on in a picture of the same window. A text a user types,
/// a field's value and every label needs a contrast ratio of 3:1, whatever
/// its size (RGB::readableRatio); a placeholder, a disabled control's text
/// and a text its look dims on purpose need 2:1 (RGB::dimmedRatio). A text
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
    /// The ratio a text needs when nothing dims it: 3:1 (RGB::readableRatio).
    static constexpr double needed() { return RGB::readableRatio; }
    /// The ratio a text dimmed on purpose needs: 2:1 (RGB::dimmedRatio).
    static constexpr double neededDimmed() { return RGB::dimmedRatio; }

    /// Marks the texts `widget` and its children draw as dimmed on purpose, in
    /// the look's `ink` on `ground` (as the scheme they draw in gives them):
    /// they need 2:1.
    static void setDimmed(QWidget* widget, PaletteColour ink, PaletteColour ground);
    /// The same with the look's ink alone, laid over the ground the text lands on.
    static void setDimmed(QWidget* widget, PaletteColour ink);
    /// Marks (or no longer marks) the texts of `widget` as dimmed on purpose
    /// in the ink they are drawn with: they need 2:1.
    static void setDimmed(QWidget* widget, bool dimmed);

    /// While one lives, the texts a paint draws are dimmed on purpose (`ink`:
    /// the colour their look gives them, with its alpha; `ground`: where
    /// they land when none is given): they need 2:1. Costs a paint two
    /// colour copies.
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
    /// `window` as it stands (`QWidget::grab()`). While it reads pictures
    /// (`setReadsPictures`), the window is painted from nothing for it
    /// (PaintCheck::Fresh), so views that keep pictures of their texts (the
    /// canvas's layers, the month view's rows) draw them anew and tell them
    /// (`note`).
    static QList<Finding> check(QWidget* window, const QImage& picture);
    /// Whether `check` also reads the texts views draw as pictures (off by
    /// default): the window is then painted from nothing for it.
    static void setReadsPictures(bool reads);
    static bool readsPictures();

    /// Whether a check reads the texts a paint draws now: views that draw
    /// texts as pictures (a layer's typeset text, a month row's bitmap) tell
    /// them then. One flag read.
    static bool reading() { return textink::reading; }

    /// A text a view draws as a picture.
    struct Drawn {
        QString text;
        QRectF box; ///< where it lies, in the coordinates of the painter it was told with
        QColor ink; ///< with its alpha and the painter's opacity
        double pixelSize = 0;
        bool bold = false;
        /// Dimmed on purpose by its look (a day outside the month, a past
        /// day's number): it needs 2:1.
        bool dimmed = false;
    };
    /// Tells a text drawn as a picture while a check reads (nothing
    /// otherwise), after the picture is laid down: `box` is in `painter`'s
    /// coordinates, cut to its clip. With a `Gather` alive, the text waits in
    /// it: the picture it is drawn into is laid down later.
    static void note(const QPainter& painter, Drawn drawn);
    /// Tells an opaque fill a view draws into a picture while a check reads
    /// (nothing otherwise): a text told before it that lies wholly under it
    /// is hidden (a label under a badge) and is not read.
    static void cover(const QPainter& painter, const QRectF& box);
    /// Whether a fill of `colour` laid over a text hides it: opaque, or laid
    /// at 70 % or more (a card over the events, which show through it
    /// without being read).
    static bool hides(const QColor& colour) { return colour.alphaF() >= 0.695f; }

    /// Keeps the texts told while it lives, drawn into a picture that is
    /// laid down after (a view's picture of its layer tree); `land` tells
    /// them where the picture lands.
    class Gather {
    public:
        Gather();
        ~Gather();
        Gather(const Gather&) = delete;
        Gather& operator=(const Gather&) = delete;
        /// Tells the texts kept, the picture having been laid down by
        /// `painter` at its coordinates' origin (one logical pixel of the
        /// picture to one of the painter).
        void land(const QPainter& painter);

    private:
        QList<Drawn> m_texts;
        QList<QRectF> m_covers; ///< by their place in `m_order`
        /// The texts (their index, from 0) and covers (-1 - their index) in the order told.
        QList<qsizetype> m_order;
        Gather* m_outer;
        friend class TextInk;
    };
};
