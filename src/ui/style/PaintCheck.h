#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>

#include <array>
#include <functional>

class QImage;
class QWidget;

namespace paintcheck {
/// Set while a paint from nothing is under way (PaintCheck::Fresh); read on
/// every paint, so it is a plain flag rather than a call.
extern bool freshPaint;
/// The way that paint draws (PaintCheck::Way).
extern int freshWay;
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
    /// Turns the check on or off; on, every frame of every window is checked
    /// (unless frames are left to `checkWindows`).
    static void setOn(bool on);
    /// Whether each frame of every window, each paint of a layer view and each
    /// render of a layer tree is checked as it happens (on by default); off,
    /// only when asked (`checkWindows`: the end-to-end suites' scenes, whose
    /// timing a check of every frame would change).
    static void setEveryFrame(bool every);
    static bool everyFrame();
    /// Whether the frame of a window is being checked now: a layer view's
    /// paint within it is checked with the window's.
    static bool inCheckedFrame();
    /// Whether a paint from nothing also lays out from nothing: a view whose
    /// tree is laid out from what it shows (the calendar grid) paints, while
    /// at rest, a tree laid out anew from that into a view of its own, so a
    /// part laid out for a state the view has since left (a scroll, a new
    /// week) is a finding. Off by default: suites that hold a view's settled
    /// frames to it turn it on.
    static void setLaysOut(bool laysOut);
    static bool laysOut();

    /// Whether the paint under way is one from nothing.
    static bool fresh() { return paintcheck::freshPaint; }
    /// The ways a layer may be drawn: directly, a rounded body from tiles (a
    /// layer moving, or just shown); directly, a body by its outline's path
    /// (a layer whose looks animate); or from a picture of its subtree (a
    /// layer at rest). A frame holds layers drawn each way, so a pixel of it
    /// is sound when it is what a paint from nothing draws in one of them.
    enum class Way { Direct, DirectByPaths, AsPictures };
    static constexpr std::array<Way, 3> ways { Way::Direct, Way::DirectByPaths, Way::AsPictures };
    static Way way() { return Way(paintcheck::freshWay); }
    /// A paint from nothing, drawn that way, for as long as it lives.
    class Fresh {
    public:
        explicit Fresh(Way way = Way::Direct);
        ~Fresh();
        Fresh(const Fresh&) = delete;
        Fresh& operator=(const Fresh&) = delete;

    private:
        bool m_before;
        int m_beforeWay;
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
    /// Checks every visible top-level window once the frames already asked for are shown.
    static int checkWindows();
    /// Compares pictures of `widget` of its size at the same pixel ratio:
    /// `shown` what it left, `fresh` its paints from nothing in the ways it
    /// may be drawn, within `within` (device pixels; empty: all). The pixels
    /// that differ from every one are reported as findings of the deepest
    /// visible widgets under them (`widget` itself when `deep` is false).
    /// Returns the number of findings.
    static int compare(const QWidget* widget, const QImage& shown, const QList<QImage>& fresh, const QString& what,
        bool deep = true, const QRegion& within = {});
    /// What two pixels may differ by and count as the same: a translucent
    /// subtree kept as a picture is blended once where painted directly each
    /// of its drawings is, and antialiased edges drawn from tiles are placed
    /// to an eighth of a pixel; such pixels round apart by up to this much in
    /// a channel. A stale or missing part differs by far more.
    static constexpr int rounding = 8;
    /// The region (device pixels, within `within`; empty: all) where `shown`
    /// differs (by more than `rounding`) from every picture of `fresh`, all
    /// of the same size, and the largest difference of a channel there.
    static QRegion difference(
        const QImage& shown, const QList<QImage>& fresh, int* largest = nullptr, const QRegion& within = {});

    /// Keeps a finding (each once), logs it, and hands it to the failure
    /// hook if one is set (a test suite fails the test under way there).
    static void report(const Finding& finding);
    static void setFailure(std::function<void(const Finding&)> failure);
    /// What was found since the last take, each (where, parts, region) once.
    static QList<Finding> take();
    /// The findings as lines for a failure message.
    static QString describe(const QList<Finding>& findings);
};
