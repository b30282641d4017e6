#pragma once

#include <QWidget>

class TolvaLabel;

/// The header row of an editor column or sheet: a one-line title, cut off at
/// the end when too long, and an optional trailing view at the other end, at
/// least 4 apart; at least 16 high.
class EditorHeader : public QWidget {
    Q_OBJECT

public:
    explicit EditorHeader(const QString& title, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    TolvaLabel* titleLabel() const { return m_title; }
    QWidget* trailing() const { return m_trailing; }

private:
    TolvaLabel* m_title;
    QWidget* m_trailing;
};
