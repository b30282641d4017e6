/*
 * Builds a scrolling list whose rows are all drawn and hit-tested by one widget, Rows, from fixed
 * row heights. A press and release on the same row goes through onPick to picked(), and nothing
 * here changes the marks by itself; setSelected() replaces the set and repaints. Rows reads that
 * set through a pointer into the SEOptionList that made it, so the set must outlive its painting.
 * The options and both heights are settled at construction, so other options need a new list.
 */
#include "ui/settings/SEOptionList.h"

#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/settings/SEText.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaFont.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double rowHeight = SEOptionList::rowHeight;
constexpr double side = 8;
constexpr double check = 11;
constexpr double spacing = 8;
constexpr double dot = 8;
// The subheading of the second group: 8 above, its line, 2 below.
constexpr double subheadingAbove = 8;
constexpr double subheadingBelow = 2;

QFont rowFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

double subheadingLine()
{
    // Rounded up so the text is not cut; layout, hit test and painting all take the line height
    // from here.
    return std::ceil(QFontMetricsF(SESubheading::font()).height());
}

// Every row of both groups, painted by one widget; only the rows in the
// painted area are drawn.
class Rows : public QWidget {
public:
    Rows(QList<SEOption> options, std::optional<SEOptionList::More> more, const QSet<QString>* selected)
        : m_options(std::move(options))
        , m_selected(selected)
    {
        // An empty second group is dropped together with its title, so a set m_more has at least
        // one row.
        if (more && !more->options.isEmpty())
            m_more = std::move(more);
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        // This height() is the class's own and hides QWidget's. It counts m_more, so the call must
        // follow the assignment above.
        setFixedHeight(int(std::ceil(height())));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    double moreTop() const { return m_options.size() * rowHeight; }
    double subheadingHeight() const { return subheadingAbove + subheadingLine() + subheadingBelow; }
    double height() const
    {
        double h = moreTop();
        if (m_more)
            h += subheadingHeight() + m_more->options.size() * rowHeight;
        return h;
    }

    // The entry at `y`, and the top of its row.
    std::optional<std::pair<const SEOption*, double>> at(double y) const
    {
        // Only y counts; a caller that cares about x checks it separately. The returned pointer
        // leads into this widget's own lists, which do not change after construction.
        if (y < 0)
            return std::nullopt;
        // With 3 options moreTop() is 84, so y = 60 gives index 2 and top 56. The test on y keeps
        // the index in range.
        if (y < moreTop()) {
            const int index = int(y / rowHeight);
            return std::pair { &m_options[index], index * rowHeight };
        }
        if (!m_more)
            return std::nullopt;
        // The subheading strip belongs to no row. If it is 24 high after those 3 options, the rows
        // start at 108, and y = 140 gives index 1 with top 136.
        const double first = moreTop() + subheadingHeight();
        if (y < first)
            return std::nullopt;
        const int index = int((y - first) / rowHeight);
        // Nothing has bounded y from above yet, so a point past the last row is caught here.
        if (index >= m_more->options.size())
            return std::nullopt;
        return std::pair { &m_more->options[index], first + index * rowHeight };
    }

    std::optional<QString> hover() const { return m_hover; }
    std::function<void(const QString&)> onPick;

protected:
    void mouseMoveEvent(QMouseEvent* event) override { setHover(event->position().y()); }
    void leaveEvent(QEvent*) override
    {
        m_hover.reset();
        update();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressed.reset();
        if (event->button() == Qt::LeftButton)
            if (const auto hit = at(event->position().y()))
                m_pressed = hit->first->id;
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const auto hit = at(event->position().y());
        const std::optional<QString> pressed = std::exchange(m_pressed, std::nullopt);
        // Ids are compared, not rows. The rect() test is needed because at() ignores x and a drag
        // that leaves sideways still delivers its release here.
        if (hit && pressed && hit->first->id == *pressed && rect().contains(event->position().toPoint()) && onPick)
            onPick(*pressed);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = ColorScheme::isDark(this);
        const QColor ink = toColor(dark ? Theme::inkDark() : Theme::ink());
        const QRectF area = QRectF(event->rect());
        painter.setFont(rowFont());
        const QFontMetrics metrics = painter.fontMetrics();
        // Limits the loop to rows touching the painted area: y from 30 to 90 gives rows 1 to 3. An
        // empty list makes last -1, so nothing is drawn.
        const int first = std::max(0, int(area.top() / rowHeight));
        const int last = std::min(int(m_options.size()) - 1, int(area.bottom() / rowHeight));
        for (int i = first; i <= last; ++i)
            paintRow(painter, metrics, m_options[i], i * rowHeight, ink, dark);
        if (!m_more)
            return;
        const double subTop = moreTop();
        if (area.intersects(QRectF(0, subTop, width(), subheadingHeight()))) {
            // The subheading's look, dimmed on purpose (as SESubheading draws it).
            QColor faint = dark ? QColor(Qt::white) : QColor(Qt::black);
            faint.setAlphaF(0.3f);
            // paintRow() sets no font, so without the save and restore the second group would be
            // drawn in the subheading's font but elided by the row font's metrics.
            painter.save();
            painter.setFont(SESubheading::font());
            painter.setPen(faint);
            const TextInk::Dim dimmed(faint);
            const QRectF line(side, subTop + subheadingAbove, width() - 2 * side, subheadingLine());
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                painter.fontMetrics().elidedText(
                    TolvaFont::allSmallCapsText(m_more->title), Qt::ElideRight, int(line.width())));
            painter.restore();
        }
        const double top = subTop + subheadingHeight();
        // Counted from the second group's own top; an area starting well above it gives a negative
        // number, raised to 0.
        const int from = std::max(0, int((area.top() - top) / rowHeight));
        const int to = std::min(int(m_more->options.size()) - 1, int((area.bottom() - top) / rowHeight));
        for (int i = from; i <= to; ++i)
            paintRow(painter, metrics, m_more->options[i], top + i * rowHeight, ink, dark);
    }

private:
    void setHover(double y)
    {
        const auto hit = at(y);
        std::optional<QString> id;
        if (hit)
            id = hit->first->id;
        if (id != m_hover) {
            m_hover = id;
            update();
        }
    }

