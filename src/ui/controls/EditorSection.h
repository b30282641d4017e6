#pragma once

#include "ui/style/Animator.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;
class TolvaLabel;
class TolvaSwitch;

/// A titled group of rows in an editor card. With an on/off value it carries
/// a compact switch at the end of its title row; while off, its body is
/// disabled and drawn at 45 % (the title row never is). Unless it is the
/// first, it has 20 of space above it with a divider at the top.
class EditorSection : public QWidget {
    Q_OBJECT

public:
    static constexpr double dimmedOpacity = 0.45;

    explicit EditorSection(const QString& title, bool first = false, std::optional<bool> isOn = std::nullopt,
        QWidget* accessory = nullptr, QWidget* parent = nullptr);

    void addWidget(QWidget* child);
    QWidget* body() const { return m_body; }
    TolvaSwitch* toggle() const { return m_switch; }
    TolvaLabel* titleLabel() const { return m_title; }

    std::optional<bool> isOn() const { return m_on; }
    /// The caller's value changed elsewhere: shown at once, no signal.
    void setOn(bool on);
    bool isDimmed() const { return m_on && !*m_on; }
    /// The body's current opacity (animates with the switch).
    double bodyOpacity() const { return m_opacity.value(); }

Q_SIGNALS:
    /// The section's switch was clicked.
    void toggled(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyDim(bool animated);

    bool m_first;
    std::optional<bool> m_on;
    TolvaLabel* m_title;
    TolvaSwitch* m_switch = nullptr;
    QWidget* m_body;
    QVBoxLayout* m_rows;
    Animator m_opacity;
};
