#include "app/panel/DetailSection.h"

#include <QVBoxLayout>

DetailSection::DetailSection(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void DetailSection::setRows(const QList<InspectorView::DetailRow>& rows)
{
    using Group = InspectorView::DetailRow::Group;
    QStringList order;
    QList<Group> groups;
    bool changed = false;
    for (const InspectorView::DetailRow& row : rows) {
        order.append(row.name);
        groups.append(row.group);
        if (m_rows.contains(row.name) && m_keys.value(row.name) == row.key)
            continue;
        if (QWidget* old = m_rows.take(row.name)) {
            old->hide();
            old->deleteLater();
        }
        QWidget* built = row.build();
        built->setParent(this);
        m_rows.insert(row.name, built);
        m_keys.insert(row.name, row.key);
        ++m_builds[row.name];
        changed = true;
    }
    for (const QString& name : m_rows.keys())
        if (!order.contains(name)) {
            QWidget* old = m_rows.take(name);
            m_keys.remove(name);
            old->hide();
            old->deleteLater();
            changed = true;
        }
    if (!changed && order == m_order && groups == m_groups)
        return;
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    // Showing a row in a section on screen lays the section and the card out
    // at once: the layout waits until every row is in.
    m_layout->setEnabled(false);
    for (int i = 0; i < order.size(); ++i) {
        if (i > 0)
            m_layout->addSpacing(groups[i - 1] == Group::Last && groups[i] == Group::Last ? lastGroupSpacing : spacing);
        QWidget* widget = m_rows.value(order[i]);
        m_layout->addWidget(widget);
        widget->show();
    }
    m_layout->setEnabled(true);
    if (isVisible())
        m_layout->activate();
    m_order = order;
    m_groups = groups;
}
