#pragma once

#include <QWidget>

#include <optional>

class TolvaLabel;
class QHBoxLayout;

/// A modal card: a title (and optional subtitle) in the modal title style, an
/// optional content view and a row of buttons, on a rounded card of a fixed
/// width (273 centred, 351 otherwise, unless given). Inside a card frame that
/// draws the card itself (TolvaModalMorph) it draws no fill or shadow but
/// keeps its size.
class TolvaModal : public QWidget {
    Q_OBJECT

public:
    static constexpr double radius = 8;

    TolvaModal(const QString& title, const std::optional<QString>& subtitle, bool centred, std::optional<double> width,
        QWidget* content, const QList<QWidget*>& buttons, QWidget* parent = nullptr);
    TolvaModal(const QString& title, const QList<QWidget*>& buttons, QWidget* parent = nullptr);

    bool centred() const { return m_centred; }
    double cardWidth() const { return m_width; }
    TolvaLabel* titleLabel() const { return m_title; }
    TolvaLabel* subtitleLabel() const { return m_subtitle; }
    QWidget* content() const { return m_content; }
    const QList<QWidget*>& buttons() const { return m_buttons; }
    /// The height the card needs at its width.
    int idealHeight() const;

    /// Whether an enclosing view draws the card for `widget`'s subtree.
    static bool cardDrawn(const QWidget* widget);
    static void setCardDrawn(QWidget* widget, bool drawn);
    /// Gives `card` the modal card's drop shadow, off until its paint turns it on.
    static void addCardShadow(QWidget* card);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_centred;
    double m_width;
    TolvaLabel* m_title;
    TolvaLabel* m_subtitle = nullptr;
    QWidget* m_content;
    QList<QWidget*> m_buttons;
};
