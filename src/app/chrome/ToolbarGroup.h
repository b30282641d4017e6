#pragma once

#include <QColor>
#include <QPainterPath>
#include <QWidget>

#include <optional>

class QHBoxLayout;

/// The rounded ground (31 high, radius 8) that holds toolbar buttons side by
/// side without spacing. The ground is the tint, else the theme's group
/// ground. Its children cut their fills with `shapeFor`, so the end buttons
/// round their outer corners, antialiased.
class ToolbarGroup : public QWidget {
    Q_OBJECT

public:
    static constexpr double height = 31;
    static constexpr double radius = 8;

    explicit ToolbarGroup(std::optional<QColor> tint = std::nullopt, QWidget* parent = nullptr);

    void addWidget(QWidget* widget);
    std::optional<QColor> tint() const { return m_tint; }
    void setTint(std::optional<QColor> tint);
    /// The ground drawn now.
    QColor ground() const;

    /// The part of `child` that its fill may cover, in the child's
    /// coordinates: its rectangle cut to the rounded group it sits in (the
    /// plain rectangle outside a group).
    static QPainterPath shapeFor(const QWidget* child);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
    std::optional<QColor> m_tint;
};
