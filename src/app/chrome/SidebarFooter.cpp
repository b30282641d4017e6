/*
 * Builds and paints a bar of compact buttons that switch the model's sheets. A click on a sheet
 * button calls toggle() on the model's navigation and then the optional `picked` callback; the
 * highlight is not set by the click but comes back through the model's change signal into
 * follow(). The polls button builds a fresh menu for each click instead. Both button classes paint
 * through the shared paintFace(), and their size hints add up the same icon, spacing and text
 * widths, so measuring and painting have to change together. The model is held weakly and checked
 * before each later use.
 */
#include "app/chrome/SidebarFooter.h"

#include "app/notifications/NotificationsButton.h"
#include "app/window/WindowGeometry.h"
#include "model/core/CalendarModel.h"
#include "model/navigation/NavigationSection.h"
#include "model/polls/PollsSection.h"
#include "model/reach/ReachSection.h"
#include "ui/icons/IconView.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The gap between icon and title, counted by both size hints and by paintFace(); a gap changed in
// only one of them would put the face off its measured width.
constexpr double spacing = 5;
constexpr double radius = 6;

QFont mediumFont(const QFont& base, double size)
{
    // Pixel sizes are whole numbers in Qt, so a fractional size is rounded to the nearest, 12.5
    // becoming 13.
    QFont font = base;
    font.setPixelSize(int(std::lround(size)));
    font.setWeight(QFont::Medium);
    return font;
}

// The icon and title row centred in `frame`.
void paintFace(QPainter& painter, const QRectF& frame, const Icon& icon, double iconSize,
    const std::optional<QString>& title, const QFont& font, const QColor& ink)
{
    const double text = title ? QFontMetricsF(font).horizontalAdvance(*title) : 0;
    // The gap counts only with a title, so a lone icon is centred by itself: 14 wide in a frame of
    // 28, it starts at 7. With a title 40 wide in a frame of 71, the row is 14 + 5 + 40 = 59 and
    // starts at 6.
    const double width = iconSize + (title ? spacing + text : 0);
    double x = frame.center().x() - width / 2;
    IconView::paint(painter, icon, QRectF(x, frame.center().y() - iconSize / 2, iconSize, iconSize), ink);
    if (!title)
        return;
    x += iconSize + spacing;
    painter.setFont(font);
    painter.setPen(ink);
    // One unit more than the measured width leaves slack for rounding, so the last letter is not
    // cut.
    painter.drawText(QRectF(x, frame.top(), text + 1, frame.height()),
        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, *title);
}

} // namespace

FooterButton::FooterButton(const Icon& icon, const std::optional<QString>& title, bool active, Sizes sizes,
    std::optional<double> bottomLeading, std::function<void()> action, QWidget* parent)
    : TolvaAbstractButton(parent)
    , m_icon(icon)
    , m_title(title)
    , m_active(active)
    , m_sizes(sizes)
    , m_bottomLeading(bottomLeading)
{
    // The button takes no keyboard focus, so a click on it leaves the focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

double FooterButton::highlightOpacity(bool active, bool hovered, bool dark)
{
    // Active wins over hovered, so pointing at the active button does not change its look. The
    // final 0 makes paintEvent() skip the fill.
    if (active)
        return dark ? 0.26 : 0.16;
    if (hovered)
        return dark ? 0.1 : 0.08;
    return 0;
}

QPainterPath FooterButton::highlightPath(const QRectF& r, double bottomLeading)
{
    // Radii are held to half of each side, or the arcs of neighbouring corners would overlap. On a
    // 28 × 28 button a bottom-left radius of 20 becomes 14, while the others stay 6.
    const double bl = std::min({ bottomLeading, r.width() / 2, r.height() / 2 });
    const double other = std::min({ radius, r.width() / 2, r.height() / 2 });
    QPainterPath path;
    path.moveTo(r.left() + other, r.top());
    path.lineTo(r.right() - other, r.top());
    // The outline runs clockwise from the top edge. Qt measures arc angles counter-clockwise from
    // three o'clock, hence the negative sweeps: this one goes from the top (90) to the right (0).
    path.arcTo(QRectF(r.right() - 2 * other, r.top(), 2 * other, 2 * other), 90, -90);
    path.lineTo(r.right(), r.bottom() - other);
    path.arcTo(QRectF(r.right() - 2 * other, r.bottom() - 2 * other, 2 * other, 2 * other), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + other);
    path.arcTo(QRectF(r.left(), r.top(), 2 * other, 2 * other), 180, -90);
    path.closeSubpath();
    return path;
}

void FooterButton::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    update();
}

QFont FooterButton::titleFont() const
{
    return mediumFont(font(), m_sizes.fontSize);
}

QSize FooterButton::sizeHint() const
{
    double width = m_sizes.iconSize;
    if (m_title)
        width += spacing + QFontMetricsF(titleFont()).horizontalAdvance(*m_title) + 2 * 6;
    // The width is never below the height, so a button without a title is square: with the default
    // sizes max(14, 28) gives 28 × 28. A title 40 wide gives 14 + 5 + 40 + 12 = 71.
    return { int(std::ceil(std::max(width, m_sizes.height))), int(m_sizes.height) };
}

