#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class TolvaLabel;
class TolvaSwitch;

/// One on/off row of an editor: an optional coloured mark, the label, and a
/// switch at the trailing edge. It keeps no value: it shows `isOn` and
/// reports a flip through changed(); the caller stores it and calls setOn().
class SwitchRow : public QWidget {
    Q_OBJECT

public:
    struct Mark {
        QString text;
        QColor colour;
    };

    static constexpr double offMarkOpacity = 0.35;
    static constexpr double disabledLabelOpacity = 0.45;

    SwitchRow(const QString& label, bool isOn, bool disabled, std::optional<Mark> mark, QWidget* parent = nullptr);

    /// The face a mark is drawn in, for choosing a mark it can show.
    static QFont markFont();

    bool isOn() const { return m_on; }
    void setOn(bool on);
    bool isDisabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    /// The mark's and the label's opacity as drawn now.
    double markOpacity() const { return m_on ? 1.0 : offMarkOpacity; }
    double labelOpacity() const { return m_disabled ? disabledLabelOpacity : 1.0; }
    TolvaSwitch* toggle() const { return m_switch; }
    TolvaLabel* label() const { return m_label; }
    TolvaLabel* mark() const { return m_mark; }

Q_SIGNALS:
    void changed(bool on);

private:
    bool m_on;
    bool m_disabled;
    TolvaLabel* m_mark = nullptr;
    TolvaLabel* m_label;
    TolvaSwitch* m_switch;
};
