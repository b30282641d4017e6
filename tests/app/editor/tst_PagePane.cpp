// The booking-page editor: the values it works out by precedence, the edits
// of the page it hands to the settings draft, and its rows over a model.
#include "ModelDataSupport.h"
#include "TestMain.h"
#include "model/EditStateSection.h"

#include "app/editor/ConfigureModal.h"
#include "app/editor/DeleteAvailabilityModal.h"
#include "app/editor/NewAvailabilityModal.h"
#include "app/editor/NewSlotsModal.h"
#include "app/editor/OverridesSection.h"
#include "app/editor/PageEdits.h"
#include "app/editor/PagePane.h"
#include "app/editor/PageUpTo.h"
#include "app/panel/EditPanel.h"
#include "model/SettingsDraftsSection.h"
#include "model/StructuresSection.h"
#include "ui/controls/EditorCaption.h"
#include "ui/controls/EditorLabel.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaStepper.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/controls/TolvaValueField.h"
#include "ui/fields/MenuField.h"
#include "ui/fields/PrefixedField.h"
#include "ui/fields/SwitchRow.h"
#include "ui/fields/TolvaBookUpTo.h"
#include "ui/fields/UnitStepper.h"
#include "ui/style/ViewEffect.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Parses a literal into an object. QJsonDocument gives an empty object for text that does not
// parse or whose top level is not an object, so a mistyped expectation compares as {} instead of
// stopping the test.
QJsonObject object(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// Goes through the typed decoder, so pageedits::worked() gets a Structure built from JSON instead
// of one filled field by field.
Structure structureOf(const char* text)
{
    return json::decode<Structure>(QByteArray(text));
}

AdminPage pageOf(const char* text)
{
    return json::decode<AdminPage>(QByteArray(text));
}

// The structure-level values that several tests lean on. The precedence rows expect 15, 20, 2,
// true, 9 and "weeks" from here; inheritedLimitShows expects the 4 of maxPerDay as a prompt and no
// maxPerWeek; avoidAndUpTo needs "avoid" false and a weeks limit. A change here has to be carried
// into those tests.
const char* const kSettings = R"({"calendar":{"avoid":false,"calendarIds":"all","minutesBefore":10,"minutesAfter":5},)"
                              R"("pacing":{"gapMinutes":15,"maxPerDay":4,"minNoticeHours":2},)"
                              R"("limits":{"slotStepMinutes":20,"maxAdvanceDays":9,"maxAdvanceWeeks":3,)"
                              R"("advanceBy":"weeks","requiresConfirmation":true}})";

// Builds a structure with exactly one page, so draftedPage() can take the first entry of "pages".
// The mode is a parameter because rowsByShape needs "manual" as well as "auto".
QJsonObject siteRecord(const QString& mode, const QJsonObject& page)
{
    QJsonObject raw { { u"id"_s, u"s1"_s }, { u"status"_s, u"live"_s }, { u"name"_s, u"Consulting"_s },
        { u"eventName"_s, u"Consulting"_s }, { u"mode"_s, mode }, { u"color"_s, u"#3b82f6"_s },
        { u"pages"_s, QJsonArray { page } } };
    raw.insert(u"settings"_s, QJsonDocument::fromJson(kSettings).object());
    return raw;
}

// The outer lengths differ from those under "auto" on purpose for the checks: rowsDraftThePage
// expects a default of 60, which comes from "auto", not the outer 30. Two lengths in "auto" keep
// the default-length row visible. "hasPassword" says that a password exists, while the record
// carries no password text.
QJsonObject pagePanePageRecord()
{
    return object(R"({"id":"p1","slug":"intro","title":"Intro call","lengths":[30],"defaultLength":30,)"
                  R"("url":"https://book.example/intro","auto":{"lengths":[30,60],"defaultLength":60,)"
                  R"("allowPreference":true},"hasPassword":true})");
}

} // namespace

