/*
 * Small builders for the settings pages. The widgets made here have no parent yet, so the caller
 * has to place them in a layout, which then owns them.
 */
#include "app/workspaces/PaneParts.h"

#include "app/pages/SavedEditorScroll.h"
#include "model/core/CalendarModel.h"
#include "model/settings/SettingsDraftsSection.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/TolvaSwatches.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace workspaces {

QVBoxLayout* paneColumn(QWidget* widget, int spacing)
{
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

SavedEditorScroll* draftScroll(CalendarModel& model, QWidget* card, QWidget* below)
{
    auto* scroll = new SavedEditorScroll(card, below);
    // The scroll may outlive the model, so the callback holds a guarded pointer and "Save" does
    // nothing once the model is gone.
    scroll->setSave([guarded = QPointer<CalendarModel>(&model)] {
        if (guarded)
            guarded->settingsDrafts().saveSettingsDraft();
    });
    return scroll;
}

EditorSection* colourSection(TolvaSwatches* swatches)
{
    auto* colour = new EditorSection(u"Colour"_s);
    colour->addWidget(swatches);
    return colour;
}

QList<TolvaOptionsDropdown::Option> calendarChoices(const QList<CalendarInfo>& calendars)
{
    QList<TolvaOptionsDropdown::Option> out;
    for (const CalendarInfo& calendar : calendars)
        if (calendar.writable() && !calendar.informational())
            out.append({ calendar.id, calendar.summary });
    return out;
}

QWidget* membersSlot()
{
    auto* slot = new QWidget;
    slot->setObjectName(u"membersSlot"_s);
    // paneColumn() zeroes the margins, so the gap of 40 at the top has to be set after it.
    paneColumn(slot, 0)->setContentsMargins(0, 40, 0, 0);
    return slot;
}

} // namespace workspaces
