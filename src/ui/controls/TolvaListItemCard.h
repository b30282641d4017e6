#pragma once

#include <QWidget>

/// The card look of a list row: the list-item font, 10 by 5 of inner space,
/// at least 24 high, on a rounded card ground that the caller lights when it
/// counts the row as hovered (the card tracks no pointer itself).
class TolvaListItemCard : public QWidget {
    Q_OBJECT

public:
    static constexpr double radius = 8;
    static constexpr int minHeight = 24;

    explicit TolvaListItemCard(QWidget* content = nullptr, bool hover = false, QWidget* parent = nullptr);

    bool hover() const { return m_hover; }
    void setHover(bool hover);
    QColor ground() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_hover;
};

/// Wraps `content` in a list-item card.
TolvaListItemCard* tolvaListItem(QWidget* content, bool hover = false);
