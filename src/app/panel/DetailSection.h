#pragma once

// The detail section of the event card: lays out the card's detail rows in
// order and builds a row again only when what it shows changed.

#include "app/panel/CardView.h"

#include <QHash>
#include <QWidget>

class QVBoxLayout;

class DetailSection : public QWidget {
    Q_OBJECT

public:
    /// Space between rows, and between two rows of the last group.
    static constexpr int spacing = 12;
    static constexpr int lastGroupSpacing = 11;

    explicit DetailSection(QWidget* parent = nullptr);

    /// Shows `rows` in their order, keeping every row whose key is unchanged
    /// and, unless the row shows nothing of the event, that was built for the
    /// same `shownEvent` of the card.
    void setRows(const QList<InspectorView::DetailRow>& rows, quint64 shownEvent);
    QWidget* row(const QString& name) const { return m_rows.value(name); }
    QStringList order() const { return m_order; }

private:
    /// Takes a row off the section.
    void retire(QWidget* row);

    QVBoxLayout* m_layout;
    QStringList m_order;
    QList<InspectorView::DetailRow::Group> m_groups;
    QHash<QString, QWidget*> m_rows;
    QHash<QString, QString> m_keys;
};
