#include "app/chrome/Sidebar.h"

#include "ui/controls/ControlAccessibility.h"

#include "app/sidebar/CalendarList.h"
#include "app/sidebar/MiniMonth.h"
#include "records/Structure.h"

#include "app/chrome/ChromeGround.h"
#include "app/chrome/CombinedPicks.h"
#include "app/chrome/GroundFade.h"
#include "app/chrome/SidebarFoot.h"
#include "app/window/ViewEnvironment.h"
#include "model/core/CalendarModel.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/style/ColorScheme.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr double listPad = 7;
constexpr double listBottom = 12;

// The list's content: a click on a part no row takes lets go of the picks.
class ListContent : public QWidget {
public:
    ListContent(CalendarModel& model, QWidget* parent)
        : QWidget(parent)
        , m_model(&model)
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && m_model)
            m_model->navigation().letGoOfPicks();
        event->accept();
    }

private:
    QPointer<CalendarModel> m_model;
};

} // namespace

std::vector<ListFades::Stop> ListFades::stops(bool on, double top, double bottom, double height)
{
    if (!on || height <= 0)
        return {};
    const auto at = [height](double y) { return std::clamp(y / height, 0.0, 1.0); };
    const double band = std::max(0.0, top - edge);
    const double footTop = height - bottom;
    return { { 0, 0 }, { at(band), 0 }, { at(band + 0.178 * edge), 0.053 }, { at(band + edge), 1 }, { at(footTop), 1 },
        { at(footTop + 0.51 * bottom), 0 }, { 1, 0 } };
}

double ListFades::bottom(bool showsCombination)
{
    return SidebarFoot::height + (showsCombination ? CombinedPicks::height : 0);
}

double Sidebar::listMinHeight(double room, double monthHeight)
{
    return std::max(0.0, room - monthHeight - 1);
}

Sidebar::Sidebar(CalendarModel& model, QWidget* parent)
    : Sidebar(model, 0, parent)
{
}

Sidebar::Sidebar(CalendarModel& model, double underBar, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_underBar(underBar)
    , m_ground(new ChromeGround(false, this))
    , m_scroll(new QScrollArea(this))
    , m_content(new ListContent(model, nullptr))
    , m_list(new CalendarList(
          model, 34, 14,
          [this](const Structure& structure) {
              if (m_model)
                  m_model->navigation().openStructure(structure.id);
          },
          m_content))
    , m_month(new QWidget(this))
    , m_monthGround(new GroundFade(m_month))
    , m_miniMonth(new MiniMonth(model, 28, 13, {}, false, m_month))
    , m_foot(new SidebarFoot(model, this))
{
    controlaccessibility::setRole(this, QAccessible::Pane);
    setAccessibleName(QCoreApplication::translate("Sidebar", "Sidebar"));
    ViewEnvironment::setModel(this, &model);
    resize(int(width), 600);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content is as wide as the sidebar, a little wider than the view
    // beside its scroll bar's lane: it never scrolls sideways, which a focus
    // moving into it or an arrow key would otherwise do, and stay clipped.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar* sideways = m_scroll->horizontalScrollBar();
    connect(sideways, &QScrollBar::valueChanged, sideways, [sideways](int value) {
        if (value != 0)
            sideways->setValue(0);
    });
    // A reader hears which list the scroll bar moves.
    m_scroll->verticalScrollBar()->setAccessibleName(QCoreApplication::translate("Sidebar", "Sidebar"));
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    m_scroll->setWidget(m_content);
    // Taking the widget turns its background filling on: the grounds are ours.
    m_content->setAutoFillBackground(false);
    static constexpr CalendarModel::Changes inputs { CalendarModel::Field::TranslucentSidebar,
        CalendarModel::Field::Edit, CalendarModel::Field::EditorDockRoom, CalendarModel::Field::CalendarInfos,
        CalendarModel::Field::Workspaces };
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.intersects(inputs))
            follow();
    });
    follow();
}

void Sidebar::follow()
{
    place();
    applyFades();
}

void Sidebar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    follow();
}

void Sidebar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A change of scheme reaches the sidebar as a palette change: its grounds
    // take the scheme they are drawn in again.
    if (event->type() == QEvent::PaletteChange)
        place();
}

void Sidebar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_model)
        m_model->navigation().letGoOfPicks();
    event->accept();
}

void Sidebar::place()
{
    const int w = QWidget::width();
    // The mini-month block: 13 at the sides, 2 + underBar above, 10 below.
    const QSize grid = m_miniMonth->sizeHint();
    m_monthHeight = 2 + m_underBar + grid.height() + 10;
    m_month->setGeometry(0, 0, w, int(m_monthHeight));
    m_miniMonth->setGeometry(13, int(2 + m_underBar), std::max(0, w - 26), grid.height());
    m_monthGround->setGeometry(m_month->rect());
    m_monthGround->lower();
    const bool dark = ColorScheme::appDark(this).value_or(ColorScheme::isDark(this));
    m_monthGround->setDark(dark);
    m_monthGround->update();
    // Solid but for the lowest 14, through which the list shows more and more.
    const double soft = std::max(0.0, m_monthHeight - ListFades::edge) / std::max(1.0, m_monthHeight);
    m_monthGround->setStops({ { 0, Qt::black }, { soft, Qt::black },
        { soft + (1 - soft) * 0.178, QColor::fromRgbF(0, 0, 0, 0.947f) }, { 1, Qt::transparent } });

    const int footHeight = m_foot->footHeight();
    m_foot->setGeometry(0, height() - footHeight, w, footHeight);
    m_room = std::max(0, height() - footHeight);

    // The list's content: clear of the mini month at rest and of the foot at its end.
    const double listHeight
        = std::max(double(m_list->sizeHint().height()) + listBottom, listMinHeight(m_room, m_monthHeight));
    m_list->setGeometry(
        int(listPad), int(m_monthHeight), std::max(0, w - int(2 * listPad)), m_list->sizeHint().height());
    m_content->resize(w, int(m_monthHeight + listHeight + footHeight));
    m_scroll->setGeometry(rect());
    m_scroll->lower();
    m_ground->setGeometry(rect());
    m_ground->setDark(dark);
    m_ground->lower();
    m_month->raise();
    m_foot->raise();
}

void Sidebar::applyFades()
{
    const bool on = m_model && m_model->preferences().translucentSidebar();
    const auto stops = ListFades::stops(
        on, m_monthHeight, ListFades::bottom(m_model && m_model->workspaces().showsCombination()), height());
    if (stops.empty()) {
        if (m_fades) {
            m_scroll->viewport()->setGraphicsEffect(nullptr);
            m_fades = nullptr;
        }
        return;
    }
    if (!m_fades) {
        m_fades = new QGraphicsOpacityEffect(m_scroll->viewport());
        m_scroll->viewport()->setGraphicsEffect(m_fades);
    }
    QLinearGradient mask(0, 0, 0, height());
    for (const ListFades::Stop& stop : stops)
        mask.setColorAt(stop.position, QColor::fromRgbF(0, 0, 0, float(stop.opacity)));
    m_fades->setOpacityMask(QBrush(mask));
}
