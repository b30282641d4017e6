#include "app/chrome/ChromeStandIns.h"

#include "model/CalendarModel.h"
#include "net/ServerReach.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace standin {

bool offline(const CalendarModel&)
{
    return ServerReach::shared().offline();
}

bool showsCombination(const CalendarModel& model)
{
    return !model.edit().has_value() && false;
}

void askPoll(CalendarModel&) { }

bool updateAvailable()
{
    return false;
}

UpdatePill::UpdatePill(QWidget* parent)
    : QWidget(parent)
{
    hide();
}

NotificationsAnchor::NotificationsAnchor(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

NotificationsButton::NotificationsButton(double iconSize, double height, QWidget* parent)
    : QWidget(parent)
    , m_iconSize(iconSize)
    , m_height(height)
{
    setToolTip(u"Notifications"_s);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize NotificationsButton::sizeHint() const
{
    return { int(m_height), int(m_height) };
}

void NotificationsButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    const QRectF icon(frame.center().x() - m_iconSize / 2, frame.center().y() - m_iconSize / 2, m_iconSize, m_iconSize);
    IconView::paint(painter, Icon::bell(), icon, Theme::icon(ColorScheme::isDark(this)));
}

PeopleWindow& PeopleWindow::shared()
{
    static PeopleWindow window;
    return window;
}

void PeopleWindow::toggle(CalendarModel&)
{
    ++m_toggles;
}

CombinedPicks::CombinedPicks(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(int(height));
}

StructureList::StructureList(CalendarModel&, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Availability"_s, this));
    setMinimumSize(220, 60);
}

std::optional<PeekPopovers::Dismissed>& PeekPopovers::dismissed()
{
    static std::optional<Dismissed> last;
    return last;
}

PeekAnchor::PeekAnchor(std::function<QWidget*()> content, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_content(std::move(content))
    , m_dismiss(std::move(dismiss))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

PeekAnchor::~PeekAnchor()
{
    delete m_popover.data();
}

bool PeekAnchor::isPopoverOpen() const
{
    return m_popover && m_popover->isOpen();
}

void PeekAnchor::setShown(bool shown)
{
    if (shown == bool(m_popover))
        return;
    if (!shown) {
        // Closed after the current event, as the popover may be the one sending it.
        QPointer<TolvaPopover> popover = m_popover;
        m_popover = nullptr;
        if (popover) {
            popover->disconnect(this);
            popover->dismiss();
            popover->deleteLater();
        }
        return;
    }
    m_popover = new TolvaPopover(m_content(), this, TolvaPopover::Edge::right);
    connect(m_popover, &TolvaPopover::closed, this, [this] {
        if (m_dismiss)
            m_dismiss();
    });
    m_popover->open();
}

QuickPollsPeek::QuickPollsPeek(CalendarModel&, double fontSize, std::function<void()>, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(u"Quick polls"_s, this);
    QFont font = label->font();
    font.setPixelSize(int(fontSize));
    label->setFont(font);
    layout->addWidget(label);
    setMinimumSize(220, 80);
}

} // namespace standin
