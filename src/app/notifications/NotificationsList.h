#pragma once

#include "app/notifications/NotificationRow.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class CalendarModel;
class QAbstractButton;
class QScrollArea;

/// The content of the notification popover: a header with "Mark all read",
/// the feed's notifications as rows (or a line saying why there are none),
/// and the feed's last error under them. 340 wide, as high as its content,
/// the rows scrolling beyond 420. It only reads and commands the model's feed;
/// each time it comes on screen it asks the model for the notified bookings.
/// Row widgets are kept by notification id across reloads; only rows whose
/// content changed are laid out again.
class NotificationsList : public QWidget {
    Q_OBJECT

public:
    static constexpr int listWidth = 340;
    static constexpr int maxRowsHeight = 420;

    explicit NotificationsList(CalendarModel& model, QWidget* parent = nullptr);

    /// The row of a notification, if listed (tests and pictures).
    NotificationRow* row(const QString& id) const { return m_rows.value(id); }
    QAbstractButton* markAllButton() const { return m_markAll; }
    /// The text shown in place of rows, empty while rows show.
    QString emptyText() const;
    /// The error line's text, empty while it is hidden.
    QString errorText() const;
    /// Clicks the error line (tests).
    void dismissError();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void follow();
    void relayout();

    QPointer<CalendarModel> m_model;
    QAbstractButton* m_markAll;
    QScrollArea* m_scroll;
    QWidget* m_column;
    QHash<QString, NotificationRow*> m_rows;
    QString m_empty;
    QString m_error;
    QRectF m_emptyRect;
    QRectF m_errorRect;
    QStringList m_errorLines;
    /// Whether the rows scroll: they then leave room for the scroll bar.
    bool m_scrolls = false;
};
