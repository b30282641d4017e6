// The calendar pane's views: the title's runs, the action bar's items and
// colours, the preview address and the overlays over the canvas.

#include "ModelTestSupport.h"
#include "PaneTestSupport.h"
#include "TestMain.h"
#include "model/grid/EditStateSection.h"

#include "app/pane/ActionBar.h"
#include "app/pane/BarShadow.h"
#include "app/pane/CalendarPane.h"
#include "app/pane/CalendarTitle.h"
#include "app/pane/SelectionToolbar.h"
#include "canvas/CalendarCanvas.h"
#include "model/polls/PollsSection.h"
#include "ui/controls/TolvaSegmented.h"
#include "ui/controls/TolvaSpinner.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Theme.h"
#include "ui/style/ViewEffect.h"

#include <QApplication>
#include <QEnterEvent>

using namespace panetest;

// Builds real widgets on a model without a server and reads back their state or their pixels.
// Model changes reach the widgets through the event loop, so the tests settle it between a change
// and a check. The frame clock is shared by the whole process: a test that drives it by hand hands
// it back at its end, or later fades and spinners would stand still.
class PaneViewsTest : public ModelSuite {
    Q_OBJECT

private Q_SLOTS:
    void titleRuns_data();
    void titleRuns();
    void titleShowsSpinnerAndWarning();
    void spinnerTurnsOnTheFrameClock();
    void titleInkFollowsTheScheme_data();
    void titleInkFollowsTheScheme();
    void actionBarItems_data();
    void actionBarItems();
    void actionBarLabelsForAServerPoll();
    void actionBarSelectionButtons();
    void barButtonColours();
    void previewAddress_data();
    void previewAddress();
    void toolbarCentre_data();
    void toolbarCentre();
    void toolbarNeedsSelectedTimes();
    void toolbarFades();
    void barsCastShadowsInTheDark_data();
    void barsCastShadowsInTheDark();
    void previewTurnsOffWithTheEditor();
    void monthViewHidesTheCanvas();
};

// The title is split at spaces, and each run after the first keeps one leading space, so the runs
// can be drawn one after another. A word of exactly four digits is a year and isn't bold; all
// other words, the dash included, are bold.
void PaneViewsTest::titleRuns_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<bool>>("bold");
    QTest::newRow("month and year") << u"June 2025"_s << QStringList { u"June"_s, u" 2025"_s }
                                    << QList<bool> { true, false };
    QTest::newRow("two years") << u"Dec 2025 – Jan 2026"_s
                               << QStringList { u"Dec"_s, u" 2025"_s, u" –"_s, u" Jan"_s, u" 2026"_s }
                               << QList<bool> { true, false, true, true, false };
    QTest::newRow("year alone") << u"2025"_s << QStringList { u"2025"_s } << QList<bool> { false };
    // Several spaces in a row count as one: no empty runs appear, and " –" has a single leading
    // space.
    QTest::newRow("repeated spaces") << u"Jun  –  Jul 2025"_s
                                     << QStringList { u"Jun"_s, u" –"_s, u" Jul"_s, u" 2025"_s }
                                     << QList<bool> { true, true, true, false };
    // Not a year, as it has five digits, so it stays bold.
    QTest::newRow("five digits") << u"May 20255"_s << QStringList { u"May"_s, u" 20255"_s }
                                 << QList<bool> { true, true };
}

void PaneViewsTest::titleRuns()
{
    QFETCH(QString, title);
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, bold);
    QList<TitleRun> expected;
    // Pairs the two columns by index, so each row needs as many flags as texts.
    for (qsizetype i = 0; i < texts.size(); ++i)
        expected.append(TitleRun { texts[i], bold[i] });
    // The leading colons are needed: inside the class the plain name means this test slot, not the
    // function under test.
    QCOMPARE(::titleRuns(title), expected);
}

