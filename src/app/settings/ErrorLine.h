#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class TolvaLabel;

/// A line of error text under a section's controls, in the danger colour;
/// without a text it is hidden and takes no room in its stack.
class ErrorLine : public QWidget {
    Q_OBJECT

public:
    explicit ErrorLine(const std::optional<QString>& text = std::nullopt, QWidget* parent = nullptr);
    void setText(const std::optional<QString>& text);
    std::optional<QString> text() const { return m_text; }
    TolvaLabel* label() const { return m_label; }

private:
    std::optional<QString> m_text;
    TolvaLabel* m_label;
};
