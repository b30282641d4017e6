#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class TolvaLabel;
class TolvaPalette;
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
    /// The mark's and the label's opacity as drawn now. Off, a mark is
    /// dimmed on purpose: at `offMarkOpacity` wherever it reads there at 2:1
    /// on the card, else at the least opacity that does.
    double markOpacity() const;
    double labelOpacity() const { return m_disabled ? disabledLabelOpacity : 1.0; }
    TolvaSwitch* toggle() const { return m_switch; }
    TolvaLabel* label() const { return m_label; }
    TolvaLabel* mark() const { return m_mark; }

Q_SIGNALS:
    void changed(bool on);

private:
    /// The mark's ink on the card of `palette`, and its opacity there.
    QColor markInk(const TolvaPalette& palette) const;
    double markOpacity(const TolvaPalette& palette) const;

    bool m_on;
    bool m_disabled;
    TolvaLabel* m_mark = nullptr;
    QColor m_markColour;
    TolvaLabel* m_label;
    TolvaSwitch* m_switch;
};
