/*
 * Builds a strip of one caption and coloured name pills from an intersection status. setStatus()
 * and setLight() store their value and call rebuild(), which replaces the whole line, because a
 * line takes its status and scheme only when constructed. The last present status is stored beside
 * the live one, so the strip keeps its content once the live one is gone. The line sits in a
 * scroll area without visible bars, so a long row of names does not force the window wider.
 */
#include "app/window/StatusBar.h"

#include "app/window/WindowGeometry.h"
#include "model/core/CalendarModel.h"
#include "model/people/PeopleSection.h"
#include "ui/style/Color.h"
#include "ui/style/TextInk.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QFont pillFont()
{
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

QFont captionFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

} // namespace

// ---- Pill ----

StatusPill::StatusPill(const QString& text, const RGB& rgb, bool light, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_rgb(rgb)
    , m_light(light)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor StatusPill::textColor(const RGB& rgb)
{
    return rgb.luminance() > 0.6 ? QColor(Qt::black) : QColor(Qt::white);
}

RGB StatusPill::fill(const RGB& rgb)
{
    // Uses the same threshold as textColor(); the two must change together, or the fill would be
    // adjusted for a text colour that is not the one drawn.
    const RGB& text = rgb.luminance() > 0.6 ? RGB::black() : RGB::white();
    return rgb.readableOn(text, RGB::readableRatio);
}

bool StatusPill::edged(const RGB& rgb, bool light)
{
    return light && rgb.luminance() > 0.9;
}

QSize StatusPill::sizeHint() const
{
    const double text = QFontMetricsF(pillFont()).horizontalAdvance(m_text);
    // Rounded up so the text is not cut: an advance of 41.3 plus 14 of padding gives 56.
    return { int(std::ceil(text + 2 * sidePadding)), int(height) };
}

void StatusPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The constant `height` hides QWidget::height(), hence the qualified call. The pill is centred
    // in a taller widget: at 24 high it starts at 2.
    const QRectF frame(QPointF(0, (this->QWidget::height() - height) / 2), QSizeF(width(), height));
    QPainterPath shape;
    shape.addRoundedRect(frame, radius, radius);
    painter.fillPath(shape, toColor(fill(m_rgb)));
    if (edged(m_rgb, m_light)) {
        // An alpha of 31 out of 255. The inset of 0.25 is half the pen's width, which keeps the
        // stroke inside the fill.
        painter.setPen(QPen(QColor(0, 0, 0, int(std::lround(0.12 * 255))), 0.5));
        painter.drawRoundedRect(frame.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
    }
    painter.setPen(textColor(m_rgb));
    painter.setFont(pillFont());
    painter.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

// ---- Line ----

IntersectionLine::IntersectionLine(const IntersectionStatus& status, bool light, QWidget* parent)
    : QWidget(parent)
    , m_status(status)
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(5);
    row->setContentsMargins(8, 0, 8, int(windowmetrics::panelInset));
    auto* caption = new QLabel(tr("Showing intersected times between"), this);
    caption->setTextFormat(Qt::PlainText);
    caption->setFont(captionFont());
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, light ? QColor(0, 0, 0, 153) : QColor(255, 255, 255, 153));
    caption->setPalette(palette);
    // One more unit on top of the row's spacing of 5, so the first pill stands 6 from the caption.
    caption->setContentsMargins(0, 0, 1, 0);
    row->addWidget(caption);
    if (status.availability)
        m_pills << new StatusPill(status.availability->name, status.availability->rgb, light, this);
    for (const QString& person : status.people)
        m_pills << new StatusPill(person, ::rgb(status.kind), light, this);
    for (StatusPill* pill : m_pills)
        row->addWidget(pill);
    row->addStretch(1);
    setFixedHeight(int(StatusBar::height));
}

// ---- Bar ----

StatusBar::StatusBar(QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    setFixedHeight(int(height));
}

bool StatusBar::shown(const CalendarModel& model)
{
    // Asks for the live status, not the kept one, so this turns false while the bar still holds
    // its last line.
    return model.people().intersectionStatus().has_value();
}

void StatusBar::setStatus(const std::optional<IntersectionStatus>& status)
{
    if (status == m_status)
        return;
    m_status = status;
    if (status)
        m_kept = status;
    rebuild();
}

void StatusBar::setLight(bool light)
{
    if (light == m_light)
        return;
    m_light = light;
    rebuild();
}

void StatusBar::rebuild()
{
    const std::optional<IntersectionStatus> status = showing();
    // When the live status goes away, showing() returns the kept one, which equals the line's, and
    // the widgets stay as they are.
    if (m_line && status && m_line->status() == *status && m_lineLight == m_light)
        return;
    m_lineLight = m_light;
    m_line = status ? new IntersectionLine(*status, m_light) : nullptr;
    // takeWidget() hands the old line back to the caller, who must delete it; the first time it is
    // null, which delete accepts. m_line already points to the new line or to null by then, and
    // setWidget() passes the new one to the scroll area.
    delete m_scroll->takeWidget();
    if (m_line) {
        m_scroll->setWidget(m_line);
        // After setWidget(), which sets the line to fill with the palette's window colour.
        m_line->setAutoFillBackground(false);
    }
}
