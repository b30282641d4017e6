#pragma once

#include "app/sheets/LinkMenu.h"
#include "records/Poll.h"

#include <QPointer>
#include <QWidget>

class CalendarModel;
class LinkCard;
class TolvaSwitch;

/// The card of one scheduling poll: title, length, link, how many of its
/// times are still possible, how many people voted and the days left; its
/// availability (or, in an editor, a gear); a switch that closes and reopens it.
class PollCard : public QWidget {
    Q_OBJECT

public:
    PollCard(CalendarModel& model, const Poll& poll, bool inEditor = false, QWidget* parent = nullptr);

    void setPoll(const Poll& poll);
    const Poll& poll() const { return m_poll; }
    LinkCard* card() const { return m_card; }
    TolvaSwitch* openSwitch() const { return m_switch; }

    /// Sets the switch to the poll's state as the model holds it.
    void showStoredState();

    /// Setup, the availability, open and copy the link, delete.
    static LinkMenu menu(CalendarModel& model, const Poll& poll);
    /// Asks "Delete Poll?" and deletes it only when "Delete" is pressed.
    static void askDelete(CalendarModel& model, const Poll& poll);

private:
    void build();

    QPointer<CalendarModel> m_model;
    Poll m_poll;
    bool m_inEditor;
    LinkCard* m_card;
    TolvaSwitch* m_switch;
};
