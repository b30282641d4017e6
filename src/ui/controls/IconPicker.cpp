/*
 * Filters icon names by the typed query and paints them as cells of one widget rather than as a
 * widget per icon. A change of the search text runs refresh(), which hands both name lists to the
 * grid; the grid sets its own height from them and repaints. Painting, hit tests and cell lookups
 * go through forEachCell(), so they agree on the geometry. A click is only reported through
 * chosen(); the selection changes when setSelected() is called.
 */
#include "ui/controls/IconPicker.h"

#include "ui/controls/PlainToolTips.h"

#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/icons/IconView.h"
#include "ui/icons/Phosphor.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int sectionGap = 10;
constexpr int iconSize = 18;
constexpr double cellRadius = 7;

// Rounds up to whole rows: 9 names give (9 + 7) / 8 = 2.
int rowsOf(qsizetype count)
{
    return int((count + IconPicker::columns - 1) / IconPicker::columns);
}

// Gaps lie only between rows, so 2 rows take 2 * 32 + 4 = 68. No names take no height, where the
// plain sum would give a negative gap.
int gridHeight(qsizetype count)
{
    const int rows = rowsOf(count);
    return rows == 0 ? 0 : rows * IconPicker::cell + (rows - 1) * IconPicker::gap;
}

} // namespace

// Both sections and the divider, drawn as cells; only the exposed rows are drawn.
class IconGrid : public QWidget {
public:
    explicit IconGrid(IconPicker* picker)
        : m_picker(picker)
    {
        setFixedWidth(IconPicker::columns * IconPicker::cell + (IconPicker::columns - 1) * IconPicker::gap);
    }

    void setSections(QStringList pinned, QStringList other)
    {
        m_pinned = std::move(pinned);
        m_other = std::move(other);
        int height = gridHeight(m_pinned.size());
        // The divider's band is a gap, a line of 1 and a gap: 21. With 9 pinned and 20 other names
        // the height is 68 + 21 + 104 = 193. otherTop() and paintEvent() rely on the same band and
        // must change with it.
        if (!m_pinned.isEmpty() && !m_other.isEmpty())
            height += 2 * sectionGap + 1;
        height += gridHeight(m_other.size());
        setFixedHeight(std::max(height, 0));
        update();
    }

    // Cells in order, each with its rectangle.
    template <typename Visit> void forEachCell(Visit visit) const
    {
        // Walks one section row by row and returns false as soon as `visit` does; a stop among the
        // pinned cells then skips the other section as well.
        const auto grid = [&](const QStringList& names, int top) {
            for (int i = 0; i < names.size(); ++i) {
                const int column = i % IconPicker::columns;
                const int row = i / IconPicker::columns;
                const QRect rect(column * (IconPicker::cell + IconPicker::gap),
                    top + row * (IconPicker::cell + IconPicker::gap), IconPicker::cell, IconPicker::cell);
                if (!visit(names[i], rect))
                    return false;
            }
            return true;
        };
        if (!grid(m_pinned, 0))
            return;
        grid(m_other, otherTop());
    }

    int otherTop() const
    {
        if (m_pinned.isEmpty())
            return 0;
        return gridHeight(m_pinned.size()) + (m_other.isEmpty() ? 0 : 2 * sectionGap + 1);
    }

    std::optional<QString> nameAt(const QPoint& point) const
    {
        std::optional<QString> found;
        forEachCell([&](const QString& name, const QRect& rect) {
            if (rect.contains(point))
                found = name;
            // Ends the walk at the first hit; a point in a gap between cells hits none.
            return !found;
        });
        return found;
    }

