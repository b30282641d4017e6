#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

class QFont;
class QWidget;

/// Where the app's text-drawing controls report a text they drew cut, or
/// covered by a neighbour, where their look allows neither (a one-line text
/// "never cut", a wrapped text shown whole, a segment's or button's title).
/// Nothing is checked until watching is on (the end-to-end suite turns it on
/// and fails a row on any finding); the check costs a paint nothing else.
/// Main thread only.
class TextFit {
public:
    TextFit() = delete;

    struct Finding {
        QPointer<const QWidget> control;
        /// The control's class and object name, kept for the message if it is gone.
        QString where;
        QString text;
        /// "cut" or "overlapped by <sibling>".
        QString how;
        /// One line for a failure message.
        QString describe() const;
    };

    static bool watching();
    static void setWatching(bool on);

    /// One line of `text` in `font` drawn into `box` of `control`, never cut:
    /// reports it when its width exceeds the box. Returns true when it fits.
    static bool checkLine(const QWidget* control, const QString& text, const QFont& font, const QRectF& box);
    /// A wrapped text that needs `needed` pixels of height in a box `height` high.
    static bool checkHeight(const QWidget* control, const QString& text, int needed, int height);
    /// Reports `control`'s text, drawn in its rectangle `box` (the control's
    /// own coordinates), when an ancestor's edge cuts part of it off (a
    /// parent too narrow or too short for it; a scroll area's view does not
    /// count), or when a visible sibling stacked above it covers part of it:
    /// one its parent's layout squeezed into it, or one placed there by hand
    /// (not a layer over the whole parent, a see-through decoration, or a
    /// widget marked floating).
    static bool checkUncovered(const QWidget* control, const QString& text, const QRectF& box);
    /// Marks `widget` as floating over its siblings on purpose (a popover,
    /// a toast, a floating panel): what it covers is not reported.
    static void setFloating(QWidget* widget);

    /// What was reported since the last take, each (control, text, how) once.
    static QList<Finding> take();
    static void report(const QWidget* control, const QString& text, const QString& how);
};
