#pragma once

#include "app/sidebar/PickClick.h"
#include "records/Workspace.h"
#include "ui/list/ListCheckRow.h"

#include <QList>
#include <QPointer>
#include <QSet>

#include <optional>

class CalendarModel;
class QMenu;

/// One workspace resource's bookings in the sidebar: a checkbox that lays the
/// bookings over the calendar or takes them off, the resource's name, and a
/// ground tinted while the bookings layer is picked. A click on the row picks
/// the layer; the box acts apart from it. What a click does is a plain
/// function of what it reads (`click`).
class BookingsRow : public ListCheckRow {
    Q_OBJECT

public:
    /// What a click reads.
    struct Click : PickClick {
        QString resourceId;
        /// The resource's bookings layer ("bookings:" + the resource id).
        QString layerId;
        /// The press and release fell on the checkbox.
        bool onBox = false;
    };
    /// One call of a click.
    struct Call {
        enum class Kind { toggleBookings, flash, closeSelection, letGoOfPicks, showStructures };
        Kind kind;
        QString id;
        bool adding = false;

        friend bool operator==(const Call&, const Call&) = default;
    };
    /// The calls of a click, in order.
    static QList<Call> click(const Click& click);

    BookingsRow(
        CalendarModel& model, const Resource& resource, double height, double fontSize, QWidget* parent = nullptr);

    void setResource(const Resource& resource);
    const Resource& resource() const { return m_resource; }
    /// Re-reads the model; repaints only when the look changed.
    void refresh();
    /// Sets the look read by the caller (the bookings shown, the layer picked); repaints only on a change.
    void setLook(bool shown, bool picked);
    /// The resource's bookings layer id, "bookings:" + its id.
    const QString& layerId() const { return m_layerId; }

    /// The row's colour: the resource's, else the default structure colour.
    static RGB rowColor(const Resource& resource);
    /// The bookings are laid over the calendar (the box is ticked).
    bool shown() const { return m_look.shown; }
    /// The bookings layer is picked (the ground is tinted).
    bool picked() const { return m_look.picked; }

    Click clickState(bool onBox, bool command) const;
    void perform(const QList<Call>& calls);
    /// Fills the context menu.
    void fillMenu(QMenu* menu);

protected:
    // A screen reader's check box: the resource's name, ticked while its
    // bookings show, selected while picked.
    Face face() const override;
    QColor ground(bool dark) const override;
    void boxClicked(const QMouseEvent* event) override;
    void rowClicked(const QMouseEvent* event) override;
    void hoverChanged(bool inside) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Look {
        bool shown = false;
        bool picked = false;

        friend bool operator==(const Look&, const Look&) = default;
    };
    Look readLook() const;

    QPointer<CalendarModel> m_model;
    Resource m_resource;
    QString m_layerId;
    Look m_look;
};
