#include "app/panel/DetailSection.h"

#include <QApplication>
#include <QVBoxLayout>

DetailSection::DetailSection(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void DetailSection::setRows(const QList<InspectorView::DetailRow>& rows, quint64 shownEvent)
{
    using Group = InspectorView::DetailRow::Group;
    QStringList order;
    QList<Group> groups;
    bool changed = false;
    for (const InspectorView::DetailRow& row : rows) {
        order.append(row.name);
        groups.append(row.group);
        // A row made for another event is never kept: its fields hold what was
        // typed there, its closures the event it was made for.
        const QString key = row.acrossEvents ? row.key : QString::number(shownEvent) + u'|' + row.key;
        if (m_rows.contains(row.name) && m_keys.value(row.name) == key)
            continue;
        if (QWidget* old = m_rows.take(row.name))
            retire(old);
        QWidget* built = row.build();
        built->setParent(this);
        m_rows.insert(row.name, built);
        m_keys.insert(row.name, key);
        changed = true;
    }
    for (const QString& name : m_rows.keys())
        if (!order.contains(name)) {
            QWidget* old = m_rows.take(name);
            m_keys.remove(name);
            retire(old);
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

void DetailSection::retire(QWidget* row)
{
    // The focus a going row held stays with the card rather than passing on
    // to the next field in the chain, which may be a new event's.
    if (row->isAncestorOf(QApplication::focusWidget()))
        if (QWidget* card = parentWidget())
            card->setFocus(Qt::OtherFocusReason);
    row->hide();
    row->deleteLater();
}
