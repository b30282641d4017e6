#pragma once

#include <QWidget>

class QPlainTextEdit;
class TextDraft;

/// A multi-line input for longer text: 2 lines high when short, growing with
/// its text up to 8 lines, then scrolling. It hands the trimmed text back
/// through saved() only when it differs from the caller's value: when the
/// focus leaves after the user typed, and in live hosts on every change
/// while focused (Return makes a new line). A value passed in while the user
/// types waits until the focus leaves; leaving untouched then shows it.
class EditorTextArea : public QWidget {
    Q_OBJECT

public:
    static constexpr int minLines = 2;
    static constexpr int maxLines = 8;
    static constexpr int minHeight = 48;

    explicit EditorTextArea(const QString& value, QWidget* parent = nullptr);

    QString value() const;
    void setValue(const QString& value);
    QString text() const;
    bool isFocused() const;
    QPlainTextEdit* editor() const { return m_edit; }
    /// How many lines the area shows for its text now (2 to 8).
    int shownLines() const;
    void save();

Q_SIGNALS:
    void saved(const QString& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fit();

    QPlainTextEdit* m_edit;
    TextDraft* m_draft;
};