void PaneViewsTest::titleShowsSpinnerAndWarning()
{
    CalendarModel model;
    CalendarTitle title(model);
    title.show();
    QCOMPARE(title.text()->runs(), ::titleRuns(model.title()));
    QVERIFY(title.spinner()->isHidden());
    QVERIFY(title.warning()->isHidden());
    model.setLoading(true);
    model.setError(u"The server is down."_s);
    ModelEnvironment::settle();
    QVERIFY(title.spinner()->isVisible());
    QVERIFY(title.warning()->isVisible());
    // The message is the window's tip while the pointer rests on the button.
    QVERIFY(title.warning()->toolTip().isEmpty());
    // A made-up enter event stands in for the real pointer. It carries the position in the button
    // and on the screen.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), title.warning()->mapToGlobal(QPointF(4, 4)));
    QCoreApplication::sendEvent(title.warning(), &enter);
    QVERIFY(model.tip());
    QCOMPARE(model.tip()->text, u"The server is down."_s);
    QCOMPARE(model.tip()->rect.size(), QSizeF(title.warning()->size()));
    // The spinner comes before the warning.
    QVERIFY(title.spinner()->x() < title.warning()->x());
    // Clicking the warning dismisses the error. That hides the button, and the tip must go with
    // it, since a hidden button gets no further pointer events that would clear it.
    title.warning()->click();
    ModelEnvironment::settle();
    QVERIFY(!model.error());
    QVERIFY(title.warning()->isHidden());
    QVERIFY(!model.tip());
}

// The spinner moves one spoke on every 80 ms of the frame clock while it shows, and holds while hidden.
void PaneViewsTest::spinnerTurnsOnTheFrameClock()
{
    // Time now passes only through advance, which makes the frames below exact.
    FrameClock::shared().setManual(true);
    CalendarModel model;
    CalendarTitle title(model);
    title.show();
    model.setLoading(true);
    ModelEnvironment::settle();
    QWidget* spinner = title.spinner();
    QVERIFY(spinner->isVisible());
    const QImage first = spinner->grab().toImage();
    // At 0.05 s the first step of 0.08 s isn't reached yet; the next advance brings the total to
    // 0.09 s, which is one step.
    FrameClock::shared().advance(0.05);
    QCOMPARE(spinner->grab().toImage(), first);
    FrameClock::shared().advance(0.04);
    const QImage second = spinner->grab().toImage();
    QVERIFY(second != first);
    // Twelve spokes: a full turn after twelve steps.
    FrameClock::shared().advance(0.08 * 11);
    // The total is now 0.97 s, past the twelfth step at 0.96 s, so the picture is the first one
    // again.
    QCOMPARE(spinner->grab().toImage(), first);
    spinner->hide();
    // Would be at least two steps if the spinner were showing. It must come back on the same spoke
    // it was hidden on.
    FrameClock::shared().advance(0.2);
    spinner->show();
    QCOMPARE(spinner->grab().toImage(), first);
    FrameClock::shared().setManual(false);
}

void PaneViewsTest::titleInkFollowsTheScheme_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void PaneViewsTest::titleInkFollowsTheScheme()
{
    // Drawn on its scheme's ground, the title's ink stands out: light letters
    // on a dark bar, dark letters on a light one.
    QFETCH(bool, dark);
    CalendarModel model;
    QWidget bar;
    // The scheme is set on the bar alone, before the title is made; the title has to find it
    // through its parent.
    ColorScheme::setDark(&bar, dark);
    auto* title = new CalendarTitle(model, &bar);
    bar.resize(400, 40);
    title->setGeometry(0, 0, 400, 40);
    bar.show();
    ModelEnvironment::settle();
    QVERIFY(!title->text()->runs().isEmpty());
    const QColor ground = dark ? QColor(30, 30, 30) : QColor(246, 246, 246);
    QImage image(title->text()->size(), QImage::Format_ARGB32);
    image.fill(ground);
    // Draws without the widget's own background, so the letters land on the ground filled in above
    // and only ink differs from it.
    title->text()->render(&image, {}, {}, QWidget::DrawChildren);
    int inked = 0;
    int extreme = ground.lightness();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int lightness = QColor(image.pixel(x, y)).lightness();
            // Adds one for each pixel whose lightness isn't the ground's. The extreme starts at
            // the ground and moves only towards the ink: upwards on a dark bar, downwards on a
            // light one.
            inked += lightness != ground.lightness();
            extreme = dark ? std::max(extreme, lightness) : std::min(extreme, lightness);
        }
    QVERIFY2(inked > 50, "the title draws its text");
    // Antialiased edges give a range of tones, so only the strongest pixel is held to the limit.
    if (dark)
        QVERIFY2(extreme > 200, qPrintable(u"the lightest ink is %1"_s.arg(extreme)));
    else
        QVERIFY2(extreme < 80, qPrintable(u"the darkest ink is %1"_s.arg(extreme)));
}

