/*
 * Builds the editor column of one structure and turns what its controls report into changes of the
 * settings draft. Controls do not alter the held structure: their signals go through write(), or
 * straight to the draft for the colour, and setStructure() brings in new values. The card is built
 * for a shape, meaning whether settings exist and whether the mode is manual, and is replaced only
 * when that shape changes; otherwise showValues() refills the standing widgets. The list of
 * bookable slots below the card is rebuilt on its own, when the live pages differ.
 */
#include "app/editor/StructurePane.h"

#include "base/BlankText.h"

#include "app/editor/AvoidOverlap.h"
#include "app/sidebar/BookableSlotsRow.h"
#include "model/core/CalendarModel.h"
#include "model/navigation/NavigationSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/SlotCountTask.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/structures/StructuresSection.h"
#include "ui/controls/EditorCard.h"
#include "ui/controls/EditorHeader.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaMinutesSlider.h"
#include "ui/controls/TolvaSegmented.h"
#include "ui/controls/TolvaStepper.h"
#include "ui/controls/TolvaSwatches.h"
#include "ui/controls/TolvaValueField.h"
#include "ui/fields/EditorGroup.h"
#include "ui/fields/SwitchRow.h"
#include "ui/fields/TolvaBookUpTo.h"
#include "ui/fields/UnitStepper.h"
#include "ui/style/TolvaPalette.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A block with 20 points of space above it and a hairline along the space's top edge.
class PaneDividedBlock : public QWidget {
public:
    PaneDividedBlock()
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 20, 0, 0);
        column->setSpacing(15);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // The cast holds because the constructor installs a QVBoxLayout and nothing here replaces it.
    void add(QWidget* row) { static_cast<QVBoxLayout*>(layout())->addWidget(row); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Painted inside the 20-point top margin, so the rows of the column never cover it.
        painter.fillRect(QRect(0, 0, width(), 1), TolvaPalette::of(this).divider());
    }
};

/// What the book-ahead field shows of the structure's limits.
TolvaBookUpTo::Limits bookAheadOf(const StructureSettings::Limits& limits)
{
    return { limits.advanceBy, limits.maxAdvanceDays, limits.maxAdvanceWeeks };
}

// Rounds to the nearest whole number, halves away from zero: 7.5 gives 8. An empty value stays
// empty, so the caller can tell it from 0.
std::optional<qint64> paneWhole(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    return qint64(std::llround(*value));
}

