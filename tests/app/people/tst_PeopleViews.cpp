#include "ModelTestSupport.h"
#include "PaintedTextSupport.h"
#include "TestMain.h"
#include "model/core/ServerScope.h"
#include "model/people/PeopleSection.h"

#include "app/people/PeopleView.h"
#include "model/people/PeopleStore.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/modal/TolvaModal.h"
#include "ui/settings/SESegmented.h"
#include "ui/style/ColorScheme.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

/// Me, Ana (work), bo (non-work), groups beta and Alpha, tags zeta and Work.
PeopleList viewsList()
{
    QByteArray text = "{'me':{'userId':1,'username':'me'},'people':["
                      "{'userId':2,'username':'ana','name':'Ana','state':'accepted','theyShare':{'work':true}},"
                      "{'userId':3,'username':'bo','state':'accepted','theyShare':{'nonWork':true}}],"
                      "'groups':[{'id':'g2','name':'beta','shares':'work','members':["
                      "{'userId':1,'username':'me'},{'userId':2,'username':'ana','name':'Ana'}]},"
                      "{'id':'g1','name':'Alpha','shares':'both','members':[]}],'tags':['zeta','Work']}";
    text.replace('\'', '"');
    return json::decode<PeopleList>(text);
}

QWidget* findButton(QWidget* root, const QString& objectName, const QString& text)
{
    for (auto* button : root->findChildren<QAbstractButton*>(objectName))
        if (button->text() == text && button->isVisible())
            return button;
    return nullptr;
}

QMenu* openMenuOf(QWidget* widget, QPoint at)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    QMenu* menu = nullptr;
    static_cast<void>(QTest::qWaitFor(
        [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, 3000));
    return menu;
}

/// The people panel over the views' list, shown at its usual size; the
/// connection, when given, is set before the list is.
struct ShownPanel {
    explicit ShownPanel(const std::optional<Connection>& connection = std::nullopt)
    {
        if (connection)
            model.setConnection(*connection);
        model.people().apply(viewsList());
        view = std::make_unique<PeopleView>(model);
        view->resize(250, 420);
        view->show();
    }
    CalendarModel model;
    std::unique_ptr<PeopleView> view;
};

/// Opens the context menu of the group pill named `group` in `view`.
void openGroupMenu(QWidget* view, const QString& group, QMenu*& menu)
{
    QWidget* pill = findButton(view, u"groupPill"_s, group);
    QVERIFY(pill);
    menu = openMenuOf(pill, pill->rect().center());
    QVERIFY(menu);
}

/// Chooses `item` in the menu of the people panel's add button; false when
/// the button, its menu or the item is missing.
bool chooseAddItem(PeopleView& view, const QString& item)
{
    auto* add = view.findChild<QAbstractButton*>(u"peopleAdd"_s);
    if (!add)
        return false;
    QTest::mouseClick(add, Qt::LeftButton);
    QMenu* menu = nullptr;
    if (!QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
        return false;
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == item)
            chosen = action;
    if (chosen)
        chosen->trigger();
    menu->close();
    return chosen != nullptr;
}

/// A card of its own colour under the panel's view, as the floating panel
/// paints one: what the view lays no ground over shows it.
class PillRowCard : public QWidget {
public:
    static QColor colour() { return QColor(0x7a, 0x2b, 0x5c); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour()); }
};

} // namespace

