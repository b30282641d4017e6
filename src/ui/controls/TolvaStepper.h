#pragma once

#include <QWidget>

#include <optional>

class DraftCommit;
class TolvaFieldBox;
class TolvaLineEdit;
class TolvaAbstractButton;

/// A compact field for an optional whole number, 82 wide: the typed number
/// and a tiny plus over a tiny minus. No value shows the placeholder, and a
/// result of 0 is no value. Typed text is read, clamped into the range and
/// normalised when committed (Return, focus loss, a glyph, or every change in
/// live mode); saved() reports only values that differ from the caller's.
class TolvaStepper : public QWidget {
    Q_OBJECT

public:
    /// Both bounds included.
    struct Range {
        qint64 lower;
        qint64 upper;
        friend bool operator==(const Range&, const Range&) = default;
    };

    static constexpr int fixedWidth = 82;

    explicit TolvaStepper(std::optional<qint64> value = std::nullopt, const QString& placeholder = defaultPlaceholder(),
        Range range = { 0, 1000 }, QWidget* parent = nullptr);

    static QString defaultPlaceholder();

    std::optional<qint64> value() const { return m_value; }
    /// The caller's committed value changed.
    void setValue(std::optional<qint64> value);
    Range range() const { return m_range; }
    QString draft() const;
    TolvaLineEdit* editor() const { return m_edit; }
    TolvaFieldBox* box() const { return m_box; }
    TolvaAbstractButton* plusGlyph() const { return m_plus; }
    TolvaAbstractButton* minusGlyph() const { return m_minus; }

    /// The draft text of a value: plain digits, empty for none.
    static QString format(std::optional<qint64> value);
    /// The trimmed text as a whole number, if it is one.
    static std::optional<qint64> number(QStringView trimmed);
    /// Clamps into `range`; 0 becomes none.
    static std::optional<qint64> normalise(qint64 n, Range range);

    /// Steps from the committed value by `amount` (the glyphs: +1 and -1).
    void step(qint64 amount);

Q_SIGNALS:
    void saved(std::optional<qint64> value);

private:
    void save();
    /// Whether committing the draft now would save nothing over `value`.
    bool holds(std::optional<qint64> value) const;
    void draftChanged();
    void setDraft(const QString& text);
    void offer(std::optional<qint64> value);
    /// An empty draft clears the value (saved as none when there was one); true when it was empty.
    bool savesCleared(const QString& trimmed);

    std::optional<qint64> m_value;
    Range m_range;
    DraftCommit* m_commit;
    bool m_writing = false;
    TolvaLineEdit* m_edit;
    TolvaAbstractButton* m_plus;
    TolvaAbstractButton* m_minus;
    TolvaFieldBox* m_box;
};
