#pragma once

#include <QWidget>

#include <optional>

class TolvaLabel;

/// A labelled row of the sign-in card: the label (with an optional caption
/// 2 below it), and 5 below that the field, across the whole width.
class SignInRow : public QWidget {
    Q_OBJECT

public:
    SignInRow(const QString& label, const std::optional<QString>& caption, QWidget* field, QWidget* parent = nullptr);

    QWidget* field() const { return m_field; }

private:
    QWidget* m_field;
};
