#pragma once

#include <QWidget>

class QVBoxLayout;

/// A run of editor rows, 15 apart and as wide as the pane. Unless it is the
/// first group of its pane, 20 points of space stand above it with a
/// hairline along their top edge.
class EditorGroup : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowGap = 15;
    static constexpr int gapAbove = 20;

    explicit EditorGroup(bool first = false, QWidget* parent = nullptr);

    bool isFirst() const { return m_first; }
    void addWidget(QWidget* row);
    QVBoxLayout* rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_first;
    QVBoxLayout* m_rows;
};
