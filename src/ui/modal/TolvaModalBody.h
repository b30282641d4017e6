#pragma once

#include <QWidget>

class TolvaLabel;

/// The plain message of a modal: a full-width hairline, then 20 below it the
/// text in the label style, wrapped, leading-aligned.
class TolvaModalBody : public QWidget {
    Q_OBJECT

public:
    explicit TolvaModalBody(const QString& text, QWidget* parent = nullptr);

    TolvaLabel* textLabel() const { return m_text; }

private:
    TolvaLabel* m_text;
};
