/*
 * Builds two pages of editor fields filled with fixed sample values. One stacks groups of labelled
 * rows, and the other sets two fields above the contents of their popovers, which it gets from the
 * fields themselves. Both start from the same fixed-width page and add their own layout. Neither
 * uses its appearance argument.
 */
#include "GalleryEditor.h"

#include "app/editor/DateTimeField.h"
#include "ui/controls/EditorRow.h"
#include "ui/fields/EditorGroup.h"
#include "ui/fields/EditorTextArea.h"
#include "ui/fields/LengthsField.h"
#include "ui/fields/MenuField.h"
#include "ui/fields/PrefixedField.h"
#include "ui/fields/SwitchRow.h"
#include "ui/fields/TimeOfDayField.h"
#include "ui/fields/TolvaBookUpTo.h"
#include "ui/fields/UnitStepper.h"
#include "ui/fields/WeekdayPicker.h"
#include "ui/settings/SEOptionList.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int editorPageWidth = 560;

// Zone and locale are pinned, so dates read the same whatever the machine's own settings are.
Calendar editorGalleryCalendar()
{
    Calendar calendar;
    calendar.zone = QTimeZone(QByteArrayLiteral("Europe/Berlin"));
    calendar.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return calendar;
}

// The page comes without a layout because a widget can have only one, and the two callers need
// different directions.
QWidget* editorGalleryPage()
{
    auto* page = new QWidget;
    page->setFixedWidth(editorPageWidth);
    return page;
}

} // namespace

namespace GalleryEditor {

QWidget* fields(bool)
{
    QWidget* page = editorGalleryPage();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 0, 0, 0);
    column->setSpacing(0);

    // The three rows cover on, off and disabled, with and without a mark; nullopt leaves the mark
    // out.
    auto* switches = new EditorGroup(true);
    switches->addWidget(new SwitchRow(u"Allow slot to be partly booked"_s, true, false, std::nullopt));
    switches->addWidget(
        new SwitchRow(u"Marked, off"_s, false, false, SwitchRow::Mark { u"3×"_s, QColor(0x3b, 0x82, 0xf6) }));
    switches->addWidget(
        new SwitchRow(u"Marked, on, disabled"_s, true, true, SwitchRow::Mark { u"3×"_s, QColor(0x3b, 0x82, 0xf6) }));
    column->addWidget(switches);

    auto* numbers = new EditorGroup;
    auto* steppers = new QWidget;
    auto* stepperRow = new QHBoxLayout(steppers);
    stepperRow->setContentsMargins(0, 0, 0, 0);
    stepperRow->addWidget(
        new EditorRow(u"Minimum time"_s, new UnitStepper(30, u" mins"_s, QString(), false, false, { 5, 1440 }, 5)));
    // The value of 1.5 with steps of 0.5 shows a fraction, where the minutes beside it stay whole.
    stepperRow->addWidget(
        new EditorRow(u"Notice"_s, new UnitStepper(1.5, u" hours"_s, QString(), true, true, { 0, 720 }, 0.5)));
    // Without a value the stepper has its None text to fall back on. The step is left at its
    // default.
    stepperRow->addWidget(
        new EditorRow(u"Empty"_s, new UnitStepper(std::nullopt, u" mins"_s, u"None"_s, true, false, { 0, 60 })));
    stepperRow->addStretch();
    numbers->addWidget(steppers);
    TolvaBookUpTo::Limits limits;
    // Only this limit is set; the others keep the defaults of the struct.
    limits.maxAdvanceDays = 60;
    numbers->addWidget(new EditorRow(u"Allow time to be booked ahead by"_s, new TolvaBookUpTo(limits)));
    column->addWidget(numbers);

    auto* choices = new EditorGroup;
    // The list of loose options is empty and the choices come in two titled groups. The current
    // one is named by its key, video, not by the text shown.
    choices->addWidget(new EditorRow(u"Location"_s,
        new MenuField({},
            QList<MenuField::Group> { { u"Video"_s, { { u"video"_s, u"Video call"_s } } },
                { u"Place"_s, { { u"in-person"_s, u"In person"_s } } } },
            u"video"_s)));
    // The reverse case: a single loose option, no groups, and the menu disabled.
    choices->addWidget(
        new EditorRow(u"Disabled menu"_s, new MenuField({ { u"a"_s, u"Locked"_s } }, std::nullopt, u"a"_s, true)));
    choices->addWidget(new EditorRow(u"Hide slots after"_s, new TimeOfDayField(u"09:15"_s)));
    choices->addWidget(new EditorRow(u"Hide slots on"_s, new WeekdayPicker({ 1, 3, 7 })));
    choices->addWidget(new EditorRow(u"Coloured days"_s, new WeekdayPicker({ 6, 7 }, QColor(0x2f, 0x9e, 0x6b))));
    column->addWidget(choices);

    auto* texts = new EditorGroup;
    texts->addWidget(new EditorRow(u"Link"_s, new PrefixedField(u"/"_s, u"intro-call"_s)));
    // The line break in the text makes the area show more than one line.
    texts->addWidget(new EditorRow(
        u"Description"_s, new EditorTextArea(u"A short call to get to know each other.\nBring questions."_s)));
    column->addWidget(texts);
    return page;
}

QWidget* pickers(bool)
{
    QWidget* page = editorGalleryPage();
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(16);
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The open popovers' contents beside their fields (the gallery draws widgets, not windows).
    auto* lengthsColumn = new QVBoxLayout;
    lengthsColumn->setAlignment(Qt::AlignTop);
    // The selected lengths are given as 60, 15, 30 while the offered ones rise, so a sorted face
    // would be the field's own doing.
    auto* lengths = new LengthsField({ 15, 30, 45, 60, 90 }, { 60, 15, 30 });
    lengths->setFixedWidth(200);
    lengthsColumn->addWidget(lengths);
    // The checklist comes from the same field instance, so it starts from the selection shown
    // above it.
    lengthsColumn->addWidget(lengths->checklist());
    // The field and its checklist get the page as their parent only here, when their column joins
    // the page's layout.
    row->addLayout(lengthsColumn);

    auto* dateColumn = new QVBoxLayout;
    dateColumn->setAlignment(Qt::AlignTop);
    // The date carries the same zone as the calendar passed with it; change the two together, or
    // the time shown may shift.
    auto* date
        = new DateTimeField(QDateTime(QDate(2026, 12, 15), QTime(9, 30), QTimeZone(QByteArrayLiteral("Europe/Berlin"))),
            editorGalleryCalendar());
    date->setFixedWidth(220);
    dateColumn->addWidget(date);
    dateColumn->addWidget(date->pickers());
    row->addLayout(dateColumn);
    return page;
}

} // namespace GalleryEditor
