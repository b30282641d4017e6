#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

/// The card that holds a form's sections: its children stacked 20 apart,
/// inset 15 at the top and sides and 20 at the bottom, on a rounded card
/// ground with a hairline edge (light: inside, with a soft shadow, an
/// `EditorCardShadow` beside it in its parent; dark: a faint white line just
/// outside). Unfilled, it only lays out.
class EditorCard : public QWidget {
    Q_OBJECT

public:
    static constexpr double radius = 14;

    explicit EditorCard(bool filled = true, QWidget* parent = nullptr);
    ~EditorCard() override;

    bool filled() const { return m_filled; }
    void addWidget(QWidget* child);
    QVBoxLayout* stack() const { return m_stack; }
    /// The shadow beside the card, while it is filled and has a parent.
    QWidget* shadow() const { return m_shadow; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_filled;
    QVBoxLayout* m_stack;
    QPointer<QWidget> m_shadow;
};
