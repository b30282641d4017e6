#pragma once

#include "base/RGB.h"
#include "ui/controls/AccessibleControl.h"
#include "ui/list/ListKit.h"

#include <QColor>
#include <QWidget>

#include <optional>

class ListMover;
class QMouseEvent;

/// A list row led by a coloured check box: the box, the name after it, and a
/// tinted ground. A press and release on the box acts on the box alone
/// (`boxClicked`); a click elsewhere on the row is the row's (`rowClicked`),
/// and the row's press flash is `flash`. A screen reader hears a check box (a
/// list item where the row has no box) named as the row, ticked and selected
/// as drawn; its toggle acts as a click on the box, its press as a click on
/// the middle of the row. What a row shows comes from `face` and `ground`,
/// read on every paint.
class ListCheckRow : public QWidget, public AccessibleControl {
    Q_OBJECT

public:
    QAccessible::Role accessibleRole() const override;
    QString accessibleText() const override { return face().name; }
    QAccessible::State accessibleState() const override;
    bool accessibleToggle() override;

    /// The checkbox's frame (its hit area) and the box, and where the name starts.
    QRectF checkboxFrame() const;
    QRectF checkboxBox() const;
    double nameStart() const;

    bool hovered() const { return m_hover; }
    bool pressed() const { return m_pressed; }
    void setMover(ListMover* mover) { m_mover = mover; }

protected:
    /// What the row shows.
    struct Face {
        QString name;
        RGB colour;
        /// Whether the box is ticked; none: the row has no box.
        std::optional<bool> box;
        bool dashed = false;
        /// The name is drawn (not while something edits it in place).
        bool nameShown = true;
        /// The opacity of the box and the name.
        double opacity = 1;
        bool selectable = false;
        bool selected = false;
    };

    ListCheckRow(double height, double fontSize, QWidget* parent = nullptr);

    virtual Face face() const = 0;
    /// The ground's colour now; a transparent one: no ground.
    virtual QColor ground(bool dark) const = 0;
    /// The name's ink for `face`: the label's, at the name's opacity.
    virtual QColor nameInk(bool dark, const Face& face) const;
    /// Drawn over the ground, under the box and the name.
    virtual void paintOutline(QPainter& painter, const QRectF& whole, bool dark) const;
    /// A click on the box; `event` is none for a screen reader's toggle.
    virtual void boxClicked(const QMouseEvent* event) = 0;
    virtual void rowClicked(const QMouseEvent* event) = 0;
    /// The pointer came in (true) or went.
    virtual void hoverChanged(bool inside);

    /// The press flash of the row.
    void flash();
    bool isDark() const { return m_scheme.isDark(this); }
    double fontSize() const { return m_fontSize; }

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double m_height;
    double m_fontSize;
    bool m_hover = false;
    bool m_pressed = false;
    bool m_boxDown = false;
    PressSpring m_rowSpring { true };
    PressSpring m_boxSpring { false };
    ListMover* m_mover = nullptr;
    KnownScheme m_scheme;
};
