// The availability editor over a model: the pane's writing rule and each
// row's change into the settings draft, the avoid-overlap checklist and its
// way to the settings, and the edit column's choice of pane.
#include "ModelDataSupport.h"
#include "TestMain.h"
#include "model/CalendarsSection.h"
#include "model/EditStateSection.h"

#include "app/chrome/SidebarFooter.h"
#include "app/editor/AvoidOverlap.h"
#include "app/editor/EditColumn.h"
#include "app/editor/PagePane.h"
#include "app/editor/StructurePane.h"
#include "app/pages/SettingsTab.h"
#include "app/panel/EditPanel.h"
#include "model/PreferencesSection.h"
#include "model/SettingsDraftsSection.h"
#include "model/StructuresSection.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaStepper.h"
#include "ui/controls/TolvaSwatches.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/controls/TolvaValueField.h"
#include "ui/fields/MenuField.h"
#include "ui/fields/SwitchRow.h"
#include "ui/fields/TolvaBookUpTo.h"
#include "ui/fields/UnitStepper.h"

#include <QJsonArray>
#include <QJsonDocument>

using Ids = StructureSettings::CalendarIds;

namespace {

// Exercises the availability editor from a JSON record to the settings draft. The record builders
// give server-shaped data, which the fixture stores both raw and decoded before it assigns an edit
// and builds the panel on the model. A test then clicks a control or emits its signal, reads the
// draft straight away, and lets the event loop settle before it looks at the pane again. That
// order matters, because the draft is written at once while the widgets follow through the event
// loop. The checklist, the overlap field and the edit column are built directly on the model,
// without the panel.
QJsonObject pageRecord(const QString& slug, bool archived = false)
{
    // Id, slug and title share one string, so `intro` serves both as the page id in an `EditState`
    // and as the slug in the row name `slots:intro`.
    QJsonObject page { { u"id"_s, slug }, { u"slug"_s, slug }, { u"title"_s, slug },
        { u"lengths"_s, QJsonArray { 30 } }, { u"defaultLength"_s, 30 },
        { u"url"_s, QString(u"https://book.example/"_s + slug) } };
    // The key is written for archived pages alone; a live page has no `archived` key at all, not
    // `false`.
    if (archived)
        page.insert(u"archived"_s, true);
    return page;
}

// Builds a live structure whose archived page `old` lies between the live pages `intro` and
// `deep`, so dropping it can't be mistaken for cutting the list short. With `settings` false the
// whole object is left out, which `manualOnlyRows` needs for the pane that shows just a colour.
QJsonObject structureRecord(const QString& id, const QString& mode, bool settings = true)
{
    QJsonObject raw { { u"id"_s, id }, { u"status"_s, u"live"_s }, { u"name"_s, u"Consulting"_s },
        { u"eventName"_s, u"Consulting"_s }, { u"mode"_s, mode }, { u"color"_s, u"#3b82f6"_s },
        { u"pages"_s, QJsonArray { pageRecord(u"intro"_s), pageRecord(u"old"_s, true), pageRecord(u"deep"_s) } } };
    // `maxPerDay` 3 is the one booking limit given, as `maxPerWeek` is absent; `limitsOff` expects
    // that to be enough for the limits section to start switched on.
    if (settings)
        raw.insert(u"settings"_s,
            QJsonObject { { u"calendar"_s,
                              QJsonObject { { u"avoid"_s, true }, { u"calendarIds"_s, u"all"_s },
                                  { u"minutesBefore"_s, 5 }, { u"minutesAfter"_s, 10 } } },
                { u"pacing"_s,
                    QJsonObject { { u"gapMinutes"_s, 0 }, { u"maxPerDay"_s, 3 }, { u"minNoticeHours"_s, 0 } } },
                { u"limits"_s, QJsonObject { { u"maxAdvanceDays"_s, 60 }, { u"requiresConfirmation"_s, false } } } });
    return raw;
}

// Sets id and summary and leaves the role and the rest at their defaults, so the checklist has to
// offer a calendar on these two alone.
CalendarInfo avoidable(const QString& id, const QString& summary)
{
    CalendarInfo info;
    info.id = id;
    info.summary = summary;
    return info;
}

// Reads `settings.<group>.<key>`. A step that is absent or not an object turns into an empty
// object, so the result is then `Undefined`. That differs from the `Null` of a cleared setting,
// and the tests rely on the difference.
QJsonValue at(const QJsonObject& raw, const QString& group, const QString& key)
{
    return raw.value(u"settings"_s).toObject().value(group).toObject().value(key);
}

} // namespace

