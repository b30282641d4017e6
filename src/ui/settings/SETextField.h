#pragma once

#include <QPlainTextEdit>
#include <QWidget>

#include <optional>

class TextDraft;
class SEBox;
class TolvaLineEdit;

/// The settings kit's one-line text input, with an optional fixed prefix.
/// It edits a copy of the caller's value and hands the trimmed text back
/// through saved() only when it differs from the value: on Return, when the
/// focus leaves, and in live mode (SettingsEditor::seLive) on every change
/// while focused: the commit rules of TolvaValueField. A new value replaces
/// the text only while the field is not focused.
class SETextField : public QWidget {
    Q_OBJECT

public:
    SETextField(
        const QString& placeholder, const QString& value, std::optional<QString> prefix, QWidget* parent = nullptr);

    QString value() const;
    void setValue(const QString& value);
    QString text() const;
    TolvaLineEdit* editor() const { return m_edit; }
    bool isFocused() const;

Q_SIGNALS:
    void saved(const QString& value);

private:
    TolvaLineEdit* m_edit;
    SEBox* m_box;
    TextDraft* m_draft;
};

/// The settings kit's multi-line text input: wraps, grows from 2 to 8 lines
/// and scrolls beyond. Return only breaks the line; the text is saved (when
/// its trimmed form differs from the value) when the focus leaves after the
/// user typed, and in live mode on every change while focused. A new value
/// replaces the text only while the area is not focused.
class SETextArea : public QWidget {
    Q_OBJECT

public:
    static constexpr int minLines = 2;
    static constexpr int maxLines = 8;

    explicit SETextArea(const QString& value, QWidget* parent = nullptr);

    QString value() const;
    void setValue(const QString& value);
    QString text() const;
    QPlainTextEdit* editor() const { return m_edit; }
    bool isFocused() const;
    /// How many lines the area shows for its text now (2 to 8).
    int shownLines() const;

Q_SIGNALS:
    void saved(const QString& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();

    QPlainTextEdit* m_edit;
    SEBox* m_box;
    TextDraft* m_draft;
};