// Two kinds of test share this class. Some call the pageedits functions on bare JSON and need no
// model; the others open a pane over a model, emit a field's signal as if the user had saved, and
// then read the resulting draft or the redrawn rows.
class TestPagePane : public ModelSuite {
    Q_OBJECT

protected:
    // Makes a new model with a calendar frame, so that open() has something to build its panel on
    // and no draft carries over from an earlier model.
    void setUpTest() override
    {
        m_model = std::make_unique<CalendarModel>();
        m_model->setCalendarFrame(QRectF(300, 46, 900, 754));
    }
    // The same raw record goes into the raw structures and, decoded, into the overview, so the two
    // views of the structure agree. The model is filled before the panel is built over it. The
    // result is null if the panel's editor is not a PagePane.
    PagePane* open(const QString& mode = u"auto"_s, const QJsonObject& page = pagePanePageRecord())
    {
        const QJsonObject raw = siteRecord(mode, page);
        m_model->structures().setRawStructures({ { u"s1"_s, raw } });
        Overview overview;
        overview.sites = { json::decodeValue<Structure>(raw) };
        m_model->setOverview(overview);
        // The edit state names "s1" and "p1" directly, so a page passed to open() must keep the id
        // "p1" to be the one edited.
        m_model->editState().assignEdit(EditState { u"s1"_s, EditView::Page, u"p1"_s, std::nullopt });
        m_panel = std::make_unique<EditPanel>(*m_model);
        m_panel->resize(m_panel->sizeHint());
        m_panel->show();
        return qobject_cast<PagePane*>(m_panel->editor());
    }
    /// The page as the draft holds it now.
    QJsonObject draftedPage() const
    {
        // Without a draft there is nothing to dereference, so the answer is an empty object and
        // lookups on it give undefined values.
        if (!m_model->settingsDrafts().settingsDraft())
            return {};
        return m_model->settingsDrafts().settingsDraft()->raw.value(u"pages"_s).toArray().first().toObject();
    }
    // Lets pending work finish, then asks the panel for its editor again. A redraw may put another
    // pane in place, so callers replace their old pointer with the one returned here.
    PagePane* settled()
    {
        ModelEnvironment::settle();
        return qobject_cast<PagePane*>(m_panel->editor());
    }

    // Declared before the panel, which is built on a reference to it: members are destroyed in
    // reverse order, so the panel goes first even without cleanup().
    std::unique_ptr<CalendarModel> m_model;
    std::unique_ptr<EditPanel> m_panel;

private Q_SLOTS:
    void cleanup()
    {
        // The panel refers to the model, so it is destroyed before it, and the environment is torn
        // down after both.
        m_panel.reset();
        m_model.reset();
        m_env.tearDown();
    }

    // Each value: the page's own, else the structure's, else the default;
    // an override of 0 wins over a larger structure value.
    void precedence_data()
    {
        QTest::addColumn<QString>("structure");
        QTest::addColumn<QString>("page");
        QTest::addColumn<qint64>("gap");
        // Optional, because a slot step may be unset altogether, whereas the gap, notice and days
        // ahead fall back to a number.
        QTest::addColumn<std::optional<qint64>>("step");
        QTest::addColumn<double>("notice");
        QTest::addColumn<bool>("confirmation");
        QTest::addColumn<qint64>("daysAhead");
        QTest::addColumn<std::optional<QString>>("advanceBy");
        // With nothing set anywhere the fallbacks show: gap 0, no slot step, 1 hour of notice, no
        // confirmation, 5 days ahead and no unit.
        QTest::newRow("no settings, no overrides")
            << uR"({"id":"s1","status":"live","name":"A","eventName":"A","pages":[]})"_s
            << uR"({"slug":"a","title":"A","lengths":[30],"defaultLength":30,"url":""})"_s << qint64(0)
            << std::optional<qint64>() << 1.0 << false << qint64(5) << std::optional<QString>();
        // The days count is still 9 although the structure advances by weeks: the number of days
        // and the unit are worked out separately.
        QTest::newRow("the structure's") << QString(
            u"{\"id\":\"s1\",\"status\":\"live\",\"name\":\"A\",\"eventName\":\"A\",\"pages\":[],\"settings\":"_s
            + QString::fromUtf8(kSettings) + u"}"_s)
                                         << uR"({"slug":"a","title":"A","lengths":[30],"defaultLength":30,"url":""})"_s
                                         << qint64(15) << std::optional<qint64>(20) << 2.0 << true << qint64(9)
                                         << std::optional<QString>(u"weeks"_s);
        // Tells "set to zero or false" apart from "not set": gap 0 beats 15, notice 0 beats 2 and
        // false beats true. The page gives maxAdvanceDays but no unit, and that alone turns the
        // structure's "weeks" into "days".
        QTest::newRow("the page's own, zero included")
            << QString(
                   u"{\"id\":\"s1\",\"status\":\"live\",\"name\":\"A\",\"eventName\":\"A\",\"pages\":[],\"settings\":"_s
                   + QString::fromUtf8(kSettings) + u"}"_s)
            << uR"({"slug":"a","title":"A","lengths":[30],"defaultLength":30,"url":"","overrides":{)"
               R"("pacing":{"gapMinutes":0,"minNoticeHours":0},"limits":{"slotStepMinutes":5,)"
               R"("requiresConfirmation":false,"maxAdvanceDays":3}}})"_s
            << qint64(0) << std::optional<qint64>(5) << 0.0 << false << qint64(3) << std::optional<QString>(u"days"_s);
    }
    void precedence()
    {
        QFETCH(QString, structure);
        QFETCH(QString, page);
        QFETCH(qint64, gap);
        QFETCH(std::optional<qint64>, step);
        QFETCH(double, notice);
        QFETCH(bool, confirmation);
        QFETCH(qint64, daysAhead);
        QFETCH(std::optional<QString>, advanceBy);
        const pageedits::Shown shown = pageedits::worked(
            structureOf(structure.toUtf8().constData()), pageOf(page.toUtf8().constData()), {}, std::nullopt, false);
        QCOMPARE(shown.gap, gap);
        QCOMPARE(shown.slotStep, step);
        QCOMPARE(shown.minNotice, notice);
        QCOMPARE(shown.confirmation, confirmation);
        QCOMPARE(shown.daysAhead, daysAhead);
        QCOMPARE(shown.advanceBy, advanceBy);
        // No page in these rows has a "bookTo", so the kind falls back to "custom".
        QCOMPARE(shown.kind, u"custom"_s);
        QCOMPARE(shown.locationKinds.size(), 3);
    }