void FooterButton::onStateChanged(State was)
{
    // Of the state, only the hover shows in the face, so other changes need no repaint.
    if (isOver() != was.over)
        update();
}

void FooterButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    const QColor ink = Theme::icon(dark);
    const double opacity = highlightOpacity(m_active, isOver(), dark);
    if (opacity > 0) {
        QColor fill = ink;
        fill.setAlphaF(float(opacity));
        painter.fillPath(highlightPath(QRectF(rect()), bottomLeading()), fill);
    }
    paintFace(painter, QRectF(rect()), m_icon, m_sizes.iconSize, m_title, titleFont(), ink);
}

PollsMenu::PollsMenu(CalendarModel& model, FooterButton::Sizes sizes, QWidget* parent)
    : TolvaAbstractButton(parent)
    , m_model(&model)
    , m_sizes(sizes)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = makeMenu(this);
        // popup() returns at once, so the menu has to outlive this call; it deletes itself on
        // closing, and no menus pile up under the button.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(mapToGlobal(QPoint(0, height())));
    });
}

QMenu* PollsMenu::makeMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    QAction* create = menu->addAction(u"Create Poll"_s);
    // Read once, while the menu is built. An open menu keeps this state; the next click builds a
    // new one and asks again.
    create->setEnabled(m_model && !m_model->reach().offline());
    QPointer<CalendarModel> model = m_model;
    // The menu is the connection's context, so the connection ends with it. The weak pointer
    // covers a model that goes away while the menu is open.
    connect(create, &QAction::triggered, menu, [model] {
        if (model)
            model->polls().askPoll();
    });
    return menu;
}

QFont PollsMenu::titleFont() const
{
    return mediumFont(font(), m_sizes.fontSize);
}

QSize PollsMenu::sizeHint() const
{
    const double width = m_sizes.iconSize + spacing + QFontMetricsF(titleFont()).horizontalAdvance(u"Polls"_s) + 12;
    return { int(std::ceil(width)), int(m_sizes.height) };
}

void PollsMenu::onStateChanged(State was)
{
    if (isOver() != was.over)
        update();
}

void PollsMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    const QColor ink = Theme::icon(dark);
    if (isOver()) {
        QColor fill = ink;
        // The same hover strengths as FooterButton::highlightOpacity(), kept in step by hand.
        fill.setAlphaF(dark ? 0.1f : 0.08f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    paintFace(painter, QRectF(rect()), Icon::chartBar(), m_sizes.iconSize, u"Polls"_s, titleFont(), ink);
}

double SidebarFooter::outerCorner()
{
    // The 6 taken off is the row's own margin: a highlight inset by that much needs a radius
    // smaller by as much to run parallel to the window's corner.
    return windowmetrics::cornerRadius - 6;
}

SidebarFooter::SidebarFooter(CalendarModel& model, FooterButton::Sizes sizes, std::function<void()> picked,
    std::function<void()> back, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_sizes(sizes)
    , m_picked(std::move(picked))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(0);
    // Without a `back` callback there is no Back button and m_back stays null, so backButton() may
    // return null.
    if (back) {
        m_back = new FooterButton(Icon::arrowLeft(), std::nullopt, false, sizes, outerCorner(), std::move(back), this);
        m_back->setToolTip(u"Back"_s);
        row->addWidget(m_back);
    }
    // Only the leftmost button gets the rounder corner: Back if there is one, otherwise Links.
    // This is why m_back has to be settled first.
    m_links = item(Icon::links(), u"Links"_s, Sheet::Links, m_back ? std::nullopt : std::optional(outerCorner()));
    m_bookings = item(Icon::bookings(), u"Bookings"_s, Sheet::Bookings, std::nullopt);
    m_polls = new PollsMenu(model, sizes, this);
    m_settings = item(Icon::settings(), std::nullopt, Sheet::Settings, std::nullopt);
    row->addWidget(m_links);
    row->addWidget(m_bookings);
    row->addWidget(m_polls);
    row->addStretch(1);
    row->addWidget(new NotificationsButton(model, sizes.iconSize, sizes.height, this));
    row->addWidget(m_settings);
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.has(CalendarModel::Field::Sheet))
            follow();
    });
    // The signal reports only later changes, so the present sheet is read here, once the three
    // buttons that follow() touches exist.
    follow();
}

FooterButton* SidebarFooter::item(
    const Icon& icon, const std::optional<QString>& title, Sheet sheet, std::optional<double> corner)
{
    return new FooterButton(
        icon, title, false, m_sizes, corner,
        [this, sheet] {
            // Clicks come long after construction, when the model may already be gone; then
            // `picked` is not called either.
            if (!m_model)
                return;
            m_model->navigation().toggle(sheet);
            if (m_picked)
                m_picked();
        },
        this);
}

void SidebarFooter::follow()
{
    // No model and no open sheet both give an empty value, which equals none of the sheets, so all
    // three highlights go off.
    const auto sheet = m_model ? m_model->sheet() : std::nullopt;
    m_links->setActive(sheet == Sheet::Links);
    m_bookings->setActive(sheet == Sheet::Bookings);
    m_settings->setActive(sheet == Sheet::Settings);
}

void SidebarFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), 1), toColor(Theme::sidebarLine(ColorScheme::isDark(this))));
}
