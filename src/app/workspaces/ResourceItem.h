#pragma once

#include "records/Workspace.h"

#include <QPointer>
#include <QWidget>

class CalendarModel;
class TolvaLabel;
class TolvaListItemCard;

/// One row of a workspace page's resource list: the resource's colour as a
/// dot (the structure colour when it has none), its name on one line, on a
/// list-item card that lights while the pointer is over it. A click opens
/// the resource's own settings page.
class ResourceItem : public QWidget {
    Q_OBJECT

public:
    static constexpr int dotSize = 8;

    ResourceItem(CalendarModel& model, const Resource& resource, QWidget* parent = nullptr);

    const Resource& resource() const { return m_resource; }
    void setResource(const Resource& resource);
    bool hover() const { return m_hover; }
    TolvaListItemCard* card() const { return m_card; }
    TolvaLabel* nameLabel() const { return m_name; }
    /// The dot's colour as drawn.
    QColor dotColour() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setHover(bool hover);

    QPointer<CalendarModel> m_model;
    Resource m_resource;
    bool m_hover = false;
    bool m_pressed = false;
    TolvaListItemCard* m_card;
    QWidget* m_dot;
    TolvaLabel* m_name;
};
