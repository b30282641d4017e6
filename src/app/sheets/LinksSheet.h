#pragma once

#include "model/core/ModelTask.h"
#include "ui/style/Animator.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>

#include <functional>

class CalendarModel;
class LinkGroup;
class PageCard;
class PollCard;
class PrivateLinkCard;
class TolvaLabel;

/// Everything a client can be sent to book or vote on: the booking pages of
/// every availability ("Divided" for divided ones, "Whole" for whole ones),
/// the polls not yet booked and the private links not yet ended, in the
/// server's links order. Follows the model; cards are kept by identity
/// across changes. While shown it counts the pages' bookable slots and reads
/// the private links again. A link the model asks to show is scrolled to the
/// middle and, for a private link, shaken.
class LinksSheet : public QScrollArea {
    Q_OBJECT

public:
    explicit LinksSheet(CalendarModel& model, QWidget* parent = nullptr);
    ~LinksSheet() override;

    LinkGroup* dividedGroup() const { return m_divided; }
    LinkGroup* wholeGroup() const { return m_whole; }
    LinkGroup* pollsGroup() const { return m_polls; }
    LinkGroup* privateGroup() const { return m_private; }
    /// The empty polls group's text.
    TolvaLabel* noPolls() const { return m_noPolls; }

    /// The card with this identity (a page's stable id, a poll's id, a private
    /// link's token); null when none is listed.
    QWidget* cardFor(const QString& identity) const;
    PageCard* pageCard(const QString& stableId) const;
    PollCard* pollCard(const QString& id) const;
    PrivateLinkCard* privateLinkCard(const QString& token) const;

    /// Works the lists out from the model again and lays them out.
    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void takeLinkToShow();
    void reveal(const QString& identity);
    void scrollToCard(const QString& identity);
    void shake(const QString& identity);

    QPointer<CalendarModel> m_model;
    QWidget* m_content;
    LinkGroup* m_divided;
    LinkGroup* m_whole;
    LinkGroup* m_polls;
    LinkGroup* m_private;
    TolvaLabel* m_noPolls;
    QHash<QString, QPointer<PageCard>> m_pageCards;
    QHash<QString, QPointer<PollCard>> m_pollCards;
    QHash<QString, QPointer<PrivateLinkCard>> m_linkCards;
    Animator m_scroll;
    /// The slot counts started by this showing; cancelled when hidden.
    ModelTask m_loads;
};