    // Overrides: set and removed by key; an emptied group stays, so does "overrides".
    void overrideKeepsEmptiedGroup()
    {
        // An absent value means removal: the key goes, but {"pacing":{}} is left behind.
        QJsonObject page = object(R"({"overrides":{"pacing":{"gapMinutes":10}}})");
        pageedits::override(page, u"pacing"_s, u"gapMinutes"_s, std::nullopt);
        QCOMPARE(page, object(R"({"overrides":{"pacing":{}}})"));
        // An "overrides" that is not an object, here the number 3, is replaced by a new object
        // holding the group and key.
        QJsonObject odd = object(R"({"overrides":3})");
        pageedits::override(odd, u"limits"_s, u"maxPerWeek"_s, QJsonValue(2));
        QCOMPARE(odd, object(R"({"overrides":{"limits":{"maxPerWeek":2}}})"));
    }

    // The saved lengths come out ascending. A default passed in wins; a stored default that is no
    // longer offered gives way to the shortest length. The preference flag is carried over when
    // several lengths remain, and is false when it was missing.
    void saveLengths_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QList<int>>("lengths");
        QTest::addColumn<std::optional<int>>("first");
        QTest::addColumn<QString>("after");
        // The stored default of 60 is not among 30 and 15, so the shortest, 15, replaces it. Two
        // lengths remain, so the preference stays true.
        QTest::newRow("default gone, shortest taken")
            << uR"({"auto":{"defaultLength":60,"allowPreference":true}})"_s << QList<int> { 30, 15 }
            << std::optional<int>() << uR"({"lengths":[15,30],"defaultLength":15,"allowPreference":true})"_s;
        // The stored preference is true, yet it is saved as false, since a single length leaves
        // nothing to choose.
        QTest::newRow("one length never allows a choice")
            << uR"({"auto":{"defaultLength":45,"allowPreference":true}})"_s << QList<int> { 45 } << std::optional<int>()
            << uR"({"lengths":[45],"defaultLength":45,"allowPreference":false})"_s;
        // An empty list has no shortest length to take, so the default becomes 60 although 60 is
        // not offered.
        QTest::newRow("none") << uR"({})"_s << QList<int>() << std::optional<int>()
                              << uR"({"lengths":[],"defaultLength":60,"allowPreference":false})"_s;
        // The passed 90 replaces the stored 30 even though 30 is still offered. The unrelated
        // "extra" key shows that the stored object is edited, not rebuilt from the known keys.
        QTest::newRow("chosen default")
            << uR"({"auto":{"defaultLength":30,"extra":1}})"_s << QList<int> { 90, 30 } << std::optional<int>(90)
            << uR"({"lengths":[30,90],"defaultLength":90,"allowPreference":false,"extra":1})"_s;
        // The stored default can be a string instead of a number. It matches no length, so the
        // shortest, 30, is taken.
        QTest::newRow("whole span default counts as none")
            << uR"({"auto":{"defaultLength":"whole"}})"_s << QList<int> { 60, 30 } << std::optional<int>()
            << uR"({"lengths":[30,60],"defaultLength":30,"allowPreference":false})"_s;
    }
    void saveLengths()
    {
        QFETCH(QString, before);
        QFETCH(QList<int>, lengths);
        QFETCH(std::optional<int>, first);
        QFETCH(QString, after);
        QJsonObject page = object(before.toUtf8().constData());
        pageedits::saveLengths(page, lengths, first);
        QCOMPARE(page.value(u"auto"_s).toObject(), object(after.toUtf8().constData()));
    }

    // Toggling adds a missing day and removes a present one. The result is ascending whatever the
    // order of the input: 3 added to {5, 1} gives {1, 3, 5}.
    void toggleDay_data()
    {
        QTest::addColumn<QList<qint64>>("days");
        QTest::addColumn<int>("day");
        QTest::addColumn<QList<qint64>>("after");
        QTest::newRow("added in order") << QList<qint64> { 5, 1 } << 3 << QList<qint64> { 1, 3, 5 };
        QTest::newRow("removed, order kept") << QList<qint64> { 5, 1 } << 5 << QList<qint64> { 1 };
        QTest::newRow("last one leaves an empty list") << QList<qint64> { 2 } << 2 << QList<qint64>();
    }
    void toggleDay()
    {
        QFETCH(QList<qint64>, days);
        QFETCH(int, day);
        QFETCH(QList<qint64>, after);
        QCOMPARE(pageedits::toggledDay(days, day), after);
    }

    // Clearing a time on a page without a rule starts one that is off.
    void saveHideStartsOff()
    {
        // The page starts without a "hide" object. The result holds just "on", so the cleared
        // "after" is left out instead of being stored as null.
        QJsonObject page;
        pageedits::saveHide(page, u"after"_s, std::nullopt);
        QCOMPARE(page, object(R"({"hide":{"on":false}})"));
    }

    // Letters are lowered, stretches of other characters become a hyphen, and hyphens at the ends
    // are trimmed: "My Page!" loses the trailing mark and becomes "my-page".
    void slugTable_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("slug");
        QTest::newRow("words") << u"My Page!"_s << u"my-page"_s;
        QTest::newRow("underscores and dashes") << u" --Hello__World-- "_s << u"hello-world"_s;
        QTest::newRow("slash") << u"team/intro call"_s << u"team-intro-call"_s;
        // Hyphens typed inside the text are not merged, unlike the two underscores in the row
        // above that end up as a single hyphen.
        QTest::newRow("double dash kept") << u"a--b"_s << u"a--b"_s;
        // A slug can come out empty, so callers have to be ready for an empty string.
        QTest::newRow("nothing left") << u"!!!"_s << QString();
        // The accented letter is dropped, not turned into "e". The catchphrase in
        // NewAvailabilityModal behaves differently: there "Café Time" gives "cafe-time".
        QTest::newRow("accents are not folded") << u"éa"_s << u"a"_s;
    }
    void slugTable()
    {
        QFETCH(QString, typed);
        QFETCH(QString, slug);
        QCOMPARE(pageedits::normalisedSlug(typed), slug);
    }

    // Rounds to the nearest 0.25. In quarters, 1.1 is 4.4 and goes down to 4, giving 1.0; 1.13 is
    // 4.52 and goes up to 5, giving 1.25.
    void quarterHours_data()
    {
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("saved");
        QTest::newRow("1.1") << 1.1 << 1.0;
        QTest::newRow("1.13") << 1.13 << 1.25;
        // Exactly half a quarter. Rounding half to even would give 0, so this row fixes the
        // direction of ties.
        QTest::newRow("0.125 rounds half away") << 0.125 << 0.25;
    }
    void quarterHours()
    {
        QFETCH(double, typed);
        QFETCH(double, saved);
        QCOMPARE(pageedits::quarterHours(typed), saved);
    }

    // The lengths passed in take their place in ascending order among the offered ones, and 60 is
    // listed once.
    void offeredLengths()
    {
        QCOMPARE(
            pageedits::offeredLengths({ 25, 60 }), (QList<int> { 15, 20, 25, 30, 45, 60, 75, 90, 120, 150, 180, 240 }));
    }

    // The kind change keeps what the new kind uses and drops the rest.
    void kindChange_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("after");
        // A place in person has an address but no name of its own, so "details" survives and
        // "name" is dropped.
        QTest::newRow("custom to in person") << uR"({"kind":"custom","name":"Cafe","details":"1 Main St"})"_s
                                             << u"in-person"_s << uR"({"kind":"in-person","details":"1 Main St"})"_s;
        QTest::newRow("to video only the kind")
            << uR"({"kind":"custom","name":"Cafe","details":"1 Main St"})"_s << u"video"_s << uR"({"kind":"video"})"_s;
        // The id comes from the last argument of changeKind(), which kindChange() passes as "r1".
        // The details do not carry over.
        QTest::newRow("to resource, the first resource") << uR"({"kind":"custom","details":"x"})"_s << u"resource"_s
                                                         << uR"({"kind":"resource","resourceId":"r1"})"_s;
        // A resource already chosen wins over the "r1" passed in, so picking the same kind again
        // does not move the page to another resource.
        QTest::newRow("resource kept") << uR"({"kind":"resource","resourceId":"r7"})"_s << u"resource"_s
                                       << uR"({"kind":"resource","resourceId":"r7"})"_s;
        QTest::newRow("from none") << QString() << u"custom"_s << uR"({"kind":"custom"})"_s;
    }
    void kindChange()
    {
        QFETCH(QString, before);
        QFETCH(QString, kind);
        QFETCH(QString, after);
        QJsonObject page;
        // An empty "before" stands for a page with no "bookTo" key at all, which is not the same
        // input as an empty object.
        if (!before.isEmpty())
            page.insert(u"bookTo"_s, object(before.toUtf8().constData()));
        pageedits::changeKind(page, kind, u"r1"_s);
        QCOMPARE(page.value(u"bookTo"_s).toObject(), object(after.toUtf8().constData()));
    }

    // "name" and "details": typed text set, empty text removed, a custom place started.
    void saveBookTo()
    {
        QJsonObject page;
        // The trailing space is kept as typed; the text is not trimmed on its way into the page.
        pageedits::saveBookTo(page, u"name"_s, u"Cafe "_s);
        QCOMPARE(page.value(u"bookTo"_s).toObject(), object(R"({"kind":"custom","name":"Cafe "})"));
        // Removing the name leaves the kind in place, so the page still says it has a custom
        // place.
        pageedits::saveBookTo(page, u"name"_s, QString());
        QCOMPARE(page.value(u"bookTo"_s).toObject(), object(R"({"kind":"custom"})"));
    }

    // Working weeks while the page says "maxAdvanceWeeks", days otherwise.
    void upToCalls_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QList<pageedits::UpToCall>>("calls");
        // Only the unit was changed, so the number comes from the shown values: 3 weeks. One call
        // is enough, as the presence of maxAdvanceWeeks selects weeks.
        QTest::newRow("to weeks") << u"advanceBy"_s << QJsonValue(u"weeks"_s)
                                  << QList<pageedits::UpToCall> { { u"maxAdvanceWeeks"_s, QJsonValue(3) } };
        // Going to days needs two calls: the weeks key is removed, as its presence would keep the
        // page on weeks, and then the shown 9 days are written. The list comparison fixes that
        // order too.
        QTest::newRow("to days") << u"advanceBy"_s << QJsonValue(u"days"_s)
                                 << QList<pageedits::UpToCall> { { u"maxAdvanceWeeks"_s, std::nullopt },
                                        { u"maxAdvanceDays"_s, QJsonValue(9) } };
        QTest::newRow("weeks count") << u"maxAdvanceWeeks"_s << QJsonValue(4)
                                     << QList<pageedits::UpToCall> { { u"maxAdvanceWeeks"_s, QJsonValue(4) } };
        // A new count of days also removes the weeks key first, even though the unit itself was
        // not what changed.
        QTest::newRow("days count") << u"maxAdvanceDays"_s << QJsonValue(12)
                                    << QList<pageedits::UpToCall> { { u"maxAdvanceWeeks"_s, std::nullopt },
                                           { u"maxAdvanceDays"_s, QJsonValue(12) } };
    }
    void upToCalls()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QList<pageedits::UpToCall>, calls);
        // Just the two counts are filled in, since they supply the number when a change of unit
        // brings none.
        pageedits::Shown shown;
        shown.daysAhead = 9;
        shown.weeksAhead = 3;
        QCOMPARE(pageedits::upToCalls(key, value, shown), calls);
    }

    // The rows over a model: what the pane shows and what it drafts.
    void rowsDraftThePage()
    {
        PagePane* pane = open();
        QVERIFY(pane);
        // The switch is on because the record says "hasPassword". The text itself is not known to
        // the pane, so the placeholder checked below has to tell the user that one is set.
        QVERIFY(pane->passwordOn());
        QVERIFY(!pane->passwordField()->isHidden());
        QCOMPARE(pane->passwordField()->editor()->echoMode(), QLineEdit::Password);
        QVERIFY(pane->passwordField()->editor()->inputMethodHints() & Qt::ImhSensitiveData);
        QCOMPARE(pane->passwordField()->editor()->placeholderText(), u"Set · type to change"_s);
        QVERIFY(!pane->defaultLengthRow()->isHidden());
        QCOMPARE(pane->defaultLength()->selected(), std::optional(u"60"_s));

        // The field's signal is emitted directly, which tests the pane's handling without typing.
        // The slug is normalised on the way into the draft.
        Q_EMIT pane->slugField()->saved(u"Team/Intro Call"_s);
        QCOMPARE(draftedPage().value(u"slug"_s).toString(), u"team-intro-call"_s);
        Q_EMIT pane->minimumNotice()->saved(1.13);
        QCOMPARE(draftedPage()[u"overrides"_s][u"pacing"_s][u"minNoticeHours"_s].toDouble(), 1.25);
        // No value means "leave it to the structure": no slot step is stored, and the structure's
        // 20 is not copied into the page.
        Q_EMIT pane->slotStep()->saved(std::nullopt);
        QVERIFY(draftedPage()[u"overrides"_s][u"limits"_s].toObject().isEmpty());
        Q_EMIT pane->linkRow()->changed(false);
        // The patch stores the opposite of the switch, so a link turned off is linkOff = true. It
        // sits in the patch under the page's id, apart from the drafted page JSON.
        QCOMPARE(m_model->settingsDrafts().settingsDraft()->pagePatches.value(u"p1"_s).value(u"linkOff"_s),
            QJsonValue(true));
        pane = settled();
        QVERIFY(!pane->linkRow()->isOn());
        QCOMPARE(pane->minimumNotice()->suffix(), u" hours"_s);
    }

    // The password lives in the page patch only: null removes it, typing
    // sets it, clearing withdraws it; the page's JSON never holds it.
    void passwordInPatchOnly()
    {
        PagePane* pane = open();
        Q_EMIT pane->passwordRow()->changed(false);
        // A null entry and a missing entry mean different things here: null asks for the password
        // to be removed, a missing key leaves it as it is.
        QCOMPARE(m_model->settingsDrafts().settingsDraft()->pagePatches.value(u"p1"_s).value(u"password"_s),
            QJsonValue(QJsonValue::Null));
        pane = settled();
        Q_EMIT pane->passwordRow()->changed(true);
        // Turning the switch back on withdraws the null. That may leave no draft at all, so either
        // outcome is accepted, and the first test guards the dereference in the second.
        QVERIFY(!m_model->settingsDrafts().settingsDraft()
            || !m_model->settingsDrafts().settingsDraft()->pagePatches.value(u"p1"_s).contains(u"password"_s));
        pane = settled();
        QVERIFY(!pane->passwordField()->isHidden());
        QTest::keyClicks(pane->passwordField()->editor(), u"s3cret"_s);
        QCOMPARE(pane->password(), u"s3cret"_s);
        QCOMPARE(m_model->settingsDrafts().settingsDraft()->pagePatches.value(u"p1"_s).value(u"password"_s).toString(),
            u"s3cret"_s);
        // Searches the whole serialised draft, not just the page, so the text would be found
        // wherever it had been written.
        QVERIFY(!QJsonDocument(m_model->settingsDrafts().settingsDraft()->raw).toJson().contains("s3cret"));
        pane = settled();
        // A redrawing keeps what was typed.
        QCOMPARE(pane->password(), u"s3cret"_s);
        pane->passwordField()->editor()->clear();
        // QLineEdit does not emit textEdited when its text is changed by code, so the signal is
        // sent by hand to stand for the user clearing the field.
        Q_EMIT pane->passwordField()->textEdited(QString());
        QVERIFY(!m_model->settingsDrafts().settingsDraft()
            || !m_model->settingsDrafts().settingsDraft()->pagePatches.value(u"p1"_s).contains(u"password"_s));
    }

    // A manual structure has no length or start-time rows; one length hides the default row.
    void rowsByShape()
    {
        PagePane* pane = open(u"manual"_s);
        QVERIFY(pane->lengthsRow()->isHidden());
        QVERIFY(pane->slotStepRow()->isHidden());
        QVERIFY(pane->defaultLengthRow()->isHidden());
        // Assigning a new panel in open() would build it while the old one still exists, so the
        // old one is dropped first.
        m_panel.reset();
        QJsonObject page = pagePanePageRecord();
        // Replaces the record's two lengths with one. The lengths row stays, but both rows that
        // need a choice, the default and the preference, are hidden.
        page.insert(u"auto"_s, object(R"({"lengths":[45],"defaultLength":45,"allowPreference":false})"));
        pane = open(u"auto"_s, page);
        QVERIFY(!pane->lengthsRow()->isHidden());
        QVERIFY(pane->defaultLengthRow()->isHidden());
        QVERIFY(pane->allowLengthRow()->isHidden());
    }

    // A limit the page leaves to its structure shows the structure's as its
    // prompt with a caption; clearing the page's own returns to it.
    void inheritedLimitShows()
    {
        PagePane* pane = open();
        OverridesSection* overrides = pane->overrides();
        // The overrides start folded, so the header is clicked before the rows are checked.
        QVERIFY(overrides->rows()->isHidden());
        QTest::mouseClick(overrides->header(), Qt::LeftButton);
        QVERIFY(pane->overridesOpen());
        QVERIFY(!overrides->rows()->isHidden());
        // An inherited limit is not the field's value: the value stays empty and the structure's 4
        // appears as placeholder text. That keeps "inherited 4" distinct from "the page's own 4".
        QCOMPARE(overrides->perDay()->value(), std::nullopt);
        QCOMPARE(overrides->perDay()->editor()->placeholderText(), u"4"_s);
        QVERIFY(!overrides->perDayRow()->label()->caption()->isHidden());
        // The structure sets no weekly limit either, so there is nothing to inherit: the stepper
        // shows its ordinary placeholder and the caption stays hidden.
        QCOMPARE(overrides->perWeek()->editor()->placeholderText(), TolvaStepper::defaultPlaceholder());
        QVERIFY(overrides->perWeekRow()->label()->caption()->isHidden());

        Q_EMIT overrides->perDay()->saved(2);
        pane = settled();
        // The section stays open across the redraw, so saving a value does not fold away the row
        // being edited.
        QVERIFY(pane->overridesOpen());
        QCOMPARE(pane->overrides()->perDay()->value(), std::optional<qint64>(2));
        QVERIFY(pane->overrides()->perDayRow()->label()->caption()->isHidden());
        Q_EMIT pane->overrides()->perDay()->saved(std::nullopt);
        // Clearing removes the key instead of storing null or 0; a stored 0 would count as the
        // page's own limit.
        QVERIFY(!draftedPage()[u"overrides"_s][u"pacing"_s].toObject().contains(u"maxPerDay"_s));
        pane = settled();
        QCOMPARE(pane->overrides()->perDay()->value(), std::nullopt);
        QVERIFY(!pane->overrides()->perDayRow()->label()->caption()->isHidden());
    }

    // Avoid Clashes off dims and disables "Leave"; the structure books 3
    // working weeks ahead and the page changes it to 4.
    void avoidAndUpTo()
    {
        PagePane* pane = open();
        // The page has no override, so the structure's "avoid": false applies and the row starts
        // disabled.
        QVERIFY(!pane->overrides()->leaveRow()->isEnabled());
        QCOMPARE(ViewEffect::on(pane->overrides()->leaveRow())->opacity(), OverridesSection::leaveOffOpacity);
        Q_EMIT pane->overrides()->avoidRow()->changed(true);
        // Just the changed key is drafted. The structure's 10 and 5 minutes are not copied along,
        // so they stay inherited.
        QCOMPARE(draftedPage()[u"overrides"_s][u"calendar"_s].toObject(), object(R"({"avoid":true})"));
        pane = settled();
        QVERIFY(pane->overrides()->leaveRow()->isEnabled());
        QVERIFY(TolvaBookUpTo::shown(pane->upTo()->field()->limits()).weeks);
        Q_EMIT pane->upTo()->field()->saved(u"maxAdvanceWeeks"_s, QJsonValue(4));
        // The page was already on weeks through its structure, so the new count is the single key
        // written and no days key appears.
        QCOMPARE(draftedPage()[u"overrides"_s][u"limits"_s].toObject(), object(R"({"maxAdvanceWeeks":4})"));
    }

    // "Archive" only without a resource; no default, so Return presses nothing.
    void deleteButtons_data()
    {
        QTest::addColumn<bool>("archivable");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("own availability") << true << QStringList { u"Cancel"_s, u"Archive"_s, u"Delete"_s };
        QTest::newRow("a resource's") << false << QStringList { u"Cancel"_s, u"Delete"_s };
    }
    void deleteButtons()
    {
        QFETCH(bool, archivable);
        QFETCH(QStringList, titles);
        const QList<ModalButton> buttons = deleteavailabilitymodal::buttons(archivable);
        QStringList seen;
        for (const ModalButton& button : buttons) {
            seen.append(button.title);
            QVERIFY(!button.isDefault);
        }
        QCOMPARE(seen, titles);
        // "Delete" is the last button in both layouts and answers true; "Cancel" and a dismissal
        // without a button both answer nothing.
        QCOMPARE(deleteavailabilitymodal::answer(archivable, qsizetype(titles.size() - 1)), std::optional(true));
        QCOMPARE(deleteavailabilitymodal::answer(archivable, 0), std::nullopt);
        QCOMPARE(deleteavailabilitymodal::answer(archivable, std::nullopt), std::nullopt);
        // Index 1 is "Archive" here but "Delete" when there is no archive button, so answer() must
        // get the same flag that buttons() was given.
        if (archivable)
            QCOMPARE(deleteavailabilitymodal::answer(true, 1), std::optional(false));
        QCOMPARE(deleteavailabilitymodal::subtitle(QString()), u"\u201c\u201d"_s);
    }

    // Return on the catchphrase question cancels: "Cancel" is its default.
    void catchphraseButtons()
    {
        const QList<ModalButton> buttons = catchphrasemodal::buttons();
        QCOMPARE(buttons.size(), 3);
        // "Cancel" comes last here, at index 2, whereas the delete question has it first, so the
        // indexes of the two cannot be exchanged.
        QVERIFY(buttons.at(2).isDefault && buttons.at(2).title == u"Cancel"_s);
        QCOMPARE(catchphrasemodal::answer(0), std::optional(false));
        QCOMPARE(catchphrasemodal::answer(1), std::optional(true));
        QCOMPARE(catchphrasemodal::answer(2), std::nullopt);
        QCOMPARE(catchphrasemodal::title(u"calls"_s), u"Change catchphrase to \u201ccalls\u201d?"_s);
    }

    // The catchphrase follows the name until one is typed; cleared, it follows again.
    void phraseFollowsName()
    {
        NewAvailabilityModal modal(*m_model, false, {});
        modal.setName(u"Office Hours"_s);
        QCOMPARE(modal.phrase(), u"office-hours"_s);
        QCOMPARE(modal.phraseField()->text(), u"office-hours"_s);
        // Two spaces count as typed text: the phrase stops following the name, so the next
        // setName() leaves it alone, but a blank phrase cannot be created with.
        modal.setPhrase(u"  "_s);
        QVERIFY(modal.phraseTyped());
        QVERIFY(!modal.canCreate());
        modal.setName(u"Office"_s);
        QCOMPARE(modal.phrase(), u"  "_s);
        // An empty phrase ends the typed state. The name "!!" then has nothing usable in it, so
        // the derived phrase is empty and "Create" is disabled despite the name.
        modal.setPhrase(QString());
        modal.setName(u"!!"_s);
        QCOMPARE(modal.phrase(), QString());
        QVERIFY(!modal.createButton()->isEnabled());
        modal.setName(u"Café Time"_s);
        QCOMPARE(modal.phrase(), u"cafe-time"_s);
        QVERIFY(modal.createButton()->isEnabled());
    }

    // A failed create keeps the card and what was typed, says why, and
    // lets "Create" be pressed again; nothing is handed on.
    void failedCreateKeepsModal()
    {
        bool made = false;
        NewAvailabilityModal modal(*m_model, false, [&made](const Structure&) { made = true; });
        modal.setName(u" Office Hours "_s);
        modal.create();
        // The answer comes back asynchronously, so the test waits for the creating state to end
        // before it looks at the failure.
        QTRY_VERIFY(!modal.creating());
        QCOMPARE(modal.failure(), std::optional(u"The server can\u2019t be reached."_s));
        QVERIFY(!modal.failureLabel()->isHidden());
        // The name keeps its outer spaces, so the failed attempt did not rewrite what the user
        // typed.
        QCOMPARE(modal.name(), u" Office Hours "_s);
        QVERIFY(modal.createButton()->isEnabled());
        QVERIFY(!made);
    }

    // One create per Return, and only with a name.
    void newSlotsOnce()
    {
        QStringList created;
        NewSlotsModal modal([&created](const QString& name) { created.append(name); });
        QVERIFY(!modal.createButton()->isEnabled());
        // Called directly, so the disabled button cannot be what stops it: create() itself has to
        // refuse an empty name.
        modal.create();
        QVERIFY(created.isEmpty());
        QTest::keyClicks(modal.nameField()->editor(), u"  Calls "_s);
        QVERIFY(modal.createButton()->isEnabled());
        modal.create();
        // The second call stands for a repeated Return and must not hand on a second name. The one
        // handed on is trimmed, "Calls" without its spaces.
        modal.create();
        QCOMPARE(created, QStringList { u"Calls"_s });
    }
};

// The macro specialises a global Qt template, so it stands outside any namespace and names the
// type in full.
Q_DECLARE_METATYPE(pageedits::UpToCall)

TOLVA_TEST_MAIN(TestPagePane)
#include "tst_PagePane.moc"