// An empty limit becomes an explicit JSON null, so the draft carries the key with "no value"
// instead of leaving it out.
QJsonValue paneLimit(std::optional<qint64> value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

// Works on a copy and returns it. toObject() gives copies too, so the group has to be put back
// into the settings and the settings back into the object, or the change would be lost. A missing
// group starts out empty: setting "limits", "maxPerWeek" to null on {} gives
// {"settings":{"limits":{"maxPerWeek":null}}}.
QJsonObject StructurePane::set(QJsonObject raw, const QString& group, const QString& key, const QJsonValue& value)
{
    QJsonObject settings = raw.value(u"settings"_s).toObject();
    QJsonObject part = settings.value(group).toObject();
    // Inserting an undefined value would remove the key from a QJsonObject, so it is stored as
    // null instead.
    part.insert(key, value.isUndefined() ? QJsonValue(QJsonValue::Null) : value);
    settings.insert(group, part);
    raw.insert(u"settings"_s, settings);
    return raw;
}

// Splits at every comma, so a title cannot itself contain one. Empty pieces are dropped and
// duplicates kept: "Lunch,,Gym" gives Lunch and Gym. Empty text gives an empty list, which is
// written as an empty array and not as null.
QStringList StructurePane::excludeTitles(const QString& text)
{
    QStringList titles;
    for (const QString& piece : text.split(u',')) {
        const QString title = trimmedBlanks(piece);
        if (!title.isEmpty())
            titles.append(title);
    }
    return titles;
}

StructurePane::StructurePane(CalendarModel& model, const Structure& structure, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_structure(structure)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(u"structurePane"_s);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->setAlignment(Qt::AlignTop);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    build();

    using F = CalendarModel::Field;
    // Observed only after build(), so the handlers find the widgets they use.
    model.observe(this, { F::SettingsDraft, F::Edit }, [this] { modelChanged(); });
    model.observe(this, F::NewSlotsFor, [this] { takeNewSlots(); });
    // A request made before the pane came is taken as it comes.
    QMetaObject::invokeMethod(this, &StructurePane::takeNewSlots, Qt::QueuedConnection);
    // The bookable slots of the live pages over the coming year, counted for
    // as long as the pane is shown.
    countSlotsWhile(model, m_structure, m_counting);
}

StructurePane::~StructurePane()
{
    // The same m_counting was handed to countSlotsWhile() in the constructor, which ties the count
    // to the life of the pane.
    m_counting.cancel();
}

// Holds just what decides which rows exist. A row that depends on anything else must have it added
// here, or setStructure() will not rebuild the card for it.
StructurePane::Shape StructurePane::shapeOf(const Structure& structure) const
{
    return { structure.settings.has_value(), structure.mode == u"manual"_s };
}

// Drafts one value of a settings group. The change owns copies of its arguments, so it does not
// depend on the caller's references, and m_structure is left as it is.
void StructurePane::write(const QString& group, const QString& key, const QJsonValue& value)
{
    if (!m_model)
        return;
    const QString g = group;
    const QString k = key;
    const QJsonValue v = value;
    m_model->settingsDrafts().draftStructure(m_structure.id, [g, k, v](QJsonObject& raw) { raw = set(raw, g, k, v); });
}

// Runs once, from the constructor. The order of the calls is the order down the column; later
// rebuilds swap the card in its place and refill the slot rows.
void StructurePane::build()
{
    m_configuration = new TolvaButton(u"Configuration"_s, TolvaButtonKind::secondary, false, true);
    connect(m_configuration, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->navigation().toggle(Sheet::Configure);
    });
    m_column->addWidget(m_configuration);
    m_column->addSpacing(8);
    buildCard();

    m_save = new TolvaButton(u"Save"_s, TolvaButtonKind::primary, false, true);
    connect(m_save, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->settingsDrafts().saveSettingsDraft();
    });
    // The button sits in a row of its own so that the 8 points above it disappear with it.
    // showValues() and modelChanged() hide the button's parent widget, so that parent must stay
    // this row and not become the pane.
    auto* saveRow = new QWidget;
    auto* saveColumn = new QVBoxLayout(saveRow);
    saveColumn->setContentsMargins(0, 8, 0, 0);
    saveColumn->addWidget(m_save);
    m_save->setParent(saveRow);
    m_column->addWidget(saveRow);
    saveRow->setObjectName(u"saveRow"_s);

    m_column->addSpacing(40);
    m_slots = new QWidget;
    auto* slotsColumn = new QVBoxLayout(m_slots);
    slotsColumn->setContentsMargins(0, 0, 0, 0);
    slotsColumn->setSpacing(8);
    auto* plus = new TolvaIconButton(u"plus"_s, u"New bookable slots"_s);
    m_newSlots = plus;
    // Only files the request with the model. takeNewSlots() picks it up through the observed
    // field, the same way as a request made elsewhere.
    connect(plus, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->structures().setNewSlotsFor(m_structure.id);
    });
    slotsColumn->addWidget(new EditorHeader(u"Bookable Slots"_s, plus));
    m_column->addWidget(m_slots);
    buildSlots();
    showValues();
}

