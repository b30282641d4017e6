// The edit panel over a model: what its header, editor and footer show for
// each edit target, the floating area's height cap, the page delete, and its
// frame and grab strip docked and floating.
#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/EditStateSection.h"

#include "app/editor/DateTimeField.h"
#include "app/editor/PagePane.h"
#include "app/panel/EditPanel.h"
#include "app/panel/EditorFrame.h"
#include "app/panel/EventPanel.h"
#include "app/panel/PanelGrabStrip.h"
#include "app/poll/PollSettings.h"
#include "app/window/WindowGeometry.h"
#include "model/PollsSection.h"
#include "model/SettingsDraftsSection.h"
#include "model/StructuresSection.h"
#include "model/WorkspacesSection.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/controls/TolvaValueField.h"
#include "ui/fields/SwitchRow.h"

#include <QJsonArray>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

AdminPage pageOf(const QString& id, const QString& title)
{
    AdminPage page;
    page.id = id;
    page.slug = id;
    page.title = title;
    return page;
}

Poll pollOf(const QString& id, bool quick, int times)
{
    Poll poll;
    poll.id = id;
    poll.title = u"Offsite"_s;
    if (quick)
        poll.kind = u"quick"_s;
    for (int i = 0; i < times; ++i) {
        Poll::Option option;
        option.optionId = u"o%1"_s.arg(i);
        option.start = ModelEnvironment::start().addSecs(3600 * i);
        option.end = option.start.addSecs(1800);
        poll.options.append(option);
    }
    return poll;
}

} // namespace

class TestEditPanel : public ServerModelSuite {
    Q_OBJECT

public:
    /// What the panel keeps of the first item shown before the next one of
    /// the same look comes.
    enum class Kept {
        /// The header's Back, for two pages of structures with the same name.
        Back,
        /// A password typed on a page, for the page of the same id in another structure.
        Password,
        /// Auto-close switched on in a drafted poll, for the next drafted poll.
        Deadline,
    };
    Q_ENUM(Kept)

protected:
    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        m_model = std::make_unique<CalendarModel>();
        m_model->setCalendarFrame(QRectF(300, 46, 900, 754));
        setStructures();
        m_model->polls().setPolls({ pollOf(u"q1"_s, true, 2), pollOf(u"p7"_s, false, 1) });
    }

    /// Two structures: one with a page, one standing for a resource.
    void setStructures()
    {
        Structure booked = structureOf(u"s1"_s, u"Consulting"_s);
        booked.pages = { pageOf(u"p1"_s, u"Intro call"_s) };
        Structure room = structureOf(u"s2"_s, u"Room 4"_s);
        room.resourceId = u"r9"_s;
        Overview overview;
        overview.sites = { booked, room };
        m_model->setOverview(overview);
    }

    std::unique_ptr<EditPanel> panel(bool docked = false)
    {
        auto panel = std::make_unique<EditPanel>(*m_model, docked);
        panel->resize(panel->sizeHint());
        panel->show();
        return panel;
    }

    std::unique_ptr<CalendarModel> m_model;

