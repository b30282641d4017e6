#pragma once

#include "ui/controls/AccessibleItems.h"

#include <QWidget>

#include <optional>

/// A one-row colour picker over the fixed swatches: eleven 15-point circles,
/// the chosen one (matched case-insensitively) marked with a check. A click
/// reports the swatch's hex string, or none when it was the chosen one. A
/// screen reader finds the swatches as radio buttons named by their colour
/// ("Red"), the chosen one checked, pressed as a click picks them.
class TolvaSwatches : public QWidget, public AccessibleItems {
    Q_OBJECT

public:
    static constexpr double diameter = 15;
    static constexpr double spacing = 4.9;

    explicit TolvaSwatches(const std::optional<QString>& selected = std::nullopt, QWidget* parent = nullptr);

    std::optional<QString> selected() const { return m_selected; }
    void setSelected(const std::optional<QString>& selected);
    /// The index of the marked swatch, if any.
    std::optional<int> markedIndex() const;
    /// The circle of swatch `index`.
    QRectF swatchRect(int index) const;

    QSize sizeHint() const override;

    /// The spoken name of swatch `index` ("Red"…).
    static QString swatchName(int index);

    int accessibleItemCount() const override;
    QString accessibleItemName(int index) const override { return swatchName(index); }
    QRect accessibleItemRect(int index) const override { return swatchRect(index).toAlignedRect(); }
    QAccessible::State accessibleItemState(int index) const override;
    void accessibleItemPress(int index) override;
    QAccessible::Role accessibleItemRole(int) const override { return QAccessible::RadioButton; }
    QAccessible::Role containerRole() const override { return QAccessible::Grouping; }

Q_SIGNALS:
    void picked(const std::optional<QString>& hex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<int> indexAt(const QPointF& point) const;

    std::optional<QString> m_selected;
    std::optional<int> m_pressed;
};