    void paintRow(QPainter& painter, const QFontMetrics& metrics, const SEOption& option, double top, const QColor& ink,
        bool dark) const
    {
        const QRectF row(0, top, width(), rowHeight);
        // Matched by id, so rows that share an id light up together.
        if (m_hover == option.id) {
            QColor wash = dark ? QColor(Qt::white) : QColor(Qt::black);
            wash.setAlphaF(0.06f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(wash);
            painter.drawRoundedRect(row, 6, 6);
        }
        double x = side;
        const double mid = row.center().y();
        if (m_selected->contains(option.id))
            IconView::paint(painter, Icon::checkBold(), QRectF(x, mid - check / 2, check, check), ink);
        // The check column is kept even without a mark, so labels line up at 8 + 11 + 8 = 27, or
        // at 43 after a colour dot.
        x += check + spacing;
        if (option.color) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toColor(*option.color));
            painter.drawEllipse(QRectF(x, mid - dot / 2, dot, dot));
            x += dot + spacing;
        }
        // In a row 252 wide, a label without a dot gets 252 - 8 - 27 = 217.
        const double available = std::max(0.0, row.width() - side - x);
        painter.setPen(ink);
        painter.drawText(QRectF(x, top, available, rowHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            metrics.elidedText(option.label, Qt::ElideRight, int(available)));
    }

    QList<SEOption> m_options;
    std::optional<SEOptionList::More> m_more;
    const QSet<QString>* m_selected;
    std::optional<QString> m_hover;
    std::optional<QString> m_pressed;
};

} // namespace

SEOptionList::SEOptionList(
    QList<SEOption> options, QSet<QString> selected, QWidget* header, std::optional<More> more, QWidget* parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
    , m_selected(std::move(selected))
{
    auto* rows = new Rows(std::move(options), std::move(more), &m_selected);
    rows->onPick = [this](const QString& id) { Q_EMIT picked(id); };
    m_rows = rows;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(int(padding), int(padding), int(padding), int(padding));
    column->setSpacing(0);
    // contentHeight() tells a header's presence by the item count: 2 without it, 3 with it.
    if (header)
        column->addWidget(header);
    column->addWidget(m_rows);
    column->addStretch(1);

    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which turns this fill on.
    m_content->setAutoFillBackground(false);
    setFixedWidth(int(listWidth));
    // Needs the filled layout and m_rows. Without a header, 5 rows give 8 + 140 = 148; 12 give
    // 344, which is cut to 320 and scrolls.
    setFixedHeight(int(std::ceil(std::min(contentHeight(), maxHeight))));
}

void SEOptionList::setSelected(const QSet<QString>& selected)
{
    m_selected = selected;
    // Rows sees the new set through its pointer and only has to be repainted.
    m_rows->update();
}

std::optional<QString> SEOptionList::hover() const
{
    // The header knows m_rows only as a QWidget because Rows is local to this file; the
    // constructor always stores a Rows there, which keeps the cast valid.
    return static_cast<const Rows*>(m_rows)->hover();
}

double SEOptionList::contentHeight() const
{
    const QLayout* column = m_content->layout();
    double height = 2 * padding + static_cast<const Rows*>(m_rows)->height();
    if (column->count() > 2) // a header stands above the rows
        height += column->itemAt(0)->sizeHint().height();
    return height;
}

std::optional<QString> SEOptionList::idAt(QPointF point) const
{
    if (const auto hit = static_cast<const Rows*>(m_rows)->at(point.y()))
        return hit->first->id;
    return std::nullopt;
}

QSize SEOptionList::sizeHint() const
{
    return { int(listWidth), int(std::ceil(std::min(contentHeight(), maxHeight))) };
}
