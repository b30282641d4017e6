#include "app/chrome/SidebarFoot.h"

#include "app/notifications/NotificationsButton.h"

#include "app/chrome/ChromeGround.h"
#include "app/chrome/CombinedPicks.h"
#include "app/chrome/GroundFade.h"
#include "app/people/PeopleView.h"
#include "app/sidebar/PeekAnchor.h"
#include "app/sidebar/QuickPollsPeek.h"
#include "model/core/CalendarModel.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/PeeksSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/icons/IconView.h"
#include "ui/icons/SystemSymbol.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

using namespace Qt::StringLiterals;

FootIcon::FootIcon(const Icon& glyph, double glyphSize, const QString& help, QWidget* parent)
    : TolvaAbstractButton(parent)
    , m_glyph(glyph)
    , m_size(glyphSize)
{
    setToolTip(help);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
}

FootIcon::FootIcon(const QString& symbol, const QString& help, QWidget* parent)
    : FootIcon(SystemSymbol::icon(symbol).value_or(Icon()), 14, help, parent)
{
}

QColor FootIcon::ink(bool dark)
{
    return Theme::lightChrome(dark) ? Theme::icon(false) : QColor(Qt::white);
}

void FootIcon::onStateChanged(State was)
{
    if (isOver() != was.over)
        update();
}

void FootIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(inkOpacity());
    const QRectF frame(rect());
    IconView::paint(painter, m_glyph,
        QRectF(frame.center().x() - m_size / 2, frame.center().y() - m_size / 2, m_size, m_size),
        ink(ColorScheme::isDark(this)));
}

QString PollsButton::pollsId()
{
    return u"quickPolls"_s;
}

PollsButton::PollsButton(CalendarModel& model, QWidget* parent)
    : FootIcon(Icon::checksFill(), 12, u"Polls"_s, parent)
    , m_model(&model)
    , m_anchor(new PeekAnchor(this))
{
    connect(this, &QAbstractButton::clicked, this, &PollsButton::pressed);
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.has(CalendarModel::Field::PeekStructure))
            follow();
    });
}

bool PollsButton::polls() const
{
    return m_model && m_model->peeks().peekStructure() == pollsId();
}

void PollsButton::follow()
{
    const bool shown = polls();
    // The content is built only when the peek opens; an open peek keeps its own.
    std::function<QWidget*()> content;
    if (shown && !m_anchor->popoverShown()) {
        QPointer<PollsButton> self(this);
        content = [self]() -> QWidget* {
            if (!self || !self->m_model)
                return nullptr;
            return new QuickPollsPeek(*self->m_model, 14, [self] {
                if (self)
                    self->closePolls();
            });
        };
    }
    QPointer<PollsButton> self(this);
    m_anchor->update(
        shown,
        [self] {
            if (self)
                self->closePolls();
        },
        content);
}

void PollsButton::closePolls()
{
    if (!m_model)
        return;
    if (polls())
        PeekPopovers::noteDismissed(pollsId());
    m_model->peeks().setPeekStructure(std::nullopt);
}

void PollsButton::pressed()
{
    if (!m_model)
        return;
    const bool open = polls();
    // The press that closed the peek from outside must not open it again.
    if (!open && PeekPopovers::ignoresClick(pollsId()))
        return;
    m_model->peeks().setPeekStructure(open ? std::nullopt : std::optional<QString>(pollsId()));
}

SidebarFoot::SidebarFoot(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_ground(new GroundFade(this))
    , m_picks(new CombinedPicks(model, this))
    , m_row(new QWidget(this))
    , m_dashboard(new FootIcon(u"square.grid.2x2"_s, u"Dashboard"_s))
    , m_polls(new PollsButton(model))
    , m_sharing(new FootIcon(u"person.2"_s, u"Sharing"_s))
    , m_settings(new FootIcon(u"gear"_s, u"Settings"_s))
{
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(25, 0, 25, 0);
    row->setSpacing(14);
    row->addWidget(m_dashboard, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_polls, 0, Qt::AlignVCenter);
    row->addWidget(m_sharing, 0, Qt::AlignVCenter);
    // The notification bell, at the foot's icon size and row height.
    row->addWidget(new NotificationsButton(model, 14, 28), 0, Qt::AlignVCenter);
    row->addWidget(m_settings, 0, Qt::AlignVCenter);

    connect(m_dashboard, &QAbstractButton::clicked, this, [this] {
        if (!m_model)
            return;
        m_model->navigation().toggle(m_model->sheet() == Sheet::Links ? Sheet::Links : Sheet::Bookings);
    });
    connect(m_sharing, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            PeopleWindow::shared().toggle(*m_model);
    });
    connect(m_settings, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->navigation().toggle(Sheet::Settings);
    });
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        // The combined picks show while a resource is picked and nothing is edited.
        if (changes.intersects({ CalendarModel::Field::Edit, CalendarModel::Field::Workspaces,
                CalendarModel::Field::ShownStructures }))
            follow();
        if (changes.intersects(ChromeGround::inputs))
            m_ground->update();
    });
    follow();
}

int SidebarFoot::footHeight() const
{
    return int(height) + (m_picks->isVisibleTo(this) ? int(CombinedPicks::height) : 0);
}

QSize SidebarFoot::sizeHint() const
{
    return { 272, footHeight() };
}

void SidebarFoot::follow()
{
    m_picks->setVisible(m_model && m_model->workspaces().showsCombination());
    updateGeometry();
    place();
}

void SidebarFoot::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void SidebarFoot::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A change of scheme: the ground takes the scheme it is drawn in again.
    if (event->type() == QEvent::PaletteChange)
        place();
}

void SidebarFoot::place()
{
    const int rowTop = QWidget::height() - int(SidebarFoot::height);
    m_row->setGeometry(0, rowTop, width(), int(SidebarFoot::height));
    m_picks->setGeometry(
        13, rowTop - int(CombinedPicks::height), std::max(0, width() - 26), int(CombinedPicks::height));
    m_ground->setGeometry(rect());
    m_ground->lower();
    m_ground->setDark(ColorScheme::appDark(this).value_or(ColorScheme::isDark(this)));
    // Solid over the lower 49 %, fading out toward the top edge.
    m_ground->setStops({ { 0, Qt::transparent }, { 0.51, Qt::black }, { 1, Qt::black } });
}
