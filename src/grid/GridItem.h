#pragma once

#include "base/RGB.h"
#include "records/CalendarEvent.h"
#include "records/EventRef.h"
#include "records/Listings.h"
#include "ui/icons/Icon.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

/// The event a box stands for, shared by the boxes drawn for it and by the
/// list it was read from: copying one copies a pointer, and nobody changes it.
class SharedEvent {
public:
    SharedEvent() = default;
    SharedEvent(std::nullopt_t) { }
    /// An event of its own (a draft, a poll hold).
    SharedEvent(CalendarEvent event)
        : m_event(std::make_shared<const CalendarEvent>(std::move(event)))
    {
    }
    SharedEvent(const std::optional<CalendarEvent>& event)
    {
        if (event)
            m_event = std::make_shared<const CalendarEvent>(*event);
    }
    /// An event kept alive by whatever `event` shares ownership with (a list of events).
    SharedEvent(std::shared_ptr<const CalendarEvent> event)
        : m_event(std::move(event))
    {
    }

    explicit operator bool() const { return bool(m_event); }
    const CalendarEvent& operator*() const { return *m_event; }
    const CalendarEvent* operator->() const { return m_event.get(); }
    const CalendarEvent* get() const { return m_event.get(); }
    /// A copy of the event, for records that keep their own.
    operator std::optional<CalendarEvent>() const
    {
        return m_event ? std::optional<CalendarEvent>(*m_event) : std::nullopt;
    }

private:
    std::shared_ptr<const CalendarEvent> m_event;
};

/// The look of a box drawn as a card: its edge strip, outline and the
/// colours of its start and end times.
struct CardStyle {
    RGB strip;
    double stripAlpha = 1;
    RGB border;
    double borderAlpha = 1;
    bool dashed = false;
    RGB start;
    double startAlpha = 1;
    RGB end;
    double endAlpha = 1;

    friend bool operator==(const CardStyle&, const CardStyle&) = default;
};

/// One box of the timed grid on one day: an event, a structure block or a
/// mark. Horizontally it covers `left` × width + `leftPts` to `right` × width
/// + `rightPts` of its day column; vertically the minutes `from` to `to`.
struct GridItem {
    enum class Role { Event, Structure, Mark };

    /// What a box stands for.
    struct Source {
        struct Event {
            SharedEvent event;
        };
        struct Structure {
            std::optional<QString> id; ///< none for an availability event drawn as a block
            Listings::Listing listing;
            SharedEvent event;
        };
        struct Mark {
            QString id;
        };
        // A mark until set: the cheapest to make, as every item is made first and filled in after.
        std::variant<Mark, Event, Structure> value;

        const CalendarEvent* event() const;
        const Structure* structure() const;
    };

    /// Yes and maybe votes of a poll time.
    struct Votes {
        int yes = 0;
        int maybe = 0;

        friend bool operator==(const Votes&, const Votes&) = default;
    };

    QString key;
    Role role = Role::Event;
    Source source;
    int day = 0;
    double from = 0;
    double to = 0;
    QDateTime start;
    QDateTime end;
    double left = 0;
    double leftPts = 0;
    double right = 1;
    double rightPts = 0;
    int z = 0;
    QString title;
    QString time;
    RGB fill;
    double fillAlpha = 1;
    RGB text;
    std::optional<RGB> bar;
    double radius = 4;
    bool shadow = false;
    std::optional<RGB> border;
    double alpha = 1;
    QSizeF inset { 6, 3 };
    std::optional<EventRef> ref;
    std::optional<Icon> emblem;
    bool editable = false;
    bool copyable = false;
    bool selected = false;
    /// An event past: its look is dimmed on purpose.
    bool past = false;
    /// The least opacity its texts are drawn at while the events recede
    /// behind an edit or an overlay: so faded, their ink keeps 2:1 on the
    /// fill (gridlooks::recededInkFloor). 0: they fade with the box.
    double inkFloor = 0;
    bool stripes = false;
    bool dashed = false;
    bool eventLook = false;
    std::optional<Votes> unconfirmed;
    bool timeOnly = false;
    std::optional<bool> radio;
    bool resizable = false;
    bool labelAbove = false;
    bool stripEdit = false;
    bool card = false;
    double under = 0;
    std::optional<double> tuckUnder;
    std::optional<CardStyle> cardStyle;

    /// Whether the box stands for a tentative poll hold.
    bool held() const;
};
