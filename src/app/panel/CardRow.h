#pragma once

// A row of the inspector card: a 16-point icon column, its content, then
// free space, so that content lines up whether or not the row has an icon.

#include "ui/icons/Icon.h"

#include <QWidget>

#include <optional>

class InspectorRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int iconSize = 16;
    static constexpr int spacing = 8;

    InspectorRow(const std::optional<Icon>& icon, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    /// Lets the content take the row's whole width instead of its natural one.
    static void fillWidth(InspectorRow* row);
    /// The icon column (an icon view, or an empty 16 × 16 square).
    QWidget* iconColumn() const { return m_icon; }

private:
    QWidget* m_icon;
    QWidget* m_content;
};