class TestStructurePane : public ModelSuite {
    Q_OBJECT

protected:
    // Gives each test its own model, so no draft or edit carries over. The panel is left to
    // `open()`, because tests such as `checklist` and `editColumn` need none.
    void setUpTest() override
    {
        m_model = std::make_unique<CalendarModel>();
        m_model->setCalendarFrame(QRectF(300, 46, 900, 754));
    }

    /// The structure `s1` of `mode` open in the edit panel; its pane.
    StructurePane* open(const QString& mode, bool settings = true)
    {
        // `open()` can run several times in one test under the same id `s1`. Without this, the
        // draft that `manualOnlyRows` makes with `partlyBookable` off would still be in the model
        // when the next structure opens.
        m_model->settingsDrafts().setSettingsDraft(std::nullopt);
        // Data goes in before the edit and the edit before the panel, so the panel finds its
        // structure while it is being built; `editor()` is read below without settling first.
        load(structureRecord(u"s1"_s, mode, settings));
        m_model->editState().assignEdit(EditState { u"s1"_s });
        // The assignment destroys the panel of an earlier `open()`, so a pane from that call must
        // not be used afterwards.
        m_panel = std::make_unique<EditPanel>(*m_model);
        m_panel->resize(m_panel->sizeHint());
        m_panel->show();
        // Null both when there is no editor and when it is another kind of pane.
        return qobject_cast<StructurePane*>(m_panel->editor());
    }
    /// The structure as the server lists it: its record and its decoded form.
    void load(const QJsonObject& raw)
    {
        // Both forms come from the same record, so they can't disagree. The lists passed on hold
        // this one structure, which is why a test with two structures sets them itself.
        m_model->structures().setRawStructures({ { raw.value(u"id"_s).toString(), raw } });
        Overview overview;
        overview.sites = { json::decodeValue<Structure>(raw) };
        m_model->setOverview(overview);
    }
    // Gives the draft's whole record, not just the changed keys. Without a draft it is an empty
    // object, so `at()` yields `Undefined` and a comparison fails instead of reading an empty
    // optional.
    QJsonObject drafted() const
    {
        return m_model->settingsDrafts().settingsDraft() ? m_model->settingsDrafts().settingsDraft()->raw
                                                         : QJsonObject();
    }
    /// The pane as the panel shows it after the model's change went round.
    StructurePane* settled()
    {
        // Settling comes before the lookup, and the pane is asked for anew, so a test doesn't
        // depend on its old pointer surviving the round.
        ModelEnvironment::settle();
        return qobject_cast<StructurePane*>(m_panel->editor());
    }

    // Declared before the panel that is built on it: members are destroyed in reverse order, so
    // the panel goes first even without `cleanup()`.
    std::unique_ptr<CalendarModel> m_model;
    std::unique_ptr<EditPanel> m_panel;

private Q_SLOTS:
    // Qt Test runs this after each test function and data row, failed ones included. The panel
    // goes before its model, and the environment last, once neither is left.
    void cleanup()
    {
        m_panel.reset();
        m_model.reset();
        m_env.tearDown();
    }