void StructurePane::buildCard()
{
    // Recorded first: the manual-only rows below test it, and setStructure() compares against it.
    m_shape = shapeOf(m_structure);
    auto* card = new EditorCard(true);
    const QPointer<QWidget> old = m_card;
    m_card = card;
    if (old) {
        // Keeps the card between the Configuration button and the save row. replaceWidget() takes
        // the old card out of the layout but does not delete it, hence the next line.
        m_column->replaceWidget(old, card);
        delete old.data();
    } else {
        m_column->addWidget(card);
    }
    // These pointed into the card just deleted. Rows that the new shape lacks must stay null,
    // since showValues() tests m_overlap and m_partlyRow to know whether they exist.
    m_awareness = nullptr, m_avoid = nullptr, m_titles = nullptr, m_margins = nullptr, m_overlap = nullptr;
    m_partlyRow = nullptr, m_minimumRow = nullptr, m_minimum = nullptr, m_limits = nullptr;
    m_perDay = nullptr, m_perWeek = nullptr, m_bookAhead = nullptr;

    // Colour
    auto* colour = new EditorSection(u"Colour"_s, true);
    m_swatches = new TolvaSwatches(m_structure.color);
    connect(m_swatches, &TolvaSwatches::picked, this, [this](const std::optional<QString>& hex) {
        if (!m_model)
            return;
        // The colour lies at the top level of the structure and not in a settings group, so it
        // bypasses write(). Picking no colour stores null.
        const QJsonValue value = hex ? QJsonValue(*hex) : QJsonValue(QJsonValue::Null);
        m_model->settingsDrafts().draftStructure(
            m_structure.id, [value](QJsonObject& raw) { raw.insert(u"color"_s, value); });
    });
    colour->addWidget(m_swatches);
    card->addWidget(colour);
    // Without settings the card ends at the colour, and showValues() stops at the same test before
    // it touches the widgets left null.
    if (!m_structure.settings)
        return;
    const StructureSettings& settings = *m_structure.settings;

    // Avoid Clashes
    m_awareness = new EditorSection(u"Avoid Clashes"_s, false, settings.calendar.avoid);
    connect(m_awareness, &EditorSection::toggled, this, [this](bool on) { write(u"calendar"_s, u"avoid"_s, on); });
    m_avoid = new AvoidOverlapField(
        *m_model, m_structure.name, settings.calendar.ownCalendars.value_or(true), settings.calendar.calendarIds);
    connect(m_avoid, &AvoidOverlapField::ownChanged, this,
        [this](bool own) { write(u"calendar"_s, u"ownCalendars"_s, own); });
    connect(m_avoid, &AvoidOverlapField::changed, this,
        [this](const StructureSettings::CalendarIds& ids) { write(u"calendar"_s, u"calendarIds"_s, ids.toJson()); });
    m_awareness->addWidget(new EditorRow(u"Avoid events from"_s, std::nullopt, false, m_avoid));
    // Created empty; showValues() fills in the titles, and both build() and setStructure() call it
    // after the card is made.
    m_titles = new TolvaValueField(QString(), QString());
    connect(m_titles, &TolvaValueField::saved, this, [this](const QString& text) {
        write(u"calendar"_s, u"excludeTitles"_s, QJsonArray::fromStringList(excludeTitles(text)));
    });
    m_awareness->addWidget(new EditorRow(u"Allow events titled"_s,
        u"Events with these titles will not affect availability. Separate titles with commas"_s, false, m_titles));
    m_margins = new TolvaSliderPair(int(settings.calendar.minutesBefore), int(settings.calendar.minutesAfter));
    connect(m_margins, &TolvaSliderPair::beforeSaved, this,
        [this](int minutes) { write(u"calendar"_s, u"minutesBefore"_s, minutes); });
    connect(m_margins, &TolvaSliderPair::afterSaved, this,
        [this](int minutes) { write(u"calendar"_s, u"minutesAfter"_s, minutes); });
    m_awareness->addWidget(new EditorRow(u"Leave"_s, std::nullopt, true, m_margins));
    if (m_shape.manual) {
        m_overlap = new TolvaSegmented(
            { { u"cancel"_s, u"Cancel"_s }, { u"shrink"_s, u"Shrink"_s }, { u"divide"_s, u"Divide"_s } },
            settings.calendar.overlap.value_or(u"cancel"_s));
        connect(m_overlap, &TolvaSegmented::chosen, this,
            [this](const QVariant& value) { write(u"calendar"_s, u"overlap"_s, value.toString()); });
        m_awareness->addWidget(new EditorRow(u"Where an event overlaps a slot"_s, std::nullopt, false, m_overlap));
    }
    card->addWidget(m_awareness);

    // Partly bookable (manual availabilities)
    if (m_shape.manual) {
        auto* partly = new PaneDividedBlock;
        m_partlyRow = new SwitchRow(u"Allow slot to be partly booked by myself or others"_s, true, false, std::nullopt);
        connect(
            m_partlyRow, &SwitchRow::changed, this, [this](bool on) { write(u"limits"_s, u"partlyBookable"_s, on); });
        partly->add(m_partlyRow);
        m_minimum = new UnitStepper(30, u" mins"_s, QString(), false, false, { 5, 1440 }, 5);
        // An emptied stepper writes nothing, so the last minimum stands, unlike the booking limits
        // below, where empty means null.
        connect(m_minimum, &UnitStepper::saved, this, [this](std::optional<double> value) {
            if (const std::optional<qint64> minutes = paneWhole(value))
                write(u"limits"_s, u"partMinMinutes"_s, *minutes);
        });
        m_minimumRow = new EditorRow(u"Minimum time"_s, std::nullopt, false, m_minimum);
        partly->add(m_minimumRow);
        card->addWidget(partly);
    }

    // Booking Limits
    m_limits = new EditorSection(u"Booking Limits"_s, false, false);
    // No setting records whether this section is open; it is derived from the two limits and
    // m_limitsOn. Switching off therefore clears both limits, which live in different groups. The
    // flag is set before the writes so that a redraw they cause already sees it.
    connect(m_limits, &EditorSection::toggled, this, [this](bool on) {
        m_limitsOn = on;
        if (!on) {
            write(u"pacing"_s, u"maxPerDay"_s, QJsonValue(QJsonValue::Null));
            write(u"limits"_s, u"maxPerWeek"_s, QJsonValue(QJsonValue::Null));
        }
        // Switching on writes no draft change, so the section is refreshed from here.
        showValues();
    });
    auto* pair = new QWidget;
    auto* pairRow = new QHBoxLayout(pair);
    pairRow->setContentsMargins(0, 0, 0, 0);
    pairRow->setSpacing(10);
    pairRow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_perDay = new TolvaStepper(settings.pacing.maxPerDay);
    connect(m_perDay, &TolvaStepper::saved, this,
        [this](std::optional<qint64> value) { write(u"pacing"_s, u"maxPerDay"_s, paneLimit(value)); });
    m_perWeek = new TolvaStepper(settings.limits.maxPerWeek);
    connect(m_perWeek, &TolvaStepper::saved, this,
        [this](std::optional<qint64> value) { write(u"limits"_s, u"maxPerWeek"_s, paneLimit(value)); });
    pairRow->addWidget(new EditorRow(u"Per day"_s, std::nullopt, false, m_perDay), 0, Qt::AlignTop);
    pairRow->addWidget(new EditorRow(u"Per week"_s, std::nullopt, false, m_perWeek), 0, Qt::AlignTop);
    m_limits->addWidget(pair);
    card->addWidget(m_limits);

    // How far ahead
    auto* ahead = new EditorGroup(false);
    m_bookAhead = new TolvaBookUpTo(bookAheadOf(settings.limits));
    connect(m_bookAhead, &TolvaBookUpTo::saved, this, [this](const QString& key, const QJsonValue& value) {
        // Only the unit and the week count keep their key; anything else is stored as the day
        // count, so no unknown key reaches the limits group.
        const QString k = key == u"advanceBy"_s ? key : key == u"maxAdvanceWeeks"_s ? key : u"maxAdvanceDays"_s;
        write(u"limits"_s, k, value);
    });
    ahead->addWidget(new EditorRow(u"Allow time to be booked ahead by"_s, std::nullopt, false, m_bookAhead));
    card->addWidget(ahead);
}

