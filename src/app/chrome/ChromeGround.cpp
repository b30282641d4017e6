/*
 * Fills the widget with the window colour or leaves it unpainted. The colour is worked out at
 * paint time from the model found through the widget tree, while follow keeps a single
 * subscription to that model, whose changes only ask for a repaint.
 */
#include "app/chrome/ChromeGround.h"

#include "app/window/ViewEnvironment.h"
#include "model/preferences/PreferencesSection.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"

#include <QPainter>

ChromeGround::ChromeGround(bool dark, QWidget* parent)
    : QWidget(parent)
    , m_dark(dark)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool ChromeGround::clear(bool translucent, bool replaced)
{
    return translucent || replaced;
}

bool ChromeGround::translucent(const CalendarModel* model)
{
    return model ? model->preferences().translucentSidebar() : Theme::translucent();
}

bool ChromeGround::replaced(const CalendarModel* model)
{
    return model && model->sidebarReplaced();
}

void ChromeGround::setDark(bool dark)
{
    m_dark = dark;
    update();
}

QColor ChromeGround::colour() const
{
    const CalendarModel* model = ViewEnvironment::model(this);
    if (clear(translucent(model), replaced(model)))
        return Qt::transparent;
    return toColor(Theme::window(m_dark));
}

bool ChromeGround::event(QEvent* event)
{
    // The model is looked up from the widget's place in the tree, so it is checked again when the
    // widget is polished or gets another parent.
    if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange)
        follow();
    return QWidget::event(event);
}

void ChromeGround::follow()
{
    CalendarModel* model = ViewEnvironment::model(this);
    if (model == m_model)
        return;
    // The old watch goes first, or the former model's changes would keep repainting this ground.
    disconnect(m_watch);
    m_model = model;
    if (model)
        m_watch = model->observe(this, inputs, [this] { update(); });
    update();
}

void ChromeGround::paintEvent(QPaintEvent*)
{
    const QColor ground = colour();
    if (ground.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), ground);
}
