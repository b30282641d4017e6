#pragma once

#include <QPointer>
#include <QWidget>

/// The outer shape of the edit panel: a column exactly the editor's width.
/// Docked in the window it takes all the height it is offered, its content at
/// the top, with no card. Floating in the inspector panel it is as high as
/// its content, drawn as a floating card, and every change of that height
/// asks the inspector to re-place the panel on the next turn of the event loop.
///
/// The window tells a docked editor's header how much room to leave at its
/// leading edge through `setDockedHeaderInset` on any ancestor; descendants
/// read it with `dockedHeaderInset` (0 where nobody set it).
class EditorFrame : public QWidget {
    Q_OBJECT

public:
    /// `content` is taken over; with `tolva` the floating card takes the palette's ground as its fill.
    EditorFrame(QWidget* content, bool docked, bool tolva = false, QWidget* parent = nullptr);

    bool docked() const { return m_docked; }
    bool tolva() const { return m_tolva; }
    QWidget* content() const { return m_content; }
    /// The floating content's last measured height; 0 before the first measurement.
    double measuredHeight() const { return m_height; }

    /// The leading room of a docked header: the nearest value set on `widget` or an ancestor, else 0.
    static double dockedHeaderInset(const QWidget* widget);
    /// Sets the value for `widget` and its descendants, and tells them.
    static void setDockedHeaderInset(QWidget* widget, double inset);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// The floating content's height changed (also its first measurement).
    void heightChanged(double height);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void measure();
    double contentHeight() const;

    QPointer<QWidget> m_content;
    bool m_docked;
    bool m_tolva;
    double m_height = 0;
};
