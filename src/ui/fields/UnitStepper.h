#pragma once

#include "ui/settings/SENumberField.h"

#include <QWidget>

#include <optional>

class DraftCommit;
class TolvaAbstractButton;
class TolvaFieldBox;
class TolvaLabel;
class TolvaLineEdit;

/// The editors' numeric field: the typed number, its unit, and a tiny plus
/// over a tiny minus at the trailing edge. It keeps no value of its own: the
/// caller passes `value` in (setValue) and gets each change through saved(),
/// never with the value it already has. It commits the typed text on Return
/// and when the focus leaves (read, rounded unless decimal, clamped into the
/// range), the stepped value on plus and minus, and in live hosts
/// (SettingsEditor::seLive) each readable number inside the range while the
/// user types, without rewriting the text.
class UnitStepper : public QWidget {
    Q_OBJECT

public:
    using Range = SENumberField::Range;
    /// How a stepper reads, bounds and steps its number.
    struct Rules {
        bool optional = true;
        bool decimal = false;
        Range range;
        double by = 1;
    };
    /// What one commit does: the text to show (none: leave it) and the value
    /// to report (none: report nothing; a reported none clears the value).
    struct Outcome {
        std::optional<QString> text;
        std::optional<std::optional<double>> save;
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    static constexpr int defaultWidth = 82;

    UnitStepper(std::optional<double> value, const QString& suffix, const QString& placeholder, bool optional,
        bool decimal, Range range, double by = 1, std::optional<int> width = defaultWidth, QWidget* parent = nullptr);
    /// The common form: whole numbers, optional, step 1.
    UnitStepper(std::optional<double> value, const QString& suffix, Range range, QWidget* parent = nullptr);

    // The pure rules.
    /// The shown text: empty for none; the shortest exact decimal (never in
    /// exponent form) when `decimal` and it has a fraction; else the whole part.
    static QString format(std::optional<double> value, bool decimal);
    /// Return or focus loss with `text` typed over `value`.
    static Outcome committed(const QString& text, std::optional<double> value, const Rules& rules);
    /// Plus (amount > 0) or minus from `value`, from the caller's value, not the text.
    static Outcome stepped(std::optional<double> value, double amount, const Rules& rules);
    /// While typing in a live host: the value to report, if any.
    static std::optional<std::optional<double>> typedLive(
        const QString& text, std::optional<double> value, const Rules& rules);
    /// `value` + `amount`, rounded to the decimals the two are written with, so
    /// that a fractional step adds no binary noise (0.1 + 0.2 is 0.3).
    static double sum(double value, double amount);
    /// How many decimals the shortest exact text of `value` has.
    static int decimals(double value);

    std::optional<double> value() const { return m_value; }
    /// The caller's value changed: shown unless the user is typing.
    void setValue(std::optional<double> value);
    const Rules& rules() const { return m_rules; }
    QString text() const;
    QString suffix() const;
    /// A unit that reads with the value ("hour" or "hours").
    void setSuffix(const QString& suffix);
    bool suffixShown() const;
    bool isFocused() const;
    TolvaLineEdit* editor() const { return m_edit; }
    TolvaFieldBox* box() const { return m_box; }
    TolvaAbstractButton* plusGlyph() const { return m_plus; }
    TolvaAbstractButton* minusGlyph() const { return m_minus; }

    /// Plus (`by`) or minus (-`by`).
    void step(double amount);

Q_SIGNALS:
    void saved(std::optional<double> value);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void save();
    void apply(const Outcome& outcome);
    void setShown(const QString& text);
    void textChanged();
    void fitEditor();

    std::optional<double> m_value;
    Rules m_rules;
    bool m_writing = false;
    TolvaLineEdit* m_edit;
    TolvaLabel* m_suffix;
    TolvaAbstractButton* m_plus;
    TolvaAbstractButton* m_minus;
    TolvaFieldBox* m_box;
    DraftCommit* m_commit;
};
