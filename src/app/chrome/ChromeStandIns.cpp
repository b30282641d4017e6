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

void shiftMiniMonth(CalendarModel& model, int months)
{
    const QDateTime own = model.monthStart(model.anchor());
    const QDateTime from = model.miniMonth().value_or(own);
    // Months are counted on the user's calendar, not in UTC.
    const QDateTime to = from.toLocalTime().addMonths(months);
    if (!to.isValid())
        return;
    const QDateTime month = model.monthStart(to);
    if (month == own)
        model.setMiniMonth(std::nullopt);
    else
        model.setMiniMonth(month);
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

CalendarList::CalendarList(
    CalendarModel& model, double rowHeight, double fontSize, std::function<void(const QString&)>, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_rowHeight(rowHeight)
    , m_fontSize(fontSize)
{
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.has(CalendarModel::Field::CalendarInfos)) {
            updateGeometry();
            update();
        }
    });
}

void CalendarList::setRowsForTesting(int count)
{
    m_testRows = count;
    updateGeometry();
    update();
}

QStringList CalendarList::rows() const
{
    QStringList names;
    if (m_testRows) {
        for (int i = 0; i < *m_testRows; ++i)
            names.append(u"Calendar %1"_s.arg(i + 1));
    } else if (m_model) {
        for (const CalendarInfo& info : m_model->calendarInfos())
            names.append(info.summary);
    }
    return names;
}

QSize CalendarList::sizeHint() const
{
    return { 200, int(rows().size() * m_rowHeight) };
}

void CalendarList::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = this->font();
    font.setPixelSize(int(m_fontSize));
    painter.setFont(font);
    painter.setPen(Theme::icon(ColorScheme::isDark(this)));
    const QStringList names = rows();
    const int first = std::max(0, int(event->rect().top() / m_rowHeight));
    const int last = std::min(int(names.size()) - 1, int(event->rect().bottom() / m_rowHeight));
    for (int i = first; i <= last; ++i) {
        const QRectF row(8, i * m_rowHeight, width() - 16, m_rowHeight);
        painter.drawText(row, Qt::AlignVCenter | Qt::AlignLeft, names[i]);
    }
}

void CalendarList::mousePressEvent(QMouseEvent* event)
{
    if (event->position().y() < rows().size() * m_rowHeight)
        event->accept();
    else
        event->ignore();
}

MiniMonth::MiniMonth(
    CalendarModel& model, double rowHeight, double fontSize, std::function<void()>, bool header, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_rowHeight(rowHeight)
    , m_fontSize(fontSize)
    , m_header(header)
{
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.has(CalendarModel::Field::MiniMonth) || changes.has(CalendarModel::Field::Anchor))
            update();
    });
}

QSize MiniMonth::sizeHint() const
{
    return { 246, int(m_rowHeight * (m_header ? 8 : 7)) };
}

void MiniMonth::paintEvent(QPaintEvent*)
{
    if (!m_model)
        return;
    QPainter painter(this);
    QFont font = this->font();
    font.setPixelSize(int(m_fontSize));
    painter.setFont(font);
    painter.setPen(Theme::icon(ColorScheme::isDark(this)));
    const QDate first = m_model->miniMonth().value_or(m_model->monthStart(m_model->anchor())).toLocalTime().date();
    const double cell = width() / 7.0;
    double y = 0;
    if (m_header) {
        painter.drawText(
            QRectF(0, 0, width(), m_rowHeight), Qt::AlignVCenter, QLocale().toString(first, u"MMMM yyyy"_s));
        y += m_rowHeight;
    }
    for (int d = 0; d < 7; ++d)
        painter.drawText(
            QRectF(d * cell, y, cell, m_rowHeight), Qt::AlignCenter, QLocale().dayName(d + 1, QLocale::NarrowFormat));
    y += m_rowHeight;
    const int lead = first.dayOfWeek() - 1;
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const int slot = lead + day - 1;
        painter.drawText(QRectF(slot % 7 * cell, y + slot / 7 * m_rowHeight, cell, m_rowHeight), Qt::AlignCenter,
            QString::number(day));
    }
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
