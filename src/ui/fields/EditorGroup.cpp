/*
 * Stacks editor rows in a column; m_first decides both the layout's top margin and whether
 * paintEvent() draws.
 */
#include "ui/fields/EditorGroup.h"

#include "ui/style/TolvaPalette.h"

#include <QPainter>
#include <QVBoxLayout>

EditorGroup::EditorGroup(bool first, QWidget* parent)
    : QWidget(parent)
    , m_first(first)
    , m_rows(new QVBoxLayout(this))
{
    m_rows->setContentsMargins(0, first ? 0 : gapAbove, 0, 0);
    m_rows->setSpacing(rowGap);
    m_rows->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void EditorGroup::addWidget(QWidget* row)
{
    m_rows->addWidget(row);
}

void EditorGroup::paintEvent(QPaintEvent*)
{
    if (m_first)
        return;
    QPainter painter(this);
    // The line takes 1 of the 20 points kept free by the top margin, so it stays clear of the
    // rows.
    painter.fillRect(QRect(0, 0, width(), 1), TolvaPalette::of(this).divider());
}