    // Writing a setting creates the objects on the way and keeps the rest.
    void setCreatesGroups()
    {
        // Neither `settings` nor `limits` exists here; comparing the whole object shows that
        // nothing but the path to the key is added.
        const QJsonObject bare { { u"id"_s, u"s1"_s } };
        QCOMPARE(StructurePane::set(bare, u"limits"_s, u"maxPerWeek"_s, 4),
            (QJsonObject { { u"id"_s, u"s1"_s },
                { u"settings"_s, QJsonObject { { u"limits"_s, QJsonObject { { u"maxPerWeek"_s, 4 } } } } } }));
        // `settings` is a string here, and the write must still land by putting an object in its
        // place. The value has to be present as null: a dropped key would read as `Undefined` and
        // fail.
        const QJsonObject broken { { u"settings"_s, u"junk"_s } };
        QCOMPARE(at(StructurePane::set(broken, u"pacing"_s, u"maxPerDay"_s, QJsonValue()), u"pacing"_s, u"maxPerDay"_s),
            QJsonValue(QJsonValue::Null));
        // A write to `calendar.avoid` must spare both a neighbour in its own group, `minutesAfter`
        // 10, and a value in another group, `maxPerDay` 3.
        const QJsonObject kept
            = StructurePane::set(structureRecord(u"s1"_s, u"auto"_s), u"calendar"_s, u"avoid"_s, false);
        QCOMPARE(at(kept, u"calendar"_s, u"avoid"_s), QJsonValue(false));
        QCOMPARE(at(kept, u"calendar"_s, u"minutesAfter"_s), QJsonValue(10));
        QCOMPARE(at(kept, u"pacing"_s, u"maxPerDay"_s), QJsonValue(3));
    }

