#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class SELabel;
class SESwitch;

/// A settings row: a label at the leading end and an SESwitch at the
/// trailing end. It keeps no copy of the state: a click reports the opposite
/// of `isOn` through changed(), and the switch shows it only once the caller
/// passes it back with setOn(). A value passed back while changed() runs
/// finishes the click's 0.15 s move; a caller that ignores it keeps the old face.
class SEToggle : public QWidget {
    Q_OBJECT

public:
    SEToggle(const QString& label, bool isOn, bool disabled, std::optional<QColor> color, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    /// The caller's state.
    void setOn(bool on);
    void setDisabled(bool disabled);
    SESwitch* switchWidget() const { return m_switch; }
    SELabel* label() const { return m_label; }

Q_SIGNALS:
    void changed(bool on);

private:
    void clicked(bool flipped);

    bool m_on;
    bool m_inClick = false;
    SELabel* m_label;
    SESwitch* m_switch;
};
