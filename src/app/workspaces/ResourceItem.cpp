/*
 * Draws one resource as a clickable row and opens its settings page through the model. The row
 * itself handles the mouse: the card, its content and the dot let mouse events through, so hover
 * and clicks are decided in one place. Hover is passed on to the card, while a click needs a left
 * press and a release inside the row. The dot keeps no colour of its own and reads the row's
 * current resource at each paint.
 */
#include "app/workspaces/ResourceItem.h"

#include "model/core/CalendarModel.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaListItemCard.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

/// The resource's colour dot; it asks its row for the colour when it paints.
class ResourceItemDot : public QWidget {
public:
    // The plain pointer holds because the dot ends up inside the row it points to and is destroyed
    // with it. The row is still under construction here, so it is only stored, not asked for
    // anything.
    explicit ResourceItemDot(const ResourceItem* item)
        : m_item(item)
    {
        setFixedSize(ResourceItem::dotSize, ResourceItem::dotSize);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_item->dotColour());
        painter.drawEllipse(QRectF(rect()));
    }

private:
    const ResourceItem* m_item;
};

} // namespace

ResourceItem::ResourceItem(CalendarModel& model, const Resource& resource, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_resource(resource)
{
    setObjectName(u"resourceItem:"_s + resource.id);
    // A reader hears the row as a button named by the resource's name.
    controlaccessibility::setRole(this, QAccessible::Button);
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_dot = new ResourceItemDot(this);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    m_name = new TolvaLabel(
        resource.name, TolvaFont::listItem(), [](const TolvaPalette& palette) { return palette.listItem(); },
        TolvaLabel::Lines::OneCut);
    row->addWidget(m_name, 1, Qt::AlignVCenter);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_card = tolvaListItem(content, false);
    // Across the card's whole width, so a long name is cut at the card's edge.
    m_card->layout()->setAlignment(content, Qt::AlignVCenter);
    // Without this the card would take the presses meant for the row.
    m_card->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ResourceItem::setResource(const Resource& resource)
{
    m_resource = resource;
    m_name->setText(resource.name);
    // The dot reads its colour when painting, so a repaint is enough to show a changed one.
    m_dot->update();
}

QColor ResourceItem::dotColour() const
{
    return toColor(m_resource.rgb().value_or(Theme::structureDefault()));
}

void ResourceItem::setHover(bool hover)
{
    m_hover = hover;
    m_card->setHover(hover);
}

void ResourceItem::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHover(true);
}

void ResourceItem::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Leaving the row forgets the press, so a release after coming back opens nothing without a
    // new press.
    m_pressed = false;
    setHover(false);
}

void ResourceItem::mousePressEvent(QMouseEvent* event)
{
    // Other buttons go to QWidget's handler, which ignores the event and so lets it travel on to
    // the parent.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    event->accept();
}

void ResourceItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    // The press is cleared and the event accepted before the page is opened, so the handler
    // touches nothing of the row after openResource(), which may change what is on screen.
    event->accept();
    // The whole row is the hit area; a press dragged off it opens nothing.
    if (rect().contains(event->position().toPoint()) && m_model)
        m_model->workspaces().openResource(m_resource.id);
}
