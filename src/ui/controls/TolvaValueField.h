#pragma once

#include <QWidget>

class TextDraft;
class TolvaFieldBox;
class TolvaLineEdit;

/// A single-line input that keeps a typed draft beside the caller's committed
/// value and hands the trimmed draft back through saved() only when it
/// differs from the value: on Return, when the focus leaves, and in live mode
/// (SettingsEditor::seLive) on every change while focused. A new value from
/// the caller replaces the draft only while the field is not focused.
class TolvaValueField : public QWidget {
    Q_OBJECT

public:
    TolvaValueField(const QString& placeholder, const QString& value, QWidget* parent = nullptr);

    QString value() const;
    /// The caller's committed value changed.
    void setValue(const QString& value);
    /// What the field shows and the user types.
    QString draft() const;
    bool isFocused() const;
    TolvaLineEdit* editor() const { return m_edit; }
    TolvaFieldBox* box() const { return m_box; }

Q_SIGNALS:
    void saved(const QString& value);

private:
    TolvaLineEdit* m_edit;
    TextDraft* m_draft;
    TolvaFieldBox* m_box;
};