void StructurePane::buildSlots()
{
    const QList<AdminPage> pages = m_structure.livePages();
    // Keeps the rows while the pages are equal. The second test lets equal pages through when they
    // have no rows yet, as after a call that found no model.
    if (pages == m_pages && (!m_slotRows.isEmpty() || pages.isEmpty()))
        return;
    m_pages = pages;
    // Deleting a widget also takes it out of its layout, so the header above the rows stays. The
    // list is then cleared, as its pointers are dead.
    qDeleteAll(m_slotRows);
    m_slotRows.clear();
    if (!m_model)
        return;
    auto* column = static_cast<QVBoxLayout*>(m_slots->layout());
    for (const AdminPage& page : pages) {
        auto* row = new BookableSlotsRow(*m_model, m_structure, page, 12, true);
        row->setObjectName(u"slots:"_s + page.slug);
        column->addWidget(row);
        m_slotRows.append(row);
    }
}

// Puts the held structure into the standing widgets without rebuilding them. Safe to repeat, but
// the card must match the current shape first.
void StructurePane::showValues()
{
    m_swatches->setSelected(m_structure.color);
    if (m_model)
        m_save->parentWidget()->setVisible(m_model->settingsDrafts().settingsDirty());
    if (!m_structure.settings)
        return;
    const StructureSettings& settings = *m_structure.settings;
    m_awareness->setOn(settings.calendar.avoid);
    m_avoid->set(settings.calendar.ownCalendars.value_or(true), settings.calendar.calendarIds);
    m_titles->setValue(settings.calendar.excludeTitles.value_or(QStringList()).join(u", "_s));
    m_margins->beforeSlider()->setValue(int(settings.calendar.minutesBefore));
    m_margins->afterSlider()->setValue(int(settings.calendar.minutesAfter));
    if (m_overlap)
        m_overlap->setSelection(settings.calendar.overlap.value_or(u"cancel"_s));
    if (m_partlyRow) {
        // Unset values show their defaults, true and 30 minutes, without being written to the
        // draft. The minimum is only visible while partial booking is on.
        const bool on = settings.limits.partlyBookable.value_or(true);
        m_partlyRow->setOn(on);
        m_minimumRow->setVisible(on);
        m_minimum->setValue(double(settings.limits.partMinMinutes.value_or(30)));
    }
    // A limit that is set opens the section by itself: 4 per day with no weekly limit is enough.
    // With neither set, m_limitsOn keeps it open while the user has yet to enter a number.
    const bool has = settings.pacing.maxPerDay || settings.limits.maxPerWeek;
    m_limits->setOn(has || m_limitsOn);
    m_perDay->setValue(settings.pacing.maxPerDay);
    m_perWeek->setValue(settings.limits.maxPerWeek);
    m_bookAhead->setLimits(bookAheadOf(settings.limits));
}

// The order matters: the steps below read m_structure, and a rebuilt card has to exist before
// showValues() fills it.
void StructurePane::setStructure(const Structure& structure)
{
    m_structure = structure;
    if (shapeOf(structure) != m_shape)
        buildCard();
    buildSlots();
    showValues();
}

// Refreshes only the save row; the fields themselves wait for setStructure().
void StructurePane::modelChanged()
{
    if (m_model && m_save)
        m_save->parentWidget()->setVisible(m_model->settingsDrafts().settingsDirty());
}

void StructurePane::takeNewSlots()
{
    // An empty request or one for another structure does not match this id and is left in place.
    if (!m_model || m_model->structures().newSlotsFor() != m_structure.id)
        return;
    // Cleared before asking, so the request is taken once: a further call, whether from the
    // observer or the one queued by the constructor, finds no match and returns.
    m_model->structures().setNewSlotsFor(std::nullopt);
    m_model->structureCommands().askNewSlots(m_structure.id);
}