private Q_SLOTS:
    void cleanup()
    {
        m_model.reset();
        m_env.tearDown();
    }

    // The header names the target; back only on a page, the resource only on
    // a structure linked to one, close only when floating.
    void header_data()
    {
        QTest::addColumn<QString>("structure");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("docked");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("tips");
        QTest::addColumn<QString>("editor");
        QTest::newRow("structure") << u"s1"_s << int(EditView::Structure) << QString() << false << u"Consulting"_s
                                   << QStringList { u"Delete"_s, u"Close"_s } << u"structurePane"_s;
        QTest::newRow("structure with a resource")
            << u"s2"_s << int(EditView::Structure) << QString() << false << u"Room 4"_s
            << QStringList { u"Resource"_s, u"Delete"_s, u"Close"_s } << u"structurePane"_s;
        QTest::newRow("page") << u"s1"_s << int(EditView::Page) << u"p1"_s << false << u"Consulting/Intro call"_s
                              << QStringList { u"Back"_s, u"Delete"_s, u"Close"_s } << u"pagePane"_s;
        QTest::newRow("page not found: the structure's editor")
            << u"s2"_s << int(EditView::Page) << u"gone"_s << false << u"Room 4"_s
            << QStringList { u"Delete"_s, u"Close"_s } << u"structurePane"_s;
        QTest::newRow("docked: no close")
            << u"s1"_s << int(EditView::Page) << u"p1"_s << true << u"Consulting/Intro call"_s
            << QStringList { u"Back"_s, u"Delete"_s } << u"pagePane"_s;
    }
    void header()
    {
        QFETCH(QString, structure);
        QFETCH(int, view);
        QFETCH(QString, page);
        QFETCH(bool, docked);
        QFETCH(QString, title);
        QFETCH(QStringList, tips);
        QFETCH(QString, editor);
        m_model->editState().assignEdit(EditState {
            structure, EditView(view), page.isEmpty() ? std::nullopt : std::optional<QString>(page), std::nullopt });
        auto shown = panel(docked);
        QCOMPARE(shown->headerTitle(), title);
        QCOMPARE(shown->headerTips(), tips);
        QVERIFY(shown->editor());
        QCOMPARE(shown->editor()->objectName(), editor);
    }

    // Back goes to the structure's own editor, keeping its editor fresh.
    void backGoesToTheStructure()
    {
        m_model->editState().assignEdit(EditState { u"s1"_s, EditView::Page, u"p1"_s, std::nullopt });
        auto shown = panel();
        QTest::mouseClick(shown->headerButton(u"Back"_s), Qt::LeftButton);
        ModelEnvironment::settle();
        QCOMPARE(m_model->editState().edit(), (EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt }));
        QCOMPARE(shown->editor()->objectName(), u"structurePane"_s);
        QCOMPARE(shown->headerTips(), (QStringList { u"Delete"_s, u"Close"_s }));
    }

    // The resource button leaves the structure for the linked resource's own editor.
    void resourceOpensItsEditor()
    {
        m_model->editState().assignEdit(EditState { u"s2"_s, EditView::Structure, std::nullopt, std::nullopt });
        auto shown = panel();
        QVERIFY(shown->headerButton(u"Resource"_s));
        QTest::mouseClick(shown->headerButton(u"Resource"_s), Qt::LeftButton);
        ModelEnvironment::settle();
        QCOMPARE(m_model->workspaces().editing(), std::optional(WorkspaceStore::Editing::resource(u"r9"_s)));
        QVERIFY(!m_model->editState().edit());
    }

    // The panel moves from one item to another that it would show alike (the
    // same title, the same page id, the drafted poll's one id): what it keeps
    // of the first does nothing on the second, which gets its own.
    void keptPartsAreTheShownItems_data()
    {
        QTest::addColumn<Kept>("kept");
        const QMetaEnum kinds = QMetaEnum::fromType<Kept>();
        for (int i = 0; i < kinds.keyCount(); ++i)
            QTest::newRow(kinds.key(i)) << Kept(kinds.value(i));
    }
    void keptPartsAreTheShownItems()
    {
        QFETCH(Kept, kept);
        // Another availability of the same name, with a page of the same id and title.
        Structure booked = structureOf(u"s1"_s, u"Consulting"_s);
        booked.pages = { pageOf(u"p1"_s, u"Intro call"_s) };
        Structure twin = structureOf(u"s3"_s, u"Consulting"_s);
        twin.pages = { pageOf(u"p1"_s, u"Intro call"_s) };
        Overview overview;
        overview.sites = { booked, twin };
        m_model->setOverview(overview);
        const EditState draftEdit { u"s1"_s, EditView::Poll, std::nullopt, EditState::draftPoll() };
        Poll first = pollOf(EditState::draftPoll(), true, 2);
        if (kept == Kept::Deadline) {
            m_model->polls().setPollDraft(first);
            m_model->editState().assignEdit(draftEdit);
        } else {
            m_model->editState().assignEdit(EditState { u"s1"_s, EditView::Page, u"p1"_s, std::nullopt });
        }
        auto shown = panel();
        QVERIFY(shown->editor());

        // 1. Something of the first item.
        if (kept == Kept::Password) {
            auto* pane = qobject_cast<PagePane*>(shown->editor());
            QVERIFY(pane);
            Q_EMIT pane->passwordRow()->changed(true);
            QTest::keyClicks(pane->passwordField()->editor(), u"first"_s);
            QCOMPARE(pane->password(), u"first"_s);
        } else if (kept == Kept::Deadline) {
            auto* settings = qobject_cast<PollSettings*>(shown->editor());
            QVERIFY(settings);
            Q_EMIT settings->autoClose()->toggled(true);
            QVERIFY(m_model->polls().pollDraft()->deadline);
        }

        // 2. The next item, shown alike.
        if (kept == Kept::Deadline) {
            // As a new draft begins: the old one goes, the new one comes.
            m_model->polls().setPollDraft(std::nullopt);
            m_model->polls().setPollDraft(pollOf(EditState::draftPoll(), true, 1));
            m_model->editState().assignEdit(draftEdit);
        } else {
            m_model->editState().assignEdit(EditState { u"s3"_s, EditView::Page, u"p1"_s, std::nullopt });
        }
        ModelEnvironment::settle();
        QVERIFY(shown->editor());

        // 3. Acting on the panel acts on the item it shows.
        switch (kept) {
        case Kept::Back:
            QTest::mouseClick(shown->headerButton(u"Back"_s), Qt::LeftButton);
            ModelEnvironment::settle();
            QCOMPARE(
                m_model->editState().edit(), (EditState { u"s3"_s, EditView::Structure, std::nullopt, std::nullopt }));
            break;
        case Kept::Password: {
            auto* pane = qobject_cast<PagePane*>(shown->editor());
            QVERIFY(pane);
            QCOMPARE(pane->structure().id, u"s3"_s);
            QVERIFY(!pane->passwordOn());
            QVERIFY(pane->password().isEmpty());
            QVERIFY(pane->passwordField()->editor()->text().isEmpty());
            break;
        }
        case Kept::Deadline: {
            auto* settings = qobject_cast<PollSettings*>(shown->editor());
            QVERIFY(settings);
            QVERIFY(!settings->hasDeadline());
            QCOMPARE(settings->autoClose()->isOn(), std::optional(false));
            // While auto-close is off a picked date stays in the pane.
            Q_EMIT settings->deadlineField()->picked(ModelEnvironment::start().addDays(3));
            QVERIFY(!m_model->polls().pollDraft()->deadline);
            break;
        }
        }
    }

    // Save shows for a dirty page or saved poll, never on the structure's own
    // editor; a drafted poll has Cancel and Create poll instead.
    void footer_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("createEnabled");
        QTest::newRow("structure, dirty") << int(EditView::Structure) << QString() << true << QStringList() << false;
        QTest::newRow("page, clean") << int(EditView::Page) << u"p1"_s << false << QStringList() << false;
        QTest::newRow("page, dirty") << int(EditView::Page) << u"p1"_s << true << QStringList { u"Save"_s } << false;
        QTest::newRow("saved poll, dirty")
            << int(EditView::Poll) << u"p7"_s << true << QStringList { u"Save"_s } << false;
        QTest::newRow("drafted poll with times")
            << int(EditView::Poll) << u"draft"_s << true << QStringList { u"Cancel"_s, u"Create poll"_s } << true;
        QTest::newRow("drafted quick poll without times") << int(EditView::Poll) << u"draft-empty"_s << false
                                                          << QStringList { u"Cancel"_s, u"Create poll"_s } << false;
    }
    void footer()
    {
        QFETCH(int, view);
        QFETCH(QString, target);
        QFETCH(bool, dirty);
        QFETCH(QStringList, buttons);
        QFETCH(bool, createEnabled);
        EditState edit { u"s1"_s, EditView(view), std::nullopt, std::nullopt };
        if (edit.view == EditView::Page)
            edit.pageId = target;
        if (edit.view == EditView::Poll) {
            edit.pollId = target.startsWith(u"draft"_s) ? EditState::draftPoll() : target;
            if (target.startsWith(u"draft"_s))
                m_model->polls().setPollDraft(pollOf(EditState::draftPoll(), true, target == u"draft"_s ? 2 : 0));
        }
        m_model->editState().assignEdit(edit);
        if (dirty)
            m_model->settingsDrafts().setSettingsDraft(SettingsDraft {
                .key = *m_model->settingsDrafts().editorKey(), .target = SettingsDraft::Target::structure(u"s1"_s) });
        auto shown = panel();
        QCOMPARE(shown->footerTitles(), buttons);
        if (TolvaButton* create = shown->footerButton(u"Create poll"_s))
            QCOMPARE(create->isEnabled(), createEnabled);
    }

    // A quick poll stands alone; any other edit without its structure shows nothing.
    void whatShows()
    {
        m_model->editState().assignEdit(EditState { u"quick"_s, EditView::Poll, std::nullopt, u"q1"_s });
        auto shown = panel();
        QVERIFY(EditPanel::shown(*m_model));
        QCOMPARE(shown->editor()->objectName(), u"pollSettings"_s);
        QVERIFY(shown->headerTips().isEmpty());
        QCOMPARE(shown->header()->sizeHint().height(), PanelGrabStrip::reach + 16);

        m_model->editState().assignEdit(EditState { u"gone"_s, EditView::Poll, std::nullopt, u"p7"_s });
        ModelEnvironment::settle();
        QVERIFY(!EditPanel::shown(*m_model));
        QVERIFY(!shown->frame()->isVisible());
        QCOMPARE(shown->sizeHint().height(), 0);
    }

    // The unsaved draft's name already shows in the title.
    void draftedNameShows()
    {
        m_model->editState().assignEdit(EditState { u"s1"_s });
        auto shown = panel();
        // The draft's record, read back as the structure.
        const QJsonObject raw { { u"id"_s, u"s1"_s }, { u"status"_s, u"live"_s }, { u"name"_s, u"Advice"_s },
            { u"eventName"_s, u"Consulting"_s }, { u"pages"_s, QJsonArray() } };
        m_model->settingsDrafts().setSettingsDraft(SettingsDraft {
            .key = u"structure:s1"_s, .target = SettingsDraft::Target::structure(u"s1"_s), .raw = raw });
        ModelEnvironment::settle();
        QCOMPARE(shown->headerTitle(), u"Advice"_s);
    }

    // The page editor's name field drafts its text into the page; the
    // header shows the drafted title and the footer offers Save.
    void titleFieldDrafts()
    {
        const QJsonObject page { { u"id"_s, u"p1"_s }, { u"slug"_s, u"p1"_s }, { u"title"_s, u"Intro call"_s },
            { u"lengths"_s, QJsonArray { 30 } }, { u"defaultLength"_s, 30 },
            { u"url"_s, u"https://book.example/p1"_s } };
        m_model->structures().setRawStructures({ { u"s1"_s,
            QJsonObject { { u"id"_s, u"s1"_s }, { u"status"_s, u"live"_s }, { u"name"_s, u"Consulting"_s },
                { u"eventName"_s, u"Consulting"_s }, { u"pages"_s, QJsonArray { page } } } } });
        m_model->editState().assignEdit(EditState { u"s1"_s, EditView::Page, u"p1"_s, std::nullopt });
        auto shown = panel();
        auto* pane = qobject_cast<PagePane*>(shown->editor());
        QVERIFY(pane && pane->nameField());
        QCOMPARE(pane->nameField()->value(), u"Intro call"_s);
        Q_EMIT pane->nameField()->saved(u"Intro calls"_s);
        QVERIFY(m_model->settingsDrafts().settingsDirty());
        ModelEnvironment::settle();
        QCOMPARE(shown->headerTitle(), u"Consulting/Intro calls"_s);
        QCOMPARE(shown->footerTitles(), QStringList { u"Save"_s });
        QCOMPARE(qobject_cast<PagePane*>(shown->editor()), pane);
        QCOMPARE(pane->nameField()->value(), u"Intro calls"_s);
    }

    // Floating, the area is the editor with its fades, capped at the
    // calendar's height less 300 but never below 160.
    void floatingAreaHeight_data()
    {
        QTest::addColumn<double>("settings");
        QTest::addColumn<double>("calendar");
        QTest::addColumn<double>("expected");
        QTest::newRow("short editor") << 100.0 << 754.0 << 132.0;
        QTest::newRow("tall editor, capped") << 1200.0 << 754.0 << 454.0;
        QTest::newRow("low calendar: never below 160") << 1200.0 << 400.0 << 160.0;
        QTest::newRow("short editor in a low calendar") << 50.0 << 300.0 << 82.0;
    }
    void floatingAreaHeight()
    {
        QFETCH(double, settings);
        QFETCH(double, calendar);
        QFETCH(double, expected);
        QCOMPARE(EditPanel::floatingAreaHeight(settings, calendar), expected);
    }

    // A tall editor scrolls inside the capped area; the cap follows the calendar's height.
    void tallEditorScrolls()
    {
        m_model->editState().assignEdit(EditState { u"s1"_s });
        auto shown = panel();
        QSignalSpy grew(shown->frame(), &EditorFrame::heightChanged);
        shown->editor()->setMinimumHeight(1500);
        QTRY_COMPARE(shown->settingsHeight(), 1500.0);
        QTRY_COMPARE(shown->area()->height(), 754 - 300);
        QVERIFY(shown->area()->verticalScrollBar()->maximum() > 0);
        QCOMPARE(grew.size(), 1);
        m_model->setCalendarFrame(QRectF(300, 46, 900, 380));
        ModelEnvironment::settle();
        QTRY_COMPARE(shown->area()->height(), 160);
        QCOMPARE(grew.size(), 2);
    }

    // The page delete asks, discards the draft and closes the editor before
    // the server answers; a "Cancel" leaves everything as it was.
    void pageDelete_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("confirmed") << u"Delete"_s;
        QTest::newRow("cancelled") << u"Cancel"_s;
    }
    void pageDelete()
    {
        QFETCH(QString, answer);
        ScriptedQuestions questions;
        questions.answers = { answer };
        m_model->setQuestions(&questions);
        m_model->setConnection(connectionTo(m_server));
        // A new connection starts from nothing; its loads answer only later.
        setStructures();
        m_model->editState().assignEdit(EditState { u"s1"_s, EditView::Page, u"p1"_s, std::nullopt });
        m_model->settingsDrafts().setSettingsDraft(
            SettingsDraft { .key = u"page:s1:p1"_s, .target = SettingsDraft::Target::structure(u"s1"_s) });
        auto shown = panel();
        QTest::mouseClick(shown->headerButton(u"Delete"_s), Qt::LeftButton);
        QTRY_COMPARE(questions.asked.size(), 1);
        QCOMPARE(questions.asked.first().title, u"Delete Bookable Slots?"_s);
        QCOMPARE(questions.asked.first().message, u"\u201CIntro call\u201D"_s);
        const bool confirmed = answer == u"Delete"_s;
        ModelEnvironment::settle();
        QCOMPARE(m_model->editState().edit().has_value(), !confirmed);
        QCOMPARE(m_model->settingsDrafts().settingsDraft().has_value(), !confirmed);
        const auto deletes = [&] {
            int count = 0;
            for (const FakeServer::Request& request : m_server.requests())
                count += request.method == u"DELETE"_s && request.path.endsWith(u"structures/s1/pages/p1"_s);
            return count;
        };
        if (confirmed)
            QTRY_COMPARE(deletes(), 1);
        else
            QCOMPARE(deletes(), 0);
        m_model->setQuestions(nullptr);
    }

    // The window's column shows the editor only while it is docked there.
    void dockedOnlyWhileDocked()
    {
        m_model->editState().assignEdit(EditState { u"s1"_s });
        auto docked = panel(true);
        QVERIFY(m_model->editorDocked());
        QVERIFY(docked->editor());
        // Beside the docked column the calendar keeps less than its least width.
        m_model->calendarWidthChanged(300, true);
        ModelEnvironment::settle();
        QVERIFY(!m_model->editorDocked());
        QVERIFY(!docked->editor());
        QVERIFY(!docked->frame()->isVisible());
    }

    // Escape in the panel is the model's.
    void escapeGoesToTheModel()
    {
        m_model->editState().assignEdit(EditState { u"s1"_s });
        auto shown = panel();
        QTest::keyClick(shown.get(), Qt::Key_Escape);
        ModelEnvironment::settle();
        QVERIFY(!m_model->editState().edit());
    }

    // Docked: no card, the editor's width, all the height offered; the header
    // is the window's title row, its row inset by the window's value.
    void dockedFrameAndHeader()
    {
        m_model->editState().assignEdit(EditState { u"s1"_s });
        QWidget column;
        column.resize(int(Inspector::editorWidth), 700);
        auto* shown = new EditPanel(*m_model, true, &column);
        shown->setGeometry(column.rect());
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        QCOMPARE(shown->frame()->width(), int(Inspector::editorWidth));
        QCOMPARE(shown->frame()->height(), 700);
        QCOMPARE(EditorFrame::dockedHeaderInset(shown->header()), 0.0);
        QCOMPARE(shown->header()->height(), int(windowmetrics::rowHeight));
        QCOMPARE(shown->header()->geometry().top(), 0);
        QCOMPARE(shown->header()->geometry().left(), int(EditPanel::dockedGap));
        // The editor's area starts under the header, its top fade running under it.
        QCOMPARE(shown->area()->geometry().top(), int(windowmetrics::rowHeight - EditPanel::fadeTop));
        QVERIFY(!shown->header()->floating());
        // Set on any ancestor, the nearest value wins; the window sets it on the editor itself.
        EditorFrame::setDockedHeaderInset(&column, 50);
        QCOMPARE(shown->header()->dockedInset(), 50.0);
        shown->setProperty("dockedHeaderInset", 79.0);
        QCOMPARE(shown->header()->dockedInset(), 79.0);
        QCOMPARE(shown->header()->layout()->contentsMargins().left(), 79);
    }

    // Floating, the frame measures its content: each change of height is
    // reported once, the first measurement included.
    void floatingFrameMeasures()
    {
        auto* content = new QWidget;
        content->setMinimumHeight(120);
        EditorFrame frame(content, false, true);
        QSignalSpy changed(&frame, &EditorFrame::heightChanged);
        frame.show();
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(frame.measuredHeight(), 120.0);
        QCOMPARE(frame.width(), int(Inspector::editorWidth));
        content->setMinimumHeight(200);
        QTRY_COMPARE(changed.size(), 2);
        QCOMPARE(frame.height(), 200);
        content->setMinimumHeight(200);
        QTest::qWait(20);
        QCOMPARE(changed.size(), 2);
    }

    // A press that moves less than 2 points is no drag.
    void clickIsNoDrag()
    {
        auto* row = new QWidget;
        row->setFixedHeight(16);
        PanelGrabStrip strip(row);
        strip.resize(300, 30);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QCOMPARE(strip.cursor().shape(), Qt::OpenHandCursor);
        const QPoint at(100, 8);
        QTest::mousePress(&strip, Qt::LeftButton, {}, at);
        QMouseEvent move(QEvent::MouseMove, QPointF(at) + QPointF(1, 1), strip.mapToGlobal(QPointF(at) + QPointF(1, 1)),
            Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&strip, &move);
        QVERIFY(!strip.moving());
        QTest::mouseRelease(&strip, Qt::LeftButton, {}, at + QPoint(1, 1));
        QVERIFY(!strip.moving());
        QCOMPARE(strip.cursor().shape(), Qt::OpenHandCursor);
    }
};

TOLVA_TEST_MAIN(TestEditPanel)
#include "tst_EditPanel.moc"