// The columns describe the edit state and what it finds; the last four say which items appear. The
// view being edited picks the group: a page offers to create a poll, a poll offers populating and
// the selection buttons.
void PaneViewsTest::actionBarItems_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("page");
    QTest::addColumn<QString>("pollId");
    QTest::addColumn<bool>("quick");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("createPoll");
    QTest::addColumn<bool>("populate");
    QTest::addColumn<bool>("selection");
    QTest::newRow("page") << int(EditView::Page) << true << QString() << false << false << u"Preview booking page"_s
                          << true << false << false;
    // The edit still names a page, but no such page is passed in, so there is nothing to create a
    // poll from.
    QTest::newRow("page gone") << int(EditView::Page) << false << QString() << false << false
                               << u"Preview booking page"_s << false << false << false;
    QTest::newRow("server poll") << int(EditView::Poll) << false << u"p1"_s << false << false << u"Poll"_s << false
                                 << true << true;
    // The same poll as above with the preview on: the grid is covered, so the commands on its
    // times are gone, while the segments stay.
    QTest::newRow("server poll, preview")
        << int(EditView::Poll) << false << u"p1"_s << false << true << u"Poll"_s << false << false << false;
    QTest::newRow("quick server poll") << int(EditView::Poll) << false << u"p1"_s << true << false << u"Poll"_s << false
                                       << false << true;
    // A quick draft has the selection buttons but nothing to populate from; the ordinary draft
    // below has neither.
    QTest::newRow("quick draft") << int(EditView::Poll) << false << u"draft"_s << true << false << u"Poll"_s << false
                                 << false << true;
    QTest::newRow("draft") << int(EditView::Poll) << false << u"draft"_s << false << false << u"Poll"_s << false
                           << false << false;
    // A poll is passed in, but the view is still the page, and the view decides: no poll commands
    // show.
    QTest::newRow("poll while a page is the target") << int(EditView::Page) << false << u"p1"_s << false << false
                                                     << u"Preview booking page"_s << false << false << false;
}

void PaneViewsTest::actionBarItems()
{
    QFETCH(int, view);
    QFETCH(bool, page);
    QFETCH(QString, pollId);
    QFETCH(bool, quick);
    QFETCH(bool, preview);
    // An empty poll id in a row stands for no poll. The page id is set in all rows, so the
    // presence of the page itself is what the page rows vary.
    const EditState edit { u"s1"_s, EditView(view), u"pg"_s, pollId.isEmpty() ? std::nullopt : std::optional(pollId) };
    const std::optional<AdminPage> editPage = page ? std::optional<AdminPage>(AdminPage()) : std::nullopt;
    const std::optional<Poll> editPoll = pollId.isEmpty() ? std::nullopt : std::optional(poll(pollId, {}, quick));
    const ActionBar::Items items = ActionBar::items(edit, editPage, editPoll, preview);
    QTEST(items.secondSegment, "second");
    QTEST(items.createPoll, "createPoll");
    QTEST(items.populate, "populate");
    QTEST(items.selection, "selection");
}

