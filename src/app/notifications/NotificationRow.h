#pragma once

#include "records/AppNotification.h"
#include "records/ResourceBooking.h"
#include "ui/controls/AccessibleControl.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Chip;
class NotificationAnswerButton;

/// One notification of the list: its icon, title and body, the resource
/// booking it concerns, its answer buttons or its outcome, its age and an
/// unread dot. A click outside the buttons opens it; hover tints its ground.
/// Rows are as wide as they are made and compute their own height.
class NotificationRow : public QWidget, public AccessibleControl {
    Q_OBJECT

public:
    // A screen reader's list item: "Unread, " while unread, the title, the
    // body and how long ago; a press opens it. Its answer buttons are its children.
    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    QString accessibleText() const override;
    bool accessiblePress() override;

    /// What a row shows; a row is rebuilt only when this changes.
    struct Content {
        AppNotification notification;
        std::optional<ResourceBooking> booking;
        bool answering = false;
        QString ago;

        friend bool operator==(const Content&, const Content&) = default;
    };

    NotificationRow(int width, QWidget* parent = nullptr);

    void setContent(const Content& content);
    /// Lays the row out again at another width.
    void setRowWidth(int width);
    const Content& content() const { return m_content; }

    /// Run on a click outside the answer buttons.
    std::function<void()> open;
    /// Run by an answer button.
    std::function<void(NotificationAnswer)> answer;

    bool hovered() const { return m_hover; }
    /// The answer buttons, in order (tests and pictures).
    QList<NotificationAnswerButton*> answerButtons() const;

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void relayout();

    Content m_content;
    bool m_hover = false;
    bool m_pressed = false;
    // Laid-out texts and places.
    QStringList m_titleLines;
    QStringList m_bodyLines;
    qreal m_titleTop = 0;
    qreal m_bodyTop = 0;
    qreal m_outcomeTop = 0;
    qreal m_textLeft = 0;
    qreal m_trailingWidth = 0;
    QList<QPointer<QWidget>> m_children;
};

/// A small answer button: prominent (filled with the accent) for an
/// affirmative answer, bordered otherwise.
class NotificationAnswerButton : public QAbstractButton {
    Q_OBJECT

public:
    NotificationAnswerButton(NotificationAnswer answer, QWidget* parent = nullptr);
    NotificationAnswer notificationAnswer() const { return m_answer; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    NotificationAnswer m_answer;
    bool m_over = false;
};