    void titles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("titles");
        // Splitting at the commas gives four parts. The blank second and fourth drop out, and the
        // other two lose the spaces and tabs at their ends.
        QTest::newRow("two, padded, with gaps") << u"  Lunch ,, \tGym\t,"_s << QStringList { u"Lunch"_s, u"Gym"_s };
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("inner spaces stay") << u"Focus time"_s << QStringList { u"Focus time"_s };
    }
    void titles()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, titles);
        QCOMPARE(StructurePane::excludeTitles(text), titles);
    }

    // "Avoid Clashes" off writes only that key; on again drops the draft and "Save" goes.
    void avoidSwitchDrafts()
    {
        StructurePane* pane = open(u"auto"_s);
        QVERIFY(pane);
        // The button's parent is what shows and hides. `isVisibleTo(pane)` looks at the state
        // within the pane, so the answer doesn't depend on the window being exposed.
        QVERIFY(!pane->saveButton()->parentWidget()->isVisibleTo(pane));
        QTest::mouseClick(pane->awarenessSection()->toggle(), Qt::LeftButton);
        QCOMPARE(at(drafted(), u"calendar"_s, u"avoid"_s), QJsonValue(false));
        QCOMPARE(at(drafted(), u"calendar"_s, u"minutesBefore"_s), QJsonValue(5));
        pane = settled();
        QVERIFY(pane->saveButton()->parentWidget()->isVisibleTo(pane));
        QVERIFY(pane->awarenessSection()->isDimmed());
        QTest::mouseClick(pane->awarenessSection()->toggle(), Qt::LeftButton);
        // Switching back makes the record equal to the stored one again. The draft must then be
        // gone altogether, not kept with equal content.
        QVERIFY(!m_model->settingsDrafts().settingsDraft());
        pane = settled();
        QVERIFY(!pane->saveButton()->parentWidget()->isVisibleTo(pane));
    }

    // A swatch writes its colour; the selected one again clears it to null.
    void colour()
    {
        StructurePane* pane = open(u"auto"_s);
        // The signal is emitted by hand, so this covers what the pane does with a pick and not the
        // clicking of a swatch.
        Q_EMIT pane->swatches()->picked(u"#ef4444"_s);
        QCOMPARE(drafted().value(u"color"_s), QJsonValue(u"#ef4444"_s));
        Q_EMIT pane->swatches()->picked(std::nullopt);
        // The key stays and holds null; a removed `color` would read as `Undefined` and fail here.
        QCOMPARE(drafted().value(u"color"_s), QJsonValue(QJsonValue::Null));
    }

    // Turning "Booking Limits" off writes null for both limits; 0 in "Per week" writes null.
    void limitsOff()
    {
        StructurePane* pane = open(u"auto"_s);
        // `value_or(false)` makes an empty optional count as off, so the check fails instead of
        // reading a value that isn't there.
        QVERIFY(pane->limitsSection()->isOn().value_or(false));
        QTest::mouseClick(pane->limitsSection()->toggle(), Qt::LeftButton);
        QCOMPARE(at(drafted(), u"pacing"_s, u"maxPerDay"_s), QJsonValue(QJsonValue::Null));
        // The record never had `maxPerWeek`, yet switching off must write it as null, just like
        // `maxPerDay`, which was 3.
        QCOMPARE(at(drafted(), u"limits"_s, u"maxPerWeek"_s), QJsonValue(QJsonValue::Null));
        pane = settled();
        QVERIFY(!*pane->limitsSection()->isOn());
        QVERIFY(!pane->limitsOn());
        // On again with nothing set: the switch shows the user's choice.
        QTest::mouseClick(pane->limitsSection()->toggle(), Qt::LeftButton);
        pane = settled();
        QVERIFY(pane->limitsOn());
        QVERIFY(*pane->limitsSection()->isOn());
        Q_EMIT pane->perWeek()->saved(std::nullopt);
        QCOMPARE(at(drafted(), u"limits"_s, u"maxPerWeek"_s), QJsonValue(QJsonValue::Null));
        // The daily limit lies in `pacing` and the weekly one in `limits`, so the two steppers
        // must write to different groups.
        Q_EMIT pane->perDay()->saved(7);
        QCOMPARE(at(drafted(), u"pacing"_s, u"maxPerDay"_s), QJsonValue(7));
    }

    // Only manual availabilities have the overlap choice and the parts; the parts' switch
    // hides the minimum time; a structure without settings shows only its colour.
    void manualOnlyRows()
    {
        StructurePane* automatic = open(u"auto"_s);
        QVERIFY(!automatic->overlapChoice());
        QVERIFY(!automatic->partlyRow());
        StructurePane* manual = open(u"manual"_s);
        QVERIFY(manual->overlapChoice());
        QVERIFY(manual->partlyRow() && manual->partlyRow()->isOn());
        // The record names neither `partlyBookable` nor a minimum time; on and 30 are what the
        // pane shows in their absence.
        QCOMPARE(manual->minimumTime()->value(), std::optional<double>(30));
        QTest::mouseClick(manual->partlyRow()->toggle(), Qt::LeftButton);
        QCOMPARE(at(drafted(), u"limits"_s, u"partlyBookable"_s), QJsonValue(false));
        manual = settled();
        QVERIFY(!manual->partlyRow()->isOn());
        // The field is hidden but still there, so `minimumTime()` has to stay valid while the
        // parts are off.
        QVERIFY(!manual->minimumTime()->isVisibleTo(manual));
        StructurePane* bare = open(u"auto"_s, false);
        QVERIFY(bare->swatches());
        // Without `settings` these accessors return null: the sections are absent, not hidden.
        QVERIFY(!bare->awarenessSection() && !bare->limitsSection() && !bare->bookAhead());
    }

    // The book-ahead field's keys: the unit and the weeks go as they are, anything else is days.
    void bookAhead()
    {
        StructurePane* pane = open(u"auto"_s);
        Q_EMIT pane->bookAhead()->saved(u"advanceBy"_s, u"weeks"_s);
        QCOMPARE(at(drafted(), u"limits"_s, u"advanceBy"_s), QJsonValue(u"weeks"_s));
        Q_EMIT pane->bookAhead()->saved(u"maxAdvanceWeeks"_s, 6);
        QCOMPARE(at(drafted(), u"limits"_s, u"maxAdvanceWeeks"_s), QJsonValue(6));
        // An unknown key is not dropped: its value goes to `maxAdvanceDays`, so the record's 60
        // becomes 12.
        Q_EMIT pane->bookAhead()->saved(u"something"_s, 12);
        QCOMPARE(at(drafted(), u"limits"_s, u"maxAdvanceDays"_s), QJsonValue(12));
        Q_EMIT pane->titlesField()->saved(u"Lunch, Gym"_s);
        QCOMPARE(at(drafted(), u"calendar"_s, u"excludeTitles"_s), QJsonValue(QJsonArray { u"Lunch"_s, u"Gym"_s }));
        // An empty text writes an empty array, where a cleared limit or colour writes null.
        Q_EMIT pane->titlesField()->saved(QString());
        QCOMPARE(at(drafted(), u"calendar"_s, u"excludeTitles"_s), QJsonValue(QJsonArray()));
    }

    // The live pages are listed by slug; a request for new slots is taken once, cleared first.
    void slotsAndRequests()
    {
        StructurePane* pane = open(u"auto"_s);
        QStringList names;
        for (QWidget* row : pane->slotRows())
            names += row->objectName();
        QCOMPARE(names, QStringList({ u"slots:intro"_s, u"slots:deep"_s }));
        QTest::mouseClick(pane->newSlotsButton(), Qt::LeftButton);
        // The click just leaves the structure's id in the model. It is read before the event loop
        // runs, because settling is what lets the pane take the request and clear it.
        QCOMPARE(m_model->structures().newSlotsFor(), std::optional<QString>(u"s1"_s));
        ModelEnvironment::settle();
        QCOMPARE(m_model->structures().newSlotsFor(), std::nullopt);
        // Another structure's request stays for its own pane.
        m_model->structures().setNewSlotsFor(u"s2"_s);
        ModelEnvironment::settle();
        QCOMPARE(m_model->structures().newSlotsFor(), std::optional<QString>(u"s2"_s));
    }

    // "Save" shows for this editor's draft only; a leftover of another editor does not show it.
    void saveOnlyForThisEditor()
    {
        StructurePane* pane = open(u"auto"_s);
        // A draft exists, but its key and target name a poll. The pane must therefore ask whose
        // draft it is, not merely whether there is one.
        m_model->settingsDrafts().setSettingsDraft(
            SettingsDraft { .key = u"poll:p9"_s, .target = SettingsDraft::Target::poll(u"p9"_s) });
        pane = settled();
        QVERIFY(!pane->saveButton()->parentWidget()->isVisibleTo(pane));
        // The poll's draft is still in the model at this moment; the pick must put one for `s1` in
        // place, and that brings the button up.
        Q_EMIT pane->swatches()->picked(u"#ef4444"_s);
        pane = settled();
        QVERIFY(pane->saveButton()->parentWidget()->isVisibleTo(pane));
        QCOMPARE(pane->saveButton()->text(), u"Save"_s);
    }

    // The checklist: all chosen reports `all`; unknown ids drop out at the next change;
    // hidden calendars in their group; disabled with nothing to avoid.
    void checklist()
    {
        // Five plain calendars and a generated holiday one, which must not be offered. `e` is
        // hidden in the sidebar but still counts among the ids, so "all" means five here.
        m_model->calendars().setCalendarInfos({ avoidable(u"a"_s, u"A"_s), avoidable(u"b"_s, u"B"_s),
            avoidable(u"c"_s, u"C"_s), avoidable(u"d"_s, u"D"_s), avoidable(u"e"_s, u"E"_s),
            avoidable(u"en.usa#holiday@group.v.calendar.google.com"_s, u"Holidays"_s) });
        m_model->preferences().setSidebarHidden({ u"e"_s });
        const AvoidCalendarsSelect::Options options = AvoidCalendarsSelect::options(*m_model);
        QCOMPARE(options.ids, QStringList({ u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s }));
        QCOMPARE(options.hidden.size(), 1);
        QCOMPARE(options.hidden.first().id, u"e"_s);

        AvoidCalendarsSelect all(*m_model, Ids::all());
        QCOMPARE(all.select()->text(), u"5 calendars"_s);
        QList<Ids> reported;
        connect(&all, &AvoidCalendarsSelect::changed, &all, [&](const Ids& ids) { reported += ids; });
        // The signal carries the ids ticked after the change. With `c` left out, `all` turns into
        // a list of the remaining four.
        Q_EMIT all.select()->changed({ u"a"_s, u"b"_s, u"d"_s, u"e"_s });
        QCOMPARE(reported.last(), Ids::some({ u"a"_s, u"b"_s, u"d"_s, u"e"_s }));

        AvoidCalendarsSelect four(*m_model, Ids::some({ u"a"_s, u"gone"_s, u"b"_s, u"c"_s }));
        QCOMPARE(four.select()->text(), u"3 calendars"_s);
        connect(&four, &AvoidCalendarsSelect::changed, &four, [&](const Ids& ids) { reported += ids; });
        // `gone` is still among the ticked ids, though the text above counted 3 and not 4. The
        // report must leave it out and keep the order of the others.
        Q_EMIT four.select()->changed({ u"a"_s, u"gone"_s, u"b"_s, u"c"_s, u"d"_s });
        QCOMPARE(reported.last(), Ids::some({ u"a"_s, u"b"_s, u"c"_s, u"d"_s }));
        // Ticking all five known ids collapses to `all`, and not to a list of five.
        Q_EMIT four.select()->changed({ u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s });
        QCOMPARE(reported.last(), Ids::all());

        // With just the generated calendar left, the text falls to 0 although the choice is still
        // `all`, and `open()` must leave the pop-up shut. The existing select has to follow the
        // model by itself, hence the settling.
        m_model->calendars().setCalendarInfos(
            { avoidable(u"en.usa#holiday@group.v.calendar.google.com"_s, u"Holidays"_s) });
        ModelEnvironment::settle();
        QCOMPARE(all.select()->text(), u"0 calendars"_s);
        all.select()->open();
        QVERIFY(!all.select()->isOpen());
    }

    // "Go to Settings" opens the settings on "Avoid Clashes", from any open sheet or none.
    void openAvoidOverlapPerSheet_data()
    {
        QTest::addColumn<int>("before"); // -1: none
        QTest::newRow("closed") << -1;
        QTest::newRow("settings open") << int(Sheet::Settings);
        QTest::newRow("links open") << int(Sheet::Links);
    }
    void openAvoidOverlapPerSheet()
    {
        QFETCH(int, before);
        // The shared page outlives a test, so it is first put on another tab; otherwise a row
        // could pass on the tab the previous row left behind.
        SettingsPage::shared().setTab(SettingsTab::application);
        if (before >= 0)
            m_model->setSheet(Sheet(before));
        // `false` says that the structure has no list of its own. The field then offers the way to
        // the settings in place of the checklist, and `set(true, ...)` below swaps the two.
        AvoidOverlapField field(*m_model, u"Consulting"_s, false, Ids::all());
        QVERIFY(!field.checklist());
        QCOMPARE(field.overrideLabel()->text(), u"Override for \u201cConsulting\u201d"_s);
        QTest::mouseClick(field.settingsButton(), Qt::LeftButton);
        QCOMPARE(SettingsPage::shared().tab(), SettingsTab::avoidOverlap);
        QCOMPARE(m_model->sheet(), std::optional<Sheet>(Sheet::Settings));
        // The switch only reports.
        QSignalSpy own(&field, &AvoidOverlapField::ownChanged);
        QTest::mouseClick(field.overrideSwitch(), Qt::LeftButton);
        QCOMPARE(own.size(), 1);
        // The click gives one signal and leaves the field as it was; the checklist appears once
        // the caller answers with `set()`.
        QVERIFY(!field.checklist());
        field.set(true, Ids::all());
        QVERIFY(field.checklist() && !field.settingsButton());
    }

    // The column: nothing edited shows no pane; an archived page shows its structure; a
    // page of another structure gets its own pane; the same structure keeps its pane;
    // Back leaves the editor.
    void editColumn()
    {
        load(structureRecord(u"s1"_s, u"auto"_s));
        EditColumn column(*m_model);
        column.resize(400, 900);
        column.show();
        QVERIFY(!column.pane());
        QVERIFY(column.footer()->backButton());
        // `old` is archived, so the column falls back to the structure's pane, and the pane's key
        // names the structure and not the page.
        m_model->editState().assignEdit(EditState { u"s1"_s, EditView::Page, u"old"_s, std::nullopt });
        ModelEnvironment::settle();
        QVERIFY(qobject_cast<StructurePane*>(column.pane()));
        QCOMPARE(column.paneKey(), u"structure:s1"_s);
        m_model->editState().assignEdit(EditState { u"s1"_s, EditView::Page, u"intro"_s, std::nullopt });
        ModelEnvironment::settle();
        auto* intro = qobject_cast<PagePane*>(column.pane());
        QVERIFY(intro);
        // The page of the same id in another availability gets a pane of its
        // own: nothing typed on the first page shows or goes there.
        Q_EMIT intro->passwordRow()->changed(true);
        QTest::keyClicks(intro->passwordField()->editor(), u"first"_s);
        QCOMPARE(intro->password(), u"first"_s);
        const QJsonObject first = structureRecord(u"s1"_s, u"auto"_s);
        const QJsonObject second = structureRecord(u"s2"_s, u"auto"_s);
        // Both records hold the same pages, so `intro` exists twice and the structure id alone
        // tells the two apart.
        m_model->structures().setRawStructures({ { u"s1"_s, first }, { u"s2"_s, second } });
        Overview overview;
        overview.sites = { json::decodeValue<Structure>(first), json::decodeValue<Structure>(second) };
        m_model->setOverview(overview);
        m_model->editState().assignEdit(EditState { u"s2"_s, EditView::Page, u"intro"_s, std::nullopt });
        ModelEnvironment::settle();
        auto* other = qobject_cast<PagePane*>(column.pane());
        QVERIFY(other);
        QCOMPARE(other->structure().id, u"s2"_s);
        QVERIFY(!other->passwordOn());
        QVERIFY(other->password().isEmpty());
        // The key joins structure and page; made of the page id alone, it would be the same for
        // both panes.
        QCOMPARE(column.paneKey(), u"page:s2:intro"_s);
        m_model->settingsDrafts().discardSettingsDraft();
        m_model->editState().assignEdit(EditState { u"s1"_s });
        ModelEnvironment::settle();
        // A guarded pointer turns null if its widget is deleted, so the comparison below fails if
        // the column rebuilds the pane on a colour change.
        QPointer<QWidget> pane = column.pane();
        QVERIFY(qobject_cast<StructurePane*>(pane));
        QVERIFY(!SettingsEditor::seLive(pane));
        Q_EMIT qobject_cast<StructurePane*>(pane.data())->swatches()->picked(u"#ef4444"_s);
        ModelEnvironment::settle();
        QCOMPARE(column.pane(), pane.data()); // kept for the same structure
        // The colour picked above is dropped, so Back is pressed with nothing unsaved.
        m_model->settingsDrafts().discardSettingsDraft();
        QTest::mouseClick(column.footer()->backButton(), Qt::LeftButton);
        ModelEnvironment::settle();
        QVERIFY(!m_model->editState().edit());
        QVERIFY(!column.pane());
    }
};

TOLVA_TEST_MAIN(TestStructurePane)
#include "tst_StructurePane.moc"
