#pragma once

#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <utility>

/// The dark scheme's shadows of the range panel's cards, drawn behind the
/// panel by an ancestor with room around it (the inspector's translucent
/// panel leaves its shadow inset around its content), so that a card's
/// shadow is cut neither by the card's own rectangle nor by the column's. A
/// card with no such ancestor draws its shadows itself.
class RangeCardShadows : public QWidget {
    Q_OBJECT

public:
    /// Takes the shadows of `card`'s ground, `ground` in its coordinates: true
    /// when a layer behind draws them (the card then draws fill and edge only).
    static bool take(QWidget* card, const QRectF& ground, bool dark);

    /// The layer under `card`'s panel, if one draws its shadows (tests).
    static RangeCardShadows* behind(const QWidget* card);
    /// The cards whose shadows this layer draws.
    int cards() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit RangeCardShadows(QWidget* host);

    struct Ground {
        QPointer<QWidget> card;
        QRectF rect;
        bool dark = true;
        /// Where it was last drawn, in the layer's coordinates, and how faded.
        QRectF drawn;
        double opacity = 1;
    };
    /// The card's ground in the layer's coordinates and its opacity through
    /// the opacity effects between them; none while it is not shown.
    std::optional<std::pair<QRectF, double>> placed(const Ground& ground) const;
    void follow(QWidget* card, const QRectF& ground, bool dark);

    QHash<const QWidget*, Ground> m_grounds;
};
