/*
 * Lays a row out as three items, the icon column, the content and a trailing stretch, in that
 * order, which fillWidth relies on when it moves the free space by index.
 */
#include "app/panel/CardRow.h"

#include "ui/icons/IconView.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>

InspectorRow::InspectorRow(const std::optional<Icon>& icon, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    if (icon) {
        auto* view = new IconView(*icon, iconSize, this);
        view->setColor(TolvaPalette::of(this).icon());
        m_icon = view;
    } else {
        m_icon = new QWidget(this);
    }
    m_icon->setFixedSize(iconSize, iconSize);
    // The icon sits level with the content's first line.
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    layout->addWidget(content, 0, Qt::AlignTop);
    layout->addStretch(1);
}

void InspectorRow::fillWidth(InspectorRow* row)
{
    // The cast holds because the constructor installs a QHBoxLayout. Index 1 is the content and
    // index 2 the trailing stretch.
    auto* layout = static_cast<QHBoxLayout*>(row->layout());
    layout->setStretch(1, 1);
    layout->setStretch(2, 0);
}
