#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class EditSpan;
class QPlainTextEdit;

/// The multi-line notes area: a text field that grows from 2 to 8 lines and
/// then scrolls, on the field's fill. It edits a copy of the owner's `value`
/// and hands back the text trimmed of white space and line breaks at both
/// ends, when it differs from `value`: when the edit ends (`EditSpan`: the
/// focus moving on, the area's view rebuilt or closed), on every change while
/// the surrounding screen asks for live saving (`SettingsEditor::seLive`), and
/// when the area is hidden or destroyed with such a text, so notes typed
/// before the screen goes away are kept. A new `value` from the owner replaces
/// the text only while no edit is open (the window in the background keeps
/// it open).
///
/// `onSave` may run while the area's owner is being destroyed: it must hold
/// what it needs (copies, guarded pointers), not the owner itself.
class TolvaArea : public QWidget {
    Q_OBJECT

public:
    using Save = std::function<void(const QString& text)>;

    static constexpr int minLines = 2;
    static constexpr int maxLines = 8;

    TolvaArea(const QString& value, Save onSave, QWidget* parent = nullptr);
    ~TolvaArea() override;

    QString value() const { return m_value; }
    /// The owner's text changed; shown unless the field has the focus.
    void setValue(const QString& value);
    /// What the field shows.
    QString text() const;
    QPlainTextEdit* editor() const { return m_edit; }
    /// The user's edit is open (`EditSpan::open`).
    bool focused() const;

    /// White space and line breaks trimmed from both ends; inner ones stay.
    static QString trimmed(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// Saves the trimmed text when it differs from `value` and from what was
    /// last handed over for this `value`.
    void saveIfChanged();
    /// The edit's end: saves whenever the text differs from `value`.
    void left();
    void textChanged();
    void applyInk();
    int lineCount() const;

    QString m_value;
    Save m_onSave;
    QPlainTextEdit* m_edit;
    EditSpan* m_span;
    /// The last text handed to `onSave` since `value` was set; hiding and
    /// destroying do not hand the same text over twice.
    std::optional<QString> m_handedOver;
    bool m_settingText = false;
};
