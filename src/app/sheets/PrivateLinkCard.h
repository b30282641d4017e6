#pragma once

#include "app/sheets/LinkMenu.h"
#include "records/PrivateLink.h"

#include <QPointer>
#include <QWidget>

class CalendarModel;
class LinkCard;

/// The card of one private booking link: the page's title, the link's
/// length, its times, when it was made and its address. No trailing controls.
class PrivateLinkCard : public QWidget {
    Q_OBJECT

public:
    PrivateLinkCard(CalendarModel& model, const PrivateLink& link, QWidget* parent = nullptr);

    void setLink(const PrivateLink& link);
    const PrivateLink& link() const { return m_link; }
    LinkCard* card() const { return m_card; }

    /// Open and copy the link ("Link copied"), delete it.
    static LinkMenu menu(CalendarModel& model, const PrivateLink& link);

private:
    void build();

    QPointer<CalendarModel> m_model;
    PrivateLink m_link;
    LinkCard* m_card;
};
