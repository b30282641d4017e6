/*
 * Shows the days as buttons that draw and report but hold no choice of their own. A click goes
 * through toggled() to the caller, m_selected stays as it is, and setSelected() brings the new
 * days, repaints the cells and tells assistive technology. Cells read their state back from the
 * picker each time they paint or are asked for it. Days count from 1 while the lists of names,
 * letters and cells count from 0, so lookups use day - 1.
 */
#include "ui/fields/WeekdayPicker.h"

#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {

// One day's button, which draws its state from the picker. The picker becomes its parent through
// the layout, so the plain pointer holds while the cell is in use.
class WeekdayCell : public QAbstractButton {
public:
    WeekdayCell(WeekdayPicker* picker, int day)
        : m_picker(picker)
        , m_day(day)
    {
        setObjectName(u"weekday%1"_s.arg(day));
        setAccessibleName(WeekdayPicker::names().at(day - 1));
        setFocusPolicy(Qt::NoFocus);
        setMinimumHeight(WeekdayPicker::cellHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    bool chosen() const { return m_picker->isChosen(m_day); }
    QSize sizeHint() const override { return { 24, WeekdayPicker::cellHeight }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const TolvaPalette palette = TolvaPalette::of(this);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(shape, chosen() ? m_picker->chosenFill() : palette.field());
        QFont font = TolvaFont::label();
        font.setPixelSize(11);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(chosen() ? palette.onAccent() : palette.label());
        painter.drawText(rect(), Qt::AlignCenter, WeekdayPicker::letters().at(m_day - 1));
    }

private:
    WeekdayPicker* m_picker;
    int m_day;
};

// What assistive technology hears of a cell: a button with the day's name,
// selected while the day is chosen.
class WeekdayCellAccessible : public QAccessibleWidget {
public:
    explicit WeekdayCellAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        // The cast holds because weekdayCellFactory() makes this interface for WeekdayCell objects
        // alone.
        state.selected = static_cast<const WeekdayCell*>(widget())->chosen();
        return state;
    }
};

// Qt asks an installed factory about objects of many kinds, so anything but a cell gets null and
// is left to others. WeekdayCell has no Q_OBJECT, so its class name reads as QAbstractButton; the
// dynamic_cast identifies it where the key could not.
QAccessibleInterface* weekdayCellFactory(const QString& key, QObject* object)
{
    if (object && object->isWidgetType() && dynamic_cast<WeekdayCell*>(object))
        return new WeekdayCellAccessible(static_cast<QWidget*>(object));
    Q_UNUSED(key)
    return nullptr;
}

} // namespace

const QStringList& WeekdayPicker::letters()
{
    static const QStringList table { u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s };
    return table;
}

const QStringList& WeekdayPicker::names()
{
    static const QStringList table { u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s, u"Thursday"_s, u"Friday"_s,
        u"Saturday"_s, u"Sunday"_s };
    return table;
}

WeekdayPicker::WeekdayPicker(const QList<int>& selected, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent)
    , m_selected(selected)
    , m_color(color)
{
    // A static initialiser runs once per process, so further pickers do not install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(weekdayCellFactory);
        return true;
    }();
    Q_UNUSED(installed)
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(cellGap);
    for (int day = 1; day <= 7; ++day) {
        auto* cell = new WeekdayCell(this, day);
        m_cells.append(cell);
        row->addWidget(cell, 1);
        connect(cell, &QAbstractButton::clicked, this, [this, day] {
            if (isEnabled())
                Q_EMIT toggled(day);
        });
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void WeekdayPicker::setSelected(const QList<int>& selected)
{
    if (selected == m_selected)
        return;
    // Replaced before the events go out, because a listener asking a cell for its state is
    // answered from m_selected.
    m_selected = selected;
    for (QAbstractButton* cell : std::as_const(m_cells)) {
        cell->update();
        if (QAccessible::isActive()) {
            QAccessible::State changed;
            // In this event the flag names the state that changed, not its new value.
            changed.selected = true;
            QAccessibleStateChangeEvent event(cell, changed);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void WeekdayPicker::setColor(std::optional<QColor> color)
{
    m_color = color;
    for (QAbstractButton* cell : std::as_const(m_cells))
        cell->update();
}

QAbstractButton* WeekdayPicker::cell(int day) const
{
    // Day 0 or 8 gives null instead of an index outside the list.
    return day >= 1 && day <= 7 ? m_cells.at(day - 1) : nullptr;
}

QColor WeekdayPicker::chosenFill() const
{
    // Read on each call, so without a colour of its own the fill follows the palette in force.
    return m_color.value_or(TolvaPalette::of(this).switchOn());
}
