#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>

#include <functional>

class QImage;
class QWidget;

namespace paintcheck {
/// Set while a paint from nothing is under way (PaintCheck::Fresh); read on
/// every paint, so it is a plain flag rather than a call.
extern bool freshPaint;
} // namespace paintcheck

/// A test switch that holds every frame to a paint from nothing. While it is
/// on, each frame a window shows is followed by a paint of the same window in
/// which every view leaves out what it kept of earlier paints (a layer view's
/// backing, its subtrees' pictures, tiles, typeset texts and painted bounds; a
/// month row's bitmap; a list's row pictures), into an image of its own; any
/// pixel where that image and what the frame left in the window's backing
/// store differ is a finding, naming the widget, the parts it names (a layer
/// view names its layers) and the region. A layer view also holds each of its
/// own paints to a paint of its tree from nothing, whatever device it paints
/// into.
///
/// Views that keep what they painted ask `fresh()` and, while it is true,
/// paint everything anew without writing what they keep. Off unless
/// TOLVA_PAINT_CHECK=1 is set at start or a test turns it on; off, a paint
/// pays one test of a flag. Main thread only.
class PaintCheck {
public:
    PaintCheck() = delete;

    static bool on();
    /// Turns the check on or off; on, every frame of every window is checked.
    static void setOn(bool on);

    /// Whether the paint under way is one from nothing.
    static bool fresh() { return paintcheck::freshPaint; }
    /// A paint from nothing for as long as it lives.
    class Fresh {
    public:
        Fresh();
        ~Fresh();
        Fresh(const Fresh&) = delete;
        Fresh& operator=(const Fresh&) = delete;

    private:
        bool m_before;
    };

    /// What a view names of its parts in a region of it (its own
    /// coordinates): a layer view, the layers drawn there.
    class Parts {
    public:
        virtual ~Parts() = default;
        virtual QString partsIn(const QRegion& region) const = 0;
    };

    struct Finding {
        /// The widget (its class and name, and those of its named ancestors).
        QString where;
        /// The parts it names in the region, if any.
        QString parts;
        /// What was compared: "frame" (the window's backing store) or "paint" (a view's own paint).
        QString what;
        /// The differing pixels' bounds, in the widget's coordinates.
        QRect region;
        int pixels = 0;
        int largest = 0; ///< the largest difference of a channel
        /// One line for a failure message.
        QString describe() const;
    };

    /// Checks `window` (a top-level widget) now: what its backing store
    /// holds against a paint of it from nothing. Returns the number of findings.
    static int checkWindow(QWidget* window);
    /// Compares two pictures of `widget` of its size at the same pixel ratio:
    /// `shown` what it left, `fresh` its paint from nothing, within `within`
    /// (device pixels; empty: all). The differing pixels are reported as
    /// findings of the deepest visible widgets under them (`widget` itself
    /// when `deep` is false). Returns the number of findings.
    static int compare(const QWidget* widget, const QImage& shown, const QImage& fresh, const QString& what,
        bool deep = true, const QRegion& within = {});
    /// The region (device pixels) where two pictures of the same size differ,
    /// and the largest difference of a channel there.
    static QRegion difference(const QImage& shown, const QImage& fresh, int* largest = nullptr);

    /// Keeps a finding (each once), logs it, and hands it to the failure
    /// hook if one is set (a test suite fails the test under way there).
    static void report(const Finding& finding);
    static void setFailure(std::function<void(const Finding&)> failure);
    /// What was found since the last take, each (where, parts, region) once.
    static QList<Finding> take();
    /// The findings as lines for a failure message.
    static QString describe(const QList<Finding>& findings);
};
