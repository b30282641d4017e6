#pragma once

// The video call row of an event card: join, copy and remove for the
// event's Meet or Zoom link, or "Add video call" on an editable event
// without one. Built from one detail.

#include "app/panel/CardView.h"

#include <QWidget>

class QMenu;

class VideoRows : public QWidget {
    Q_OBJECT

public:
    /// The row for `detail`; it shows nothing (`isEmpty`) when no row applies.
    VideoRows(InspectorView& view, const EventDetail& detail, QWidget* parent = nullptr);

    bool isEmpty() const { return !m_row; }
    /// The join button, shown only for a link the desktop may open.
    QWidget* joinButton() const { return m_join; }
    /// The "Add video call" face, on an editable event without a link.
    QWidget* addButton() const { return m_add; }
    /// Opens the add menu at the pointer; the Zoom status is read again once it closes.
    QMenu* openMenu();

private:
    QWidget* linkRow(const InspectorView::VideoLink& link, bool editable);
    QWidget* addRow();

    ShownCard m_view;
    QWidget* m_row = nullptr;
    QWidget* m_join = nullptr;
    QWidget* m_add = nullptr;
};
