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
    /// Reports `control`'s text when a visible sibling stacked above it covers
    /// part of its rectangle `box` (the control's own coordinates).
    static bool checkUncovered(const QWidget* control, const QString& text, const QRectF& box);

    /// What was reported since the last take, each (control, text, how) once.
    static QList<Finding> take();
    static void report(const QWidget* control, const QString& text, const QString& how);
};