void PaneViewsTest::actionBarLabelsForAServerPoll()
{
    CalendarModel model;
    model.polls().setPolls({ poll(u"p1"_s, { option(u"a"_s, ModelEnvironment::start()) }) });
    model.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"p1"_s });
    bool preview = false;
    // The bar asks for the preview state through this callback. It holds a reference to the local
    // flag, which is declared first and so outlives the bar.
    ActionBar bar(model, [&preview] { return preview; });
    // The "|" is the separator between the populate button and the selection group.
    QCOMPARE(bar.shownLabels(),
        (QStringList { u"Populate slots from template"_s, u"|"_s, u"Select all"_s, u"Invert selection"_s,
            u"Deselect all"_s, u"Disable"_s, u"Remove"_s }));
    QCOMPARE(bar.segments()->options().value(1).label, u"Poll"_s);
    QCOMPARE(bar.button(u"Disable"_s)->sizeHint().width(), 72);
    preview = true;
    // Changing the local flag sends no signal, so the bar has to be told to ask again.
    bar.refresh();
    QVERIFY(bar.shownLabels().isEmpty());
}

void PaneViewsTest::actionBarSelectionButtons()
{
    CalendarModel model;
    model.polls().setPolls({ poll(u"p1"_s,
        { option(u"a"_s, ModelEnvironment::start()), option(u"b"_s, ModelEnvironment::start().addSecs(3600)),
            option(u"c"_s, ModelEnvironment::start().addSecs(7200)) }) });
    model.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"p1"_s });
    ActionBar bar(model, [] { return false; });
    QVERIFY(!bar.button(u"Deselect all"_s)->isEnabled());
    QVERIFY(!bar.button(u"Remove"_s)->isEnabled());
    // With nothing selected, the inverse is all three times; with only a selected, it is b and c.
    bar.button(u"Invert selection"_s)->click();
    QCOMPARE(model.editState().selectedOptions(), (QSet<QString> { u"a"_s, u"b"_s, u"c"_s }));
    model.editState().setSelectedOptions({ u"a"_s });
    bar.button(u"Invert selection"_s)->click();
    QCOMPARE(model.editState().selectedOptions(), (QSet<QString> { u"b"_s, u"c"_s }));
    bar.button(u"Select all"_s)->click();
    // Pressed twice to show that it isn't a toggle: the second press keeps everything selected.
    bar.button(u"Select all"_s)->click();
    QCOMPARE(model.editState().selectedOptions(), (QSet<QString> { u"a"_s, u"b"_s, u"c"_s }));
    // Updates the buttons right away, without waiting for the event loop to bring the model's
    // change.
    bar.refresh();
    QVERIFY(bar.button(u"Remove"_s)->isEnabled());
    bar.button(u"Deselect all"_s)->click();
    QVERIFY(model.editState().selectedOptions().isEmpty());
}

void PaneViewsTest::barButtonColours()
{
    // Disabled wins over danger; danger darkens under the pointer.
    const BarButton::Colors disabled = BarButton::colors(false, true, true, true);
    QCOMPARE(disabled.fill, toColor(Theme::gray()[2]));
    // A disabled button has no visible border; its fill is the grey above although danger is set
    // as well.
    QCOMPARE(disabled.border.alpha(), 0);
    QCOMPARE(BarButton::colors(false, true, false, false).fill, toColor(Theme::danger()));
    // The same danger button with the pointer over it has a darker fill of its own.
    QCOMPARE(BarButton::colors(true, true, false, true).fill, QColor(u"#d93800"_s));
    QCOMPARE(BarButton::colors(false, false, false, true).fill, toColor(Theme::gray()[0]));
    QCOMPARE(BarButton::colors(true, false, false, false).border, toColor(Theme::darkScale()[4]));
}