    std::optional<QRect> cellRect(const QString& wanted) const
    {
        std::optional<QRect> found;
        forEachCell([&](const QString& name, const QRect& rect) {
            if (name == wanted)
                found = rect;
            return !found;
        });
        return found;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = TolvaPalette::of(this).dark();
        const std::optional<QString> selected = m_picker->selected();
        const QRect exposed = event->rect();
        forEachCell([&](const QString& name, const QRect& rect) {
            // Returning true skips just this cell; false would end the walk and leave the later
            // cells unpainted.
            if (!rect.intersects(exposed))
                return true;
            const bool on = selected == name;
            if (on) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(m_picker->tint());
                painter.drawRoundedRect(QRectF(rect), cellRadius, cellRadius);
            }
            if (const std::optional<Icon> icon = Phosphor::icon(name)) {
                const QRectF frame(QPointF(rect.center()) - QPointF(iconSize / 2.0 - 0.5, iconSize / 2.0 - 0.5),
                    QSizeF(iconSize, iconSize));
                IconView::paint(painter, *icon, frame, on ? QColor(Qt::white) : Theme::icon(dark));
            }
            return true;
        });
        if (!m_pinned.isEmpty() && !m_other.isEmpty()) {
            const int y = gridHeight(m_pinned.size()) + sectionGap;
            painter.fillRect(QRect(0, y, width(), 1), TolvaPalette::of(this).divider());
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // Compares with the picker's current selection, so if the owner doesn't call setSelected()
        // after a choice, the next click on that cell reports the name again instead of none.
        if (const std::optional<QString> name = nameAt(event->position().toPoint()))
            Q_EMIT m_picker->chosen(m_picker->selected() == name ? std::nullopt : name);
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            // The grid sets no toolTip() of its own, so the PlainToolTips filter lets the event
            // through to here. Over a gap the previous cell's tip is hidden.
            if (const std::optional<QString> name = nameAt(help->pos()))
                QToolTip::showText(help->globalPos(), PlainToolTips::shown(*name), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

private:
    IconPicker* m_picker;
    QStringList m_pinned;
    QStringList m_other;
};

IconPicker::IconPicker(const std::optional<QString>& selected, const QColor& tint, QWidget* parent)
    : QWidget(parent)
    , m_selected(selected)
    , m_tint(tint)
    , m_search(new TolvaLineEdit(tr("Search")))
    , m_scroll(new QScrollArea)
    , m_grid(new IconGrid(this))
{
    // The width is 8 * 32 + 7 * 4 + 2 * 12 = 308; the two 12s are the stack's side margins below
    // and must match them.
    setFixedWidth(pickerWidth);
    m_scroll->setFixedHeight(300);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_grid);
    m_scroll->setWidgetResizable(false);
    m_grid->setAutoFillBackground(false); // the scroll area turns it on; the picker's ground shows through
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(8);
    // The design system's field box: the desktop's own field would not follow the scheme.
    stack->addWidget(new TolvaFieldBox(m_search));
    stack->addWidget(m_scroll);
    connect(m_search, &QLineEdit::textChanged, this, &IconPicker::refresh);
    // Connecting emits nothing, so the first fill needs its own call.
    refresh();
}

void IconPicker::setSelected(const std::optional<QString>& selected)
{
    m_selected = selected;
    // A repaint is enough: the lists and the height don't depend on the selection. chosen() isn't
    // emitted, so an owner can call this from its handler.
    m_grid->update();
}

QLineEdit* IconPicker::searchField() const
{
    return m_search;
}

QString IconPicker::query() const
{
    return m_search->text();
}

void IconPicker::setQuery(const QString& query)
{
    // Reaches refresh() through textChanged, so setting the text already there does nothing.
    m_search->setText(query);
}

QStringList IconPicker::pinnedSection() const
{
    if (query().isEmpty())
        return Phosphor::pinned();
    const QStringList results = Phosphor::search(query());
    // Walks the pinned list rather than the results, so the pinned order stays whatever order the
    // search returns.
    QStringList pinned;
    for (const QString& name : Phosphor::pinned())
        if (results.contains(name))
            pinned.append(name);
    return pinned;
}

QStringList IconPicker::otherSection() const
{
    QStringList other = Phosphor::search(query());
    // Pinned names are left out so that none is listed in both sections.
    other.removeIf([](const QString& name) { return Phosphor::pinned().contains(name); });
    return other;
}

std::optional<QString> IconPicker::nameAt(const QPoint& point) const
{
    return m_grid->nameAt(point);
}

QWidget* IconPicker::gridArea() const
{
    return m_grid;
}

std::optional<QRect> IconPicker::cellRect(const QString& name) const
{
    return m_grid->cellRect(name);
}

void IconPicker::refresh()
{
    m_grid->setSections(pinnedSection(), otherSection());
}
