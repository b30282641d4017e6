#pragma once

// The participants row of an event card: one line per guest with its avatar
// and answer badge, the add field, the "Going?" answer line and the poll
// button. Built from one detail; every change goes through the card.

#include "app/inspector/InspectorView.h"

#include <QAbstractButton>
#include <QWidget>

class QLineEdit;

/// A guest's round avatar: the first letter of the name (or address), with
/// the answer badge over its bottom-trailing corner.
class GuestAvatar : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 22;
    static constexpr int badge = 9;

    GuestAvatar(const QString& initial, const std::optional<QString>& response, QWidget* parent = nullptr);

    /// The badge an answer shows: "accepted", "declined", "tentative"; none for anything else.
    static std::optional<QString> badgeFor(const std::optional<QString>& response);
    /// Paints the badge of `response` into `frame`, nothing for no answer.
    static void paintBadge(QPainter& painter, const QRectF& frame, const std::optional<QString>& response);

    QSize sizeHint() const override { return { side, side }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initial;
    std::optional<QString> m_response;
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

private:
    QWidget* guestLine(const EventDetail::Attendee& guest, bool editable);
    QWidget* addLine();
    QWidget* answerLine(const EventDetail::Attendee& self);

    QPointer<InspectorView> m_view;
    QLineEdit* m_add = nullptr;
    QList<AnswerChip*> m_chips;
    QWidget* m_poll = nullptr;
};