void PaneViewsTest::previewAddress_data()
{
    QTest::addColumn<std::optional<QString>>("share");
    QTest::addColumn<bool>("shown");
    QTest::newRow("https") << std::optional<QString>(u"https://book.example/p/1"_s) << true;
    QTest::newRow("http on this machine") << std::optional<QString>(u"http://127.0.0.1:8080/p/1"_s) << true;
    QTest::newRow("http elsewhere") << std::optional<QString>(u"http://book.example/p/1"_s) << false;
    QTest::newRow("script") << std::optional<QString>(u"javascript:alert(1)"_s) << false;
    QTest::newRow("file") << std::optional<QString>(u"file:///etc/passwd"_s) << false;
    QTest::newRow("not an address") << std::optional<QString>(u"https://exa mple/"_s) << false;
    QTest::newRow("no share address") << std::optional<QString>() << false;
}

void PaneViewsTest::previewAddress()
{
    QFETCH(std::optional<QString>, share);
    QFETCH(bool, shown);
    CalendarModel model;
    QVERIFY2(!CalendarPane::previewURL(model), "no editor, no preview");
    Poll shared = poll(u"p1"_s, {});
    shared.shareUrl = share;
    model.polls().setPolls({ shared });
    model.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"p1"_s });
    QCOMPARE(CalendarPane::previewURL(model).has_value(), shown);
    if (shown)
        QCOMPARE(CalendarPane::previewURL(model)->toString(), *share);
    // The poll is still there, but a structure is being edited now, and that has no preview.
    model.editState().assignEdit(EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt });
    QVERIFY(!CalendarPane::previewURL(model));
}

// The toolbar is centred on the anchor, 100 + 40 / 2 = 120, and its centre lies 16 above the
// anchor's top: 200 - 16 = 184. An anchor at 20 would give 4 and push the bar out of the pane, so
// the centre stops at 14.
void PaneViewsTest::toolbarCentre_data()
{
    QTest::addColumn<QRectF>("anchor");
    QTest::addColumn<QPointF>("centre");
    QTest::newRow("near the top") << QRectF(100, 20, 40, 30) << QPointF(120, 14);
    QTest::newRow("lower") << QRectF(100, 200, 40, 30) << QPointF(120, 184);
}

void PaneViewsTest::toolbarCentre()
{
    QFETCH(QRectF, anchor);
    QTEST(CalendarPane::toolbarCentre(anchor), "centre");
}

void PaneViewsTest::toolbarNeedsSelectedTimes()
{
    CalendarModel model;
    CalendarPane pane(model);
    pane.resize(900, 700);
    pane.show();
    // A place for the toolbar alone isn't enough; without selected times it stays hidden.
    model.editState().setMarkToolbar(QRectF(200, 300, 80, 40));
    ModelEnvironment::settle();
    QVERIFY(pane.selectionToolbar()->isHidden());
    model.editState().setSelectedOptions({ u"a"_s });
    // Given again after the selection, so the check doesn't depend on whether the first rectangle
    // was kept.
    model.editState().setMarkToolbar(QRectF(200, 300, 80, 40));
    ModelEnvironment::settle();
    QVERIFY(pane.selectionToolbar()->isVisible());
    // The anchor's middle is 200 + 80 / 2 = 240; one pixel of leeway covers the rounding to whole
    // widget coordinates.
    QVERIFY(qAbs(QRectF(pane.selectionToolbar()->geometry()).center().x() - 240) <= 1);
    QVERIFY(!CalendarPane::dimmed(model, false));
}

