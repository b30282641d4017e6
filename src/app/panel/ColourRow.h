#pragma once

// The colour row of an event card or a draft: a line of 16-point swatches,
// the current one checked. The swatch under the pointer writes its tip into
// the card's shared `hoveredColour`, so one tooltip shows at a time; the row
// paints the hovered swatch above its neighbours and shows its tooltip above
// the row, over whatever lies there.

#include "app/panel/CardView.h"
#include "ui/controls/AccessibleItems.h"
#include "ui/style/Animator.h"

#include <QWidget>

class SwatchTip;

class ColourRow : public QWidget, public AccessibleItems {
    Q_OBJECT

public:
    // A screen reader's group of radio buttons, one per swatch, named by its
    // tip, the event's colour checked; a press picks it.
    int accessibleItemCount() const override { return int(m_swatches.size()); }
    QString accessibleItemName(int index) const override { return m_swatches.value(index).tip; }
    QRect accessibleItemRect(int index) const override { return swatchRect(index).toAlignedRect(); }
    QAccessible::State accessibleItemState(int index) const override;
    void accessibleItemPress(int index) override;
    QAccessible::Role accessibleItemRole(int) const override { return QAccessible::RadioButton; }
    QAccessible::Role containerRole() const override { return QAccessible::Grouping; }

    static constexpr double diameter = 16;
    static constexpr double spacing = 5;
    /// How far the tooltip's top stands above the swatch's top.
    static constexpr double tipRise = 24;

    ColourRow(InspectorView& view, QList<InspectorView::Swatch> swatches, QWidget* parent = nullptr);
    ~ColourRow() override;

    const QList<InspectorView::Swatch>& swatches() const { return m_swatches; }
    /// Takes new swatches without a new row (the marks move in place).
    void setSwatches(QList<InspectorView::Swatch> swatches);
    /// The circle of swatch `index`.
    QRectF swatchRect(int index) const;
    /// The tooltip on screen, if one shows.
    QString shownTip() const;
    /// The tooltip's widget (tests).
    SwatchTip* tip() const { return m_tip.data(); }

    QSize sizeHint() const override;

    /// Paints one swatch into `circle`.
    static void paintSwatch(QPainter& painter, const QRectF& circle, const RGB& colour, bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<int> indexAt(const QPointF& point) const;
    /// The pointer moved onto `index` (none: off every swatch).
    void hover(std::optional<int> index);
    /// Shows or hides the tooltip for the card's `hoveredColour`.
    void followHover();

    ShownCard m_view;
    QList<InspectorView::Swatch> m_swatches;
    std::optional<int> m_pressed;
    std::optional<QString> m_hovered;
    QPointer<SwatchTip> m_tip;
};

/// The colour row's tooltip: white text on a dark rounded plate, fading in
/// and out. It lies in the row's window, above the other widgets, and never
/// takes the pointer.
class SwatchTip : public QWidget {
    Q_OBJECT

public:
    explicit SwatchTip(QWidget* parent);

    QString text() const { return m_text; }
    double opacity() const { return m_opacity.value(); }
    /// Shows `text` with its top-centre at `anchor` (in the parent's coordinates).
    void present(const QString& text, const QPointF& anchor);
    void dismiss();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    Animator m_opacity;
};