class PeopleViewsTest : public ModelSuite {
    Q_OBJECT

private:
    void setUpTest() override { PeopleModal::shared().hide(); }

private Q_SLOTS:
    // The first place in a 1400 × 900 window is 16 inside its right edge and
    // 60 below its top; a window too small keeps the panel inside it.
    void placement_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("first place") << QSize(1400, 900) << PeopleWindow::firstOffset << QPoint(1134, 60);
        QTest::newRow("moved") << QSize(1400, 900) << QPoint(400, 200) << QPoint(750, 200);
        QTest::newRow("narrow window") << QSize(600, 900) << QPoint(400, 200) << QPoint(0, 200);
        QTest::newRow("short window") << QSize(1400, 500) << QPoint(16, 200) << QPoint(1134, 50);
    }
    void placement()
    {
        QFETCH(QSize, window);
        QFETCH(QPoint, offset);
        QTEST(PeopleWindow::placement(window, offset), "at");
        // A place inside the window is kept through its offset.
        const QSize big(1400, 900);
        QCOMPARE(PeopleWindow::placement(big, PeopleWindow::offsetOf(big, QPoint(750, 200))), QPoint(750, 200));
    }

    // The box always adds or removes (and only for someone who shares the
    // kind); a click on the name picks alone, Ctrl+click adds.
    void rowClicks_data()
    {
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<bool>("onBox");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QList<qint64>>("picked");
        QTest::newRow("name") << qint64(2) << false << false << QList<qint64> { 2 };
        QTest::newRow("name with Ctrl") << qint64(2) << false << true << QList<qint64> { 1, 2 };
        QTest::newRow("box") << qint64(2) << true << false << QList<qint64> { 1, 2 };
        QTest::newRow("box of someone not sharing the kind") << qint64(3) << true << false << QList<qint64> { 1 };
        QTest::newRow("name of someone not sharing the kind") << qint64(3) << false << false << QList<qint64> { 1 };
    }
    void rowClicks()
    {
        QFETCH(qint64, userId);
        QFETCH(bool, onBox);
        QFETCH(bool, ctrl);
        CalendarModel model;
        model.people().apply(viewsList());
        model.people().setPicked({ 1 });
        PeopleListView list(model, 32, 14);
        list.resize(240, 100);
        list.setPeople(model.people().accepted());
        const QRect row = list.rowRect(userId);
        QVERIFY(!row.isEmpty());
        const QPoint at = onBox ? QPoint(10 + 3, row.center().y()) : QPoint(row.center().x() + 30, row.center().y());
        QTest::mouseClick(&list, Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier, at);
        QFETCH(QList<qint64>, picked);
        QCOMPARE(model.people().picked(), QSet<qint64>(picked.cbegin(), picked.cend()));
    }

    // A request's name fades out over the last 14 points of the room the
    // buttons leave it, as every list name does: a name with room to spare is
    // drawn whole, one that reaches into those points fades there even when
    // it fits, and a longer one is cut there, faded, never drawn under the buttons.
    void requestNameFades_data()
    {
        QTest::addColumn<double>("spare"); // room after the name, in points
        QTest::addColumn<bool>("faded");
        QTest::newRow("room to spare") << 30.0 << false;
        QTest::newRow("just fits") << 6.0 << true;
        QTest::newRow("too long") << -30.0 << true;
    }
    void requestNameFades()
    {
        QFETCH(double, spare);
        QFETCH(bool, faded);
        CalendarModel model;
        Person person;
        person.userId = 5;
        person.name = u"Kofi Mensah"_s;
        person.username = u"kofi"_s;
        person.state = Person::State::incoming;
        QWidget panel;
        ColorScheme::setDark(&panel, false);
        auto* row = new RequestRow(model, person, 32, 14, &panel);
        QFont font = QApplication::font();
        font.setPixelSize(14);
        const double name = QFontMetricsF(font).horizontalAdvance(person.displayName());
        int buttons = 0;
        QList<QAbstractButton*> shown = row->findChildren<QAbstractButton*>();
        QCOMPARE(shown.size(), 2);
        for (QAbstractButton* button : shown)
            buttons += button->sizeHint().width() + 6;
        const int width = int(std::ceil(10 + 8 + 6 + buttons + name + spare));
        row->setGeometry(0, 0, width, 32);
        panel.resize(width, 32);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QImage image = row->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int room = width - 10 - 8 - 6 - buttons;
        // The darkest ink of each column of the name's room.
        const auto darkest = [&](int x) {
            int least = 255;
            for (int y = 0; y < image.height(); ++y)
                least = std::min(least, qGray(image.pixel(x, y)));
            return least;
        };
        int lastInk = -1;
        for (int x = 10; x < 10 + room + 6; ++x)
            if (darkest(x) < 200)
                lastInk = x;
        QVERIFY(lastInk > 10);
        QVERIFY2(lastInk < 10 + room, qPrintable(QString::number(lastInk)));
        // The ink at the name's end against its darkest: the same unless faded.
        int strongest = 255;
        for (int x = 10; x < 10 + 14; ++x)
            strongest = std::min(strongest, darkest(x));
        int atEnd = 255;
        for (int x = lastInk - 3; x <= lastInk; ++x)
            atEnd = std::min(atEnd, darkest(x));
        QCOMPARE(atEnd - strongest > 30, faded);
    }

    // The row of pills under the list shows every pill whole at the panel's
    // width: it wraps, never cutting a pill at its right edge; past three
    // lines it scrolls, and a name wider than the row is elided inside its
    // pill. Pills never overlap.
    void pillRowShowsWholePills_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("the views' list") << QStringList { u"zeta"_s, u"Work"_s } << false;
        QTest::newRow("more tags") << QStringList { u"zeta"_s, u"Work"_s, u"Family"_s, u"Neighbours"_s, u"Climbing"_s }
                                   << false;
        QTest::newRow("a tag wider than the row")
            << QStringList { u"Work"_s, u"Everyone from the neighbourhood association's board"_s } << false;
        QStringList many;
        for (int i = 0; i < 24; ++i)
            many.append(u"Tag %1"_s.arg(i + 1));
        QTest::newRow("more than three lines") << many << true;
    }
    void pillRowShowsWholePills()
    {
        QFETCH(QStringList, tags);
        QFETCH(bool, scrolls);
        CalendarModel model;
        PeopleList list = viewsList();
        list.tags = tags;
        model.people().apply(list);
        PillRowCard card;
        ColorScheme::setDark(&card, true);
        card.resize(PeopleWindow::size.width(), 420);
        auto* panel = new PeopleView(model, &card);
        PeopleView& view = *panel;
        view.resize(card.size());
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        auto* row = view.findChild<QScrollArea*>(u"pillRow"_s);
        QVERIFY(row);
        QTRY_VERIFY(row->isVisible());
        QCoreApplication::processEvents();
        const QRect shown = row->viewport()->rect();
        QVERIFY(row->mapTo(&view, QPoint(row->width(), 0)).x() <= view.width());
        QList<QRect> frames;
        for (Pill* pill : row->findChildren<Pill*>()) {
            const QRect frame(pill->mapTo(row->viewport(), QPoint()), pill->size());
            QVERIFY2(frame.left() >= 0 && frame.right() <= shown.right(),
                qPrintable(u"%1 over %2–%3 in a row %4 wide"_s.arg(pill->text())
                               .arg(frame.left())
                               .arg(frame.right())
                               .arg(shown.width())));
            for (const QRect& other : std::as_const(frames))
                QVERIFY2(!other.intersects(frame), qPrintable(pill->text()));
            frames.append(frame);
        }
        QCOMPARE(frames.size(), tags.size() + 2);
        // Between and beside the pills, the panel's own ground: the row lays none of its own.
        const QImage picture = card.grab().toImage();
        const QPoint above = row->mapTo(&view, QPoint(shown.right() - 1, 0)) - QPoint(0, 3);
        std::optional<QPoint> beside;
        for (int y = 0; y < shown.height() && !beside; ++y) {
            const QPoint at(shown.right() - 1, y);
            if (std::none_of(frames.cbegin(), frames.cend(), [&](const QRect& frame) { return frame.contains(at); }))
                beside = row->viewport()->mapTo(&view, at);
        }
        QVERIFY(beside);
        QCOMPARE(picture.pixelColor(above), PillRowCard::colour());
        QCOMPARE(picture.pixelColor(*beside), PillRowCard::colour());
        // Three lines at the most; more scroll.
        QVERIFY(row->height() <= 3 * Pill::fixedHeight + 2 * 5 + 2);
        QCOMPARE(row->verticalScrollBar()->maximum() > 0, scrolls);
        if (!scrolls)
            for (const QRect& frame : std::as_const(frames))
                QVERIFY(shown.contains(frame));
        // A pill is painted with its whole name, and only a name wider than
        // the row is elided inside its pill.
        for (Pill* pill : row->findChildren<Pill*>())
            if (pill->sizeHint().width() <= shown.width()) {
                QCOMPARE(pill->width(), pill->sizeHint().width());
                const QList<paintedtext::Text> painted = paintedtext::of(pill);
                QCOMPARE(painted.size(), 1);
                QCOMPARE(painted[0].text, pill->text());
            } else {
                QCOMPARE(pill->width(), shown.width());
                const QList<paintedtext::Text> painted = paintedtext::of(pill);
                QCOMPARE(painted.size(), 1);
                QVERIFY2(painted[0].text.endsWith(QChar(0x2026)), qPrintable(painted[0].text));
                QVERIFY(painted[0].box.left() >= 0 && painted[0].box.right() <= pill->width());
            }
    }

    // A request's name ends short of its first button wherever the layout
    // puts the buttons: in the panel, in the friends list, at any width.
    void requestNameEndsBeforeItsButtons_data()
    {
        QTest::addColumn<bool>("panel");
        QTest::addColumn<int>("width");
        QTest::newRow("the panel") << true << PeopleWindow::size.width();
        QTest::newRow("the friends list") << false << 420;
        QTest::newRow("a narrow friends list") << false << 220;
    }
    void requestNameEndsBeforeItsButtons()
    {
        QFETCH(bool, panel);
        QFETCH(int, width);
        QByteArray text = "{'me':{'userId':1,'username':'me'},'people':["
                          "{'userId':4,'username':'bart','name':'Bartholomew Featherstonehaugh-Wolfeschlegelstein',"
                          "'state':'incoming'}],'groups':[],'tags':[]}";
        text.replace('\'', '"');
        CalendarModel model;
        model.people().apply(json::decode<PeopleList>(text));
        std::unique_ptr<QWidget> shown;
        if (panel)
            shown = std::make_unique<PeopleView>(model);
        else
            shown = std::make_unique<SharingFriends>(model);
        ColorScheme::setDark(shown.get(), false);
        shown->resize(width, 300);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        QCoreApplication::processEvents();
        auto* row = shown->findChild<RequestRow*>();
        QVERIFY(row);
        QAbstractButton* first = nullptr;
        for (QAbstractButton* button : row->findChildren<QAbstractButton*>())
            if (!first || button->x() < first->x())
                first = button;
        QVERIFY(first);
        QCOMPARE(first->text(), u"Accept"_s);
        // The row's own paint, its buttons left out: the name alone.
        QImage image(row->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        row->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        int lastInk = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 200)
                    lastInk = x;
        QVERIFY(lastInk > 0);
        QVERIFY2(lastInk < first->x() - 4, qPrintable(u"ink at %1, Accept at %2"_s.arg(lastInk).arg(first->x())));
    }

    // Groups first, then tags, each in the locale's order.
    void pillOrder()
    {
        ShownPanel panel;
        CalendarModel& model = panel.model;
        PeopleView& view = *panel.view;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QList<Pill*> pills;
        for (Pill* pill : view.findChildren<Pill*>())
            if (pill->isVisible())
                pills.append(pill);
        // In reading order: the row wraps.
        std::sort(pills.begin(), pills.end(), [&](Pill* a, Pill* b) {
            const QPoint at = a->mapTo(&view, QPoint());
            const QPoint bt = b->mapTo(&view, QPoint());
            return std::pair(at.y(), at.x()) < std::pair(bt.y(), bt.x());
        });
        QStringList texts;
        for (Pill* pill : pills)
            texts.append(pill->text());
        QCOMPARE(texts, (QStringList { u"Alpha"_s, u"beta"_s, u"Work"_s, u"zeta"_s }));
        // A tag pill turns its filter on and off.
        QTest::mouseClick(pills[2], Qt::LeftButton);
        QCOMPARE(model.people().pills(), QSet<QString> { u"t:Work"_s });
        QTRY_VERIFY(pills[2]->isOn());
        QTest::mouseClick(pills[2], Qt::LeftButton);
        QVERIFY(model.people().pills().isEmpty());
    }

    // "Add" is enabled on the same trimming its action uses: a text of line
    // breaks and blanks alone never offers a button that does nothing.
    void addEnablesOnTheActionsTrimming_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing") << QString() << false;
        QTest::newRow("spaces and tabs") << u" \t "_s << false;
        QTest::newRow("line breaks") << u"\u2028\n\u2029"_s << false;
        QTest::newRow("a name with blanks around it") << u"  ana "_s << true;
    }
    void addEnablesOnTheActionsTrimming()
    {
        QFETCH(QString, typed);
        ShownPanel panel;
        PeopleView& view = *panel.view;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(chooseAddItem(view, u"Add Person…"_s));
        QLineEdit* field = nullptr;
        QTRY_VERIFY([&] {
            for (QWidget* widget : QApplication::allWidgets())
                if (widget->objectName() == u"peopleFormField"_s && widget->isVisible())
                    field = qobject_cast<QLineEdit*>(widget);
            return field != nullptr;
        }());
        field->setText(typed);
        QWidget* form = field->parentWidget();
        while (form && !form->findChild<TolvaButton*>())
            form = form->parentWidget();
        QVERIFY(form);
        TolvaButton* button = form->findChild<TolvaButton*>();
        QCOMPARE(button->text(), u"Add"_s);
        QTEST(button->isEnabled(), "enabled");
    }

    // The new-group form's segments show the pick it holds: a click on
    // another segment moves the selection there, and back again.
    void newGroupShowsItsPick_data()
    {
        QTest::addColumn<int>("segment");
        QTest::addColumn<QString>("label");
        QTest::newRow("non-work") << 1 << u"Non-work"_s;
        QTest::newRow("both") << 2 << u"Both"_s;
    }
    void newGroupShowsItsPick()
    {
        QFETCH(int, segment);
        QFETCH(QString, label);
        ShownPanel panel;
        PeopleView& view = *panel.view;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(chooseAddItem(view, u"New Group…"_s));
        SESegmented* shares = nullptr;
        QTRY_VERIFY([&] {
            for (QWidget* widget : QApplication::allWidgets())
                if (auto* found = qobject_cast<SESegmented*>(widget); found && found->isVisible())
                    shares = found;
            return shares != nullptr;
        }());
        QCOMPARE(shares->selectedIndex(), std::optional<int>(0));
        QCOMPARE(shares->options().value(segment).label, label);
        QTest::mouseClick(shares, Qt::LeftButton, {}, shares->segmentRect(segment).center().toPoint());
        QCOMPARE(shares->selectedIndex(), std::optional<int>(segment));
        QCOMPARE(shares->selection(), QVariant(segment));
        QTest::mouseClick(shares, Qt::LeftButton, {}, shares->segmentRect(0).center().toPoint());
        QCOMPARE(shares->selectedIndex(), std::optional<int>(0));
    }

    // Removing someone else from a group is asked in the panel first.
    void removingAMemberAsks()
    {
        ShownPanel panel;
        PeopleView& view = *panel.view;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QMenu* menu = nullptr;
        openGroupMenu(&view, u"beta"_s, menu);
        if (QTest::currentTestFailed())
            return;
        QMenu* remove = nullptr;
        for (QAction* action : menu->actions())
            if (action->menu() && action->text() == u"Remove"_s)
                remove = action->menu();
        QVERIFY(remove);
        // The user's own membership is left by "Leave…", never listed here.
        QCOMPARE(remove->actions().size(), 1);
        remove->actions().first()->trigger();
        menu->close();
        auto* question = qobject_cast<TolvaModal*>(PeopleModal::shared().content());
        QVERIFY(question);
        QCOMPARE(question->titleLabel()->text(), u"Remove Ana from “beta”?"_s);
    }

    // A question of the panel belongs to the scope it was asked on: another
    // account of the same server, or another server, takes it down, so its
    // action is never pressed for the next account.
    void questionEndsWithItsScope_data()
    {
        QTest::addColumn<bool>("sameServer");
        QTest::newRow("other server") << false;
        QTest::newRow("same server, other account") << true;
    }
    void questionEndsWithItsScope()
    {
        QFETCH(bool, sameServer);
        const QUrl origin(u"http://127.0.0.1:9"_s);
        ShownPanel panel(Connection { origin, u"k1"_s });
        CalendarModel& model = panel.model;
        QVERIFY(QTest::qWaitForWindowExposed(panel.view.get()));
        QMenu* menu = nullptr;
        openGroupMenu(panel.view.get(), u"beta"_s, menu);
        if (QTest::currentTestFailed())
            return;
        QAction* leave = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == u"Leave…"_s)
                leave = action;
        QVERIFY(leave);
        leave->trigger();
        menu->close();
        const QPointer<QWidget> question = PeopleModal::shared().content();
        QVERIFY(question);

        model.setConnection(
            sameServer ? Connection { origin, u"k2"_s } : Connection { QUrl(u"http://127.0.0.1:10"_s), u"k1"_s });
        QVERIFY(!PeopleModal::shared().content());
        QTRY_VERIFY(!question);
    }

    // A modal shown on a scope goes when the scope ends; one for an ended
    // scope is never shown.
    void panelModalGoesWithItsScope()
    {
        CalendarModel model;
        const ServerScope scope = ServerScope::open(&model, Connection { QUrl(u"http://127.0.0.1:9"_s), u"k1"_s });
        QPointer<QWidget> shown = new QWidget;
        QVERIFY(PeopleModal::shared().show(scope, shown));
        QCOMPARE(PeopleModal::shared().content(), shown.data());
        scope.end();
        QVERIFY(!PeopleModal::shared().content());
        QTRY_VERIFY(!shown);
        QPointer<QWidget> late = new QWidget;
        QVERIFY(!PeopleModal::shared().show(scope, late));
        QVERIFY(!late);
        QVERIFY(!PeopleModal::shared().content());
    }

    // One modal at a time; hiding with none up leaves none.
    void panelModal()
    {
        CalendarModel model;
        const ServerScope scope = ServerScope::open(&model, Connection { QUrl(u"http://127.0.0.1:9"_s), u"k1"_s });
        auto* first = new QWidget;
        auto* second = new QWidget;
        QPointer<QWidget> gone = first;
        PeopleModal::shared().show(scope, first);
        PeopleModal::shared().show(scope, second);
        QCOMPARE(PeopleModal::shared().content(), second);
        QTRY_VERIFY(!gone);
        PeopleModal::shared().hide();
        QVERIFY(!PeopleModal::shared().content());
        PeopleModal::shared().hide();
        QVERIFY(!PeopleModal::shared().content());
    }

    // Turning the switch on overlays non-work time (both with Alt); off, work time.
    void kindSwitch()
    {
        ShownPanel panel;
        CalendarModel& model = panel.model;
        PeopleView& view = *panel.view;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* toggle = view.findChild<QWidget*>(u"peopleKindSwitch"_s);
        QVERIFY(toggle);
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
        QCOMPARE(model.people().kind(), PeopleKind::nonWork);
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
        QCOMPARE(model.people().kind(), PeopleKind::work);
    }
};

TOLVA_TEST_MAIN(PeopleViewsTest)
#include "tst_PeopleViews.moc"