// The toolbar fades in and out over 0.12 s; moving from one mark to another
// moves it at once; on its way out it takes no clicks.
void PaneViewsTest::toolbarFades()
{
    FrameClock::shared().setManual(true);
    CalendarModel model;
    CalendarPane pane(model);
    pane.resize(900, 700);
    pane.show();
    SelectionToolbar* toolbar = pane.selectionToolbar();
    const auto opacity = [toolbar] { return ViewEffect::on(toolbar)->opacity(); };
    model.editState().setSelectedOptions({ u"a"_s });
    model.editState().setMarkToolbar(QRectF(200, 300, 80, 40));
    ModelEnvironment::settle();
    QVERIFY(toolbar->isVisible());
    // The toolbar is shown at once but starts fully transparent; the frames of the clock then
    // bring it in.
    QCOMPARE(opacity(), 0.0);
    FrameClock::shared().advance(CalendarPane::toolbarFade / 2);
    QVERIFY(opacity() > 0 && opacity() < 1);
    // Half a fade plus a whole one goes past the end, and the opacity has to stop at 1.
    FrameClock::shared().advance(CalendarPane::toolbarFade);
    QCOMPARE(opacity(), 1.0);
    // The toolbar is already in, so a new anchor moves its centre to 400 + 80 / 2 = 440 with no
    // second fade.
    model.editState().setMarkToolbar(QRectF(400, 300, 80, 40));
    ModelEnvironment::settle();
    QCOMPARE(opacity(), 1.0);
    QVERIFY(qAbs(QRectF(toolbar->geometry()).center().x() - 440) <= 1);
    model.editState().setSelectedOptions({});
    ModelEnvironment::settle();
    // It has to remain visible to fade out, although no time is selected any more. Clicks
    // therefore pass through it to the grid, or a press would act on an empty selection.
    QVERIFY(toolbar->isVisible());
    QVERIFY(toolbar->testAttribute(Qt::WA_TransparentForMouseEvents));
    FrameClock::shared().advance(CalendarPane::toolbarFade / 2);
    QVERIFY(opacity() > 0 && opacity() < 1);
    FrameClock::shared().advance(CalendarPane::toolbarFade);
    // Hidden only when the fade has ended, and the shadow goes with it, so none is left on the
    // grid without a bar.
    QVERIFY(toolbar->isHidden());
    QVERIFY(pane.toolbarShadow()->isHidden());
    FrameClock::shared().setManual(false);
}

