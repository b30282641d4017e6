#pragma once

#include <QWidget>

#include <optional>

class EditorCaption;
class TolvaLabel;

/// A form label, with an optional caption 2 below it. `value` inks the label
/// as one that shows a value. An empty caption still takes its line.
class EditorLabel : public QWidget {
    Q_OBJECT

public:
    explicit EditorLabel(const QString& text, const std::optional<QString>& caption = std::nullopt, bool value = false,
        QWidget* parent = nullptr);

    TolvaLabel* label() const { return m_label; }
    EditorCaption* caption() const { return m_caption; }

private:
    TolvaLabel* m_label;
    EditorCaption* m_caption = nullptr;
};
