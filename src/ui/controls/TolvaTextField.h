#pragma once

#include <QWidget>

class TolvaFieldBox;
class TolvaLineEdit;

/// A single-line text input in the field chrome over a string the caller
/// owns: every keystroke reports the new text through textEdited(); setText()
/// shows the caller's string without reporting it back.
class TolvaTextField : public QWidget {
    Q_OBJECT

public:
    explicit TolvaTextField(const QString& placeholder = {}, const QString& text = {}, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    TolvaLineEdit* editor() const { return m_edit; }
    TolvaFieldBox* box() const { return m_box; }

Q_SIGNALS:
    void textEdited(const QString& text);

private:
    TolvaLineEdit* m_edit;
    TolvaFieldBox* m_box;
};
