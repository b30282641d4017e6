#pragma once

#include "app/sheets/LinkMenu.h"
#include "model/structures/SlotCount.h"
#include "records/AdminPage.h"
#include "records/Structure.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class CalendarModel;
class LinkCard;
class QHBoxLayout;
class TolvaSwitch;

/// The card of one booking page: its title, lengths, booking link and
/// bookable-slot count; its availability (or, in an editor, a gear); and a
/// switch that turns the page's bookable slots on and off. Every change goes
/// through the model; the card shows the values it was last given.
class PageCard : public QWidget {
    Q_OBJECT

public:
    PageCard(CalendarModel& model, const Structure& structure, const AdminPage& page,
        const std::optional<SlotCount>& times, bool inEditor = false, QWidget* parent = nullptr);

    /// Shows new values; the same values change nothing but the switch,
    /// which always shows the page's stored state.
    void setValues(const Structure& structure, const AdminPage& page, const std::optional<SlotCount>& times);

    const Structure& structure() const { return m_structure; }
    const AdminPage& page() const { return m_page; }
    LinkCard* card() const { return m_card; }
    TolvaSwitch* offSwitch() const { return m_switch; }
    /// Sets the switch to the page's state as the model holds it.
    void showStoredState();

    /// The card's menu: edit, availability, open and copy the link (one
    /// copy and one poll item per length link when there are two or more),
    /// polls, duplicate, listing, archive and delete.
    static LinkMenu menu(CalendarModel& model, const Structure& structure, const AdminPage& page);
    /// Asks "Delete Link?" and deletes the page only when "Delete" is pressed.
    static void askDelete(CalendarModel& model, const Structure& structure, const AdminPage& page);

private:
    void build();

    QPointer<CalendarModel> m_model;
    Structure m_structure;
    AdminPage m_page;
    std::optional<SlotCount> m_times;
    bool m_inEditor;
    LinkCard* m_card;
    TolvaSwitch* m_switch;
};
