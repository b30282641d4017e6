#pragma once

#include "model/core/ViewOptions.h"

#include <QWidget>

/// The yellow capsule that names what the editor column edits. Black text in
/// both schemes, at least 220 wide and 26 high, one line; it takes no pointer
/// events, so clicks and hovering reach what lies beneath.
class EditingPill : public QWidget {
    Q_OBJECT

public:
    static constexpr double height = 26;
    static constexpr double minWidth = 220;

    explicit EditingPill(EditView view, QWidget* parent = nullptr);

    static QString textFor(EditView view);
    EditView view() const { return m_view; }
    void setView(EditView view);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont pillFont() const;

    EditView m_view;
};
