#pragma once

// The "Create Poll" button of the participants row and of a new draft's
// rows: a checks icon and its title in a field box that lights up under the
// pointer; dimmed to half and inert while disabled.

#include <QAbstractButton>

#include <functional>

class CreatePollButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double boxHeight = 26;
    static constexpr double boxRadius = 8;

    explicit CreatePollButton(bool disabled, std::function<void()> action = {}, QWidget* parent = nullptr);

    bool hovered() const { return m_hover; }
    /// Whether the box shows its focused fill: under the pointer, never while disabled.
    bool focusedFill() const { return m_hover && isEnabled(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QFont titleFont() const;

    bool m_hover = false;
};
