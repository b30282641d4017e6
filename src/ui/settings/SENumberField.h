#pragma once

#include <QLocale>
#include <QWidget>

#include <optional>

class DraftCommit;
class QLabel;
class SEBox;
class TolvaLineEdit;

/// The settings kit's number input. It keeps its own text while the user
/// types; when an edit ends (Return, or the focus leaving) it reads the
/// text, rounds it unless fractions are allowed, pulls it into the range and
/// reports it through saved() (an emptied optional field reports none). In
/// live mode (SettingsEditor::seLive) it also reports each readable number in
/// range while the user types. The unit follows the number.
class SENumberField : public QWidget {
    Q_OBJECT

public:
    struct Range {
        constexpr Range(double from = 0, double to = 10000)
            : lower(from)
            , upper(to)
        {
        }
        double lower;
        double upper;
    };
    /// What a text reads as.
    struct Reading {
        enum class Kind { empty, unreadable, number };
        Kind kind = Kind::empty;
        double value = 0;
        friend bool operator==(const Reading&, const Reading&) = default;
    };

    SENumberField(std::optional<double> value, const QString& suffix, const QString& placeholder = {},
        bool optional = true, bool decimal = false, Range range = {}, bool disabled = false, QWidget* parent = nullptr);

    /// Reads typed text: tabs and every space separator trimmed (line breaks
    /// kept), "," always as the decimal point, an optional sign, digits,
    /// fraction and exponent; nothing else (a grouped "1,000,000" does not
    /// read), and never a non-finite value. Whole numbers unless `decimal`,
    /// halves rounded away from zero.
    static Reading read(const QString& text, bool decimal);
    /// The text that shows `value`: empty for none; the shortest exact
    /// decimal when `decimal` and it has a fraction; else its whole part.
    static QString format(std::optional<double> value, bool decimal);
    static double clamp(double value, Range range);

    std::optional<double> value() const { return m_value; }
    /// The caller's value changed; shown unless the user is typing.
    void setValue(std::optional<double> value);
    QString text() const;
    TolvaLineEdit* editor() const { return m_edit; }
    bool isFocused() const;

Q_SIGNALS:
    void saved(std::optional<double> value);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void save();
    /// Whether committing the text now would save nothing over `value`.
    bool holds(std::optional<double> value) const;
    void textChanged();
    void fitEditor();

    std::optional<double> m_value;
    bool m_optional;
    bool m_decimal;
    Range m_range;
    bool m_disabled;
    TolvaLineEdit* m_edit;
    QLabel* m_suffix;
    SEBox* m_box;
    DraftCommit* m_commit;
};