// In the dark the selection toolbar and the action bar lift off the grid on a
// soft shadow below them; in the light they have none. The shadow lies right
// under its bar, reaches beyond it, follows it and takes no clicks.
void PaneViewsTest::barsCastShadowsInTheDark_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}
void PaneViewsTest::barsCastShadowsInTheDark()
{
    QFETCH(bool, dark);
    CalendarModel model;
    model.polls().setPolls({ poll(u"p1"_s, {}) });
    // Both bars are needed at once: the edited poll brings the action bar, the selected time and
    // the anchor below bring the toolbar.
    model.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"p1"_s });
    QWidget window;
    ColorScheme::setDark(&window, dark);
    auto* pane = new CalendarPane(model, &window);
    pane->resize(900, 700);
    window.resize(900, 700);
    window.show();
    model.editState().setSelectedOptions({ u"a"_s });
    model.editState().setMarkToolbar(QRectF(200, 300, 80, 40));
    ModelEnvironment::settle();
    QTRY_VERIFY(pane->actionBar()->isVisible());
    // The frame clock runs by itself in this test, so it waits until the toolbar's fade has
    // carried the shadow to full strength.
    QTRY_COMPARE(pane->toolbarShadow()->strength(), 1.0);
    for (BarShadow* shadow : { pane->toolbarShadow(), pane->actionBarShadow() }) {
        QWidget* bar = shadow == pane->toolbarShadow() ? static_cast<QWidget*>(pane->selectionToolbar())
                                                       : static_cast<QWidget*>(pane->actionBar());
        QVERIFY(shadow->isVisible());
        QVERIFY(shadow->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(shadow->geometry().contains(bar->geometry()));
        QVERIFY(shadow->geometry().bottom() > bar->geometry().bottom());
        // Stacked right under its bar.
        const QObjectList siblings = pane->children();
        // Sibling widgets are painted in the order of the child list, so the shadow has to stand
        // directly before its bar. Further down it could be covered by the canvas; further up it
        // would darken the bar.
        QCOMPARE(siblings.indexOf(shadow) + 1, siblings.indexOf(bar));
        // In the light the shadow widget is still there and keeps its place; it just doesn't draw
        // anything.
        QCOMPARE(shadow->casts(), dark);
        QImage image(shadow->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        shadow->render(&image, {}, {}, QWidget::DrawChildren);
        // Just below the bar's middle.
        const QPoint below = bar->geometry().bottomLeft() - shadow->geometry().topLeft() + QPoint(bar->width() / 2, 3);
        // The image started out transparent, so any alpha at this point, three pixels under the
        // bar, comes from the shadow.
        QCOMPARE(qAlpha(image.pixel(below)) > 0, dark);
        // The shadow has to follow within the move itself: the event loop isn't settled before the
        // check.
        bar->move(bar->pos() + QPoint(10, 0));
        QCOMPARE(shadow->geometry().center(), bar->geometry().center());
    }
    model.editState().assignEdit(std::nullopt);
    ModelEnvironment::settle();
    QVERIFY(pane->actionBar()->isHidden());
    QVERIFY(pane->actionBarShadow()->isHidden());
}

void PaneViewsTest::previewTurnsOffWithTheEditor()
{
    CalendarModel model;
    model.polls().setPolls({ poll(u"p1"_s, {}) });
    model.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"p1"_s });
    CalendarPane pane(model);
    pane.resize(900, 700);
    pane.show();
    ModelEnvironment::settle();
    QVERIFY(pane.actionBar()->isVisible());
    // The preview is switched on, but the poll has no address to show, so no preview view is made
    // and the canvas keeps its place.
    pane.setPreview(true);
    // A poll without a share address keeps the calendar.
    QVERIFY(!pane.previewView());
    QVERIFY(pane.canvas()->isVisible());
    model.editState().assignEdit(EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt });
    ModelEnvironment::settle();
    // Moving to a structure switches the preview off by itself; otherwise it would be on again,
    // unasked, with the next poll.
    QVERIFY(!pane.preview());
    QVERIFY(pane.actionBar()->isHidden());
}

void PaneViewsTest::monthViewHidesTheCanvas()
{
    CalendarModel model;
    model.calendars().setCalendarInfos({ panetest::calendar(u"own"_s, u"owner"_s) });
    // Nine o'clock today by the shared clock, so that the event falls in the days the pane shows.
    const QDateTime nine = Clock::shared().now().toLocalTime().date().startOfDay().addSecs(9 * 3600);
    model.setEvents({ panetest::calendarEvent(u"own"_s, u"e1"_s, u"Review"_s, nine, nine.addSecs(3600)) });
    CalendarPane pane(model);
    pane.resize(900, 700);
    pane.show();
    ModelEnvironment::settle();
    // Every picture the canvas takes is a new copy of the pane's: the list it
    // holds tells whether the pane built one since.
    QVERIFY(!pane.canvas()->snapshot().events.isEmpty());
    // Kept only to compare addresses and never read through. constData doesn't detach a shared
    // list, so asking for the address doesn't itself make a new copy.
    const GridItem* built = pane.canvas()->snapshot().events.constData();
    // The selection and the toolbar's anchor below would normally show the toolbar and refresh the
    // canvas; in the month view neither may happen.
    model.setMonth(true);
    model.editState().setSelectedOptions({ u"a"_s });
    model.editState().setMarkToolbar(QRectF(10, 10, 10, 10));
    ModelEnvironment::settle();
    QVERIFY(pane.canvas()->isHidden());
    QVERIFY(pane.monthGrid()->isVisible());
    QVERIFY(pane.selectionToolbar()->isHidden());
    // The same address means the hidden canvas got no new picture, so the model's changes cost it
    // no work.
    QCOMPARE(pane.canvas()->snapshot().events.constData(), built);
}

TOLVA_TEST_MAIN(PaneViewsTest)
#include "tst_PaneViews.moc"
