#pragma once

// The participants row of an event card: one line per guest with its avatar
// and answer badge, the add field, the "Going?" answer line and the poll
// button. Built from one detail; every change goes through the card.

#include "app/panel/CardView.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QLineEdit;

/// The guests' lines, painted in one widget (a long list stays cheap to
/// build and draw): each a round avatar with the first letter of the name
/// (or address) and the answer badge over its bottom-trailing corner, the
/// name or address, a second line ("Organizer", "Optional", the address of a
/// named guest) and, where a guest may be removed, an x that removes them.
class GuestList : public QWidget {
    Q_OBJECT

public:
    static constexpr int avatar = 22;
    static constexpr int badge = 9;
    static constexpr int spacing = 6;

    /// `removable` holds the addresses that get a remove button (by line).
    GuestList(QList<EventDetail::Attendee> guests, QList<bool> removable, std::function<void(const QString&)> remove,
        QWidget* parent = nullptr);

    /// The line texts: the first line, then the second when there is one, joined by "\n".
    QStringList texts() const;
    /// The remove button of line `index`, if it has one.
    std::optional<QRectF> removeRect(int index) const;
    /// The line's frame.
    QRectF lineRect(int index) const;

    /// The badge an answer shows: "accepted", "declined", "tentative"; none for anything else.
    static std::optional<QString> badgeFor(const std::optional<QString>& response);
    /// Paints the badge of `response` into `frame`, nothing for no answer.
    static void paintBadge(QPainter& painter, const QRectF& frame, const std::optional<QString>& response);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 0, sizeHint().height() }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Line {
        QString first;
        QString second;
        QString initial;
        std::optional<QString> response;
        QString email;
        bool removable = false;
        double top = 0;
        double height = 0;
    };
    void measure();
    QFont secondFont() const;
    std::optional<int> removeAt(const QPointF& point) const;

    QList<Line> m_lines;
    std::function<void(const QString&)> m_remove;
    std::optional<int> m_pressed;
    double m_height = 0;
};

/// One answer of the "Going?" line: a capsule, tinted when it is the user's answer.
class AnswerChip : public QAbstractButton {
    Q_OBJECT

public:
    AnswerChip(const QString& label, bool chosen, QWidget* parent = nullptr);

    bool chosen() const { return m_chosen; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_chosen;
};

class GuestRows : public QWidget {
    Q_OBJECT

public:
    GuestRows(InspectorView& view, const EventDetail& detail, QWidget* parent = nullptr);

    /// The add field, when the card allows edits.
    QLineEdit* addField() const { return m_add; }
    /// The answer chips "Yes", "No", "Maybe", when the user is asked to answer.
    QList<AnswerChip*> chips() const { return m_chips; }
    /// The poll button, when it shows.
    QWidget* pollButton() const { return m_poll; }
    /// The guests' lines, when there are guests.
    GuestList* list() const { return m_list; }

private:
    QWidget* addLine();
    QWidget* answerLine(const EventDetail::Attendee& self);

    ShownCard m_view;
    QLineEdit* m_add = nullptr;
    QList<AnswerChip*> m_chips;
    QWidget* m_poll = nullptr;
    GuestList* m_list = nullptr;
};
