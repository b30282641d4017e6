#pragma once

#include <QWidget>

class TextDraft;
class TolvaFieldBox;
class TolvaLabel;
class TolvaLineEdit;

/// A one-line input after a fixed prefix ("/" before an address) that is
/// not part of the value. It hands the trimmed text back through saved()
/// only when it differs from the caller's value: on Return, when the focus
/// leaves after the user typed, and in live hosts on every change while
/// focused. A value passed in while the user types waits until the focus
/// leaves; leaving untouched then shows it.
class PrefixedField : public QWidget {
    Q_OBJECT

public:
    PrefixedField(const QString& prefix, const QString& value, QWidget* parent = nullptr);

    QString value() const;
    void setValue(const QString& value);
    QString text() const;
    bool isFocused() const;
    TolvaLineEdit* editor() const { return m_edit; }
    TolvaLabel* prefix() const { return m_prefix; }
    /// The save step: the trimmed text, when it differs from the value.
    void save();

Q_SIGNALS:
    void saved(const QString& value);

private:
    TolvaLabel* m_prefix;
    TolvaLineEdit* m_edit;
    TolvaFieldBox* m_box;
    TextDraft* m_draft;
};
