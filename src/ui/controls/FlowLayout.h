#pragma once

#include <QLayout>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

/// A layout that places its items left to right at their ideal sizes and
/// wraps them onto new rows, `spacing` points apart both ways. Rows are
/// aligned to the top and the left. An item wider than the bounds sits on a
/// row of its own and gets the bounds' width. The rules are pure functions
/// (measure, place), so they are tested without widgets.
class FlowLayout : public QLayout {
    Q_OBJECT

public:
    /// The width a flow wraps at when nothing proposes one.
    static constexpr double openWidth = 300;

    explicit FlowLayout(double spacing = 4, QWidget* parent = nullptr);
    ~FlowLayout() override;

    /// The size needed by items of ideal `sizes` for a proposed width (none:
    /// open). Includes the spacing after the widest row's last item, capped.
    static QSizeF measure(const QList<QSizeF>& sizes, double spacing, std::optional<double> width);
    /// Where each item goes inside `bounds`, and the size it is offered.
    static QList<QRectF> place(const QList<QSizeF>& sizes, double spacing, const QRectF& bounds);

    double flowSpacing() const { return m_spacing; }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QSizeF> idealSizes() const;
    QSize measured(std::optional<double> width) const;

    double m_spacing;
    QList<QLayoutItem*> m_items;
};
