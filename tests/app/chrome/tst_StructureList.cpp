// The top bar's structure list: the drag arithmetic, renaming, the fills of
// a row, and the list over a model (order sent on a drop, names saved).

#include "ModelServerSupport.h"
#include "TestArtefacts.h"
#include "TestMain.h"
#include "model/EditStateSection.h"

#include "app/chrome/StructureList.h"
#include "app/chrome/StructureListRow.h"
#include "model/StructuresSection.h"
#include "model/UndoSection.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/style/Animator.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Theme.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using Field = CalendarModel::Field;

namespace {

// Builds a structure in the JSON form from which both the overview and the raw structures are
// filled. The one name serves as `name` and `eventName`. The settings are three adjacent literals
// that the compiler joins before parsing, so they must stay valid JSON as a whole: a parse error
// would quietly give an empty settings object.
QJsonObject rawStructure(const QString& id, const QString& name, const QString& color)
{
    return { { u"id"_s, id }, { u"status"_s, u"live"_s }, { u"name"_s, name }, { u"eventName"_s, name },
        { u"color"_s, color }, { u"mode"_s, u"auto"_s }, { u"pages"_s, QJsonArray() },
        { u"settings"_s,
            QJsonDocument::fromJson(
                R"({"calendar":{"avoid":false,"calendarIds":"all","minutesBefore":0,"minutesAfter":0},)"
                R"("pacing":{"gapMinutes":0,"minNoticeHours":0},)"
                R"("limits":{"maxAdvanceDays":60,"requiresConfirmation":false}})")
                .object() } };
}

/// A model holding four structures in the order a, b, c, d.
void fill(CalendarModel& model, const QString& secondName = u"Consultations"_s)
{
    // The last structure has a name wider than the row and a colour that cannot be parsed, so
    // every list built here also has to cope with both. Only the name of b can vary, which the
    // rename tests use.
    const QList<QJsonObject> raws { rawStructure(u"a"_s, u"Intro calls"_s, u"#8b5cf6"_s),
        rawStructure(u"b"_s, secondName, u"#0ea5e9"_s), rawStructure(u"c"_s, u"Workshops"_s, u"#f97316"_s),
        rawStructure(u"d"_s, u"Office hours with a name too long for the row"_s, u"not a colour"_s) };
    QJsonArray sites;
    QHash<QString, QJsonObject> byId;
    for (const QJsonObject& raw : raws) {
        sites.append(raw);
        byId.insert(raw.value(u"id"_s).toString(), raw);
    }
    // The same objects enter the model twice, decoded as the overview's sites and raw under their
    // ids, so the two agree. The order is set last and explicitly; calling fill() again therefore
    // puts back a, b, c, d.
    model.setOverview(
        json::decodeValue<Overview>(QJsonObject { { u"timezone"_s, u"Europe/Berlin"_s }, { u"sites"_s, sites } }));
    model.structures().setRawStructures(byId);
    model.structures().setOrder({ u"a"_s, u"b"_s, u"c"_s, u"d"_s });
}

QStringList idsOf(const QList<Structure>& list)
{
    QStringList ids;
    for (const Structure& structure : list)
        ids.append(structure.id);
    return ids;
}

/// Drags the row's grip `dy` points down (negative: up) and lets go. The
/// pointer's screen positions are fixed at the press: the row moves under it.
void dragGrip(StructureListRow* row, double dy)
{
    QWidget* grip = row->grip();
    const QPointF start = QRectF(grip->rect()).center();
    // Taken once, before the press. Later local positions are worked out from it afresh, because
    // the grip moves with its row; adding `dy` to a local position would count that movement
    // twice.
    const QPointF global = grip->mapToGlobal(start);
    const auto send = [&](QEvent::Type type, double by, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(
            type, grip->mapFromGlobal(global + QPointF(0, by)), global + QPointF(0, by), button, buttons, {});
        QCoreApplication::sendEvent(grip, &event);
    };
    send(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);
    const int steps = 6;
    // Moves in six equal steps, so a `dy` of 60 goes 10, 20 and so on up to 60. As Qt does for
    // real moves, the event names no button of its own and lists the left one as held.
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, dy * i / steps, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, dy, Qt::LeftButton, Qt::NoButton);
}

} // namespace

// The tables for drag targets and fills call static functions without a window. The other tests
// put a StructureList or a single row into a window, drive it with mouse, key and focus events and
// check what follows. Where a connection to the fake server is set, they check three places: the
// list, the model with its undo stack, and the requests the server received. The list is updated
// at once while requests arrive later, so requests are waited for.
class TestStructureList : public ServerModelSuite {
    Q_OBJECT

protected:
    // Animations and the frame clock are shared by the whole process. They are stopped here so
    // that rows do not glide during a check, and cleanup() has to hand them back.
    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        Animator::setAnimationsEnabled(false);
        FrameClock::shared().reset();
        FrameClock::shared().setManual(true);
    }

    /// The bodies of the requests `method` `path` that the server received.
    QList<QJsonObject> sent(const QString& method, const QString& path) const
    {
        QList<QJsonObject> bodies;
        // Matches the method and the full path exactly. A body that is not a JSON object is still
        // added, as an empty object, so the size of the result counts requests even then.
        for (const FakeServer::Request& request : m_server.requests())
            if (request.method == method && request.path == u"/api/v1/admin/"_s + path)
                bodies.append(QJsonDocument::fromJson(request.body).object());
        return bodies;
    }

private Q_SLOTS:
    // Qt Test runs this after each data row, also after a failed one, so a test that returns early
    // still leaves the shared clock and animations as they were.
    void cleanup()
    {
        FrameClock::shared().setManual(false);
        Animator::setAnimationsEnabled(true);
    }

    // Where a dragged row lands: its offset in pitches of 36 points, rounded
    // halves away from zero, clamped to the list; the rows it passes make room.
    void dragTarget_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<double>("dragOffset");
        QTest::addColumn<int>("target");
        // The expected shift of each of the four rows: the dragged one keeps the raw drag offset,
        // and the ones it passes move one pitch the other way.
        QTest::addColumn<QList<double>>("offsets");
        // 17.9 / 36 is just under a half and rounds to 0, so the row stays at 1; with 18 the
        // quotient is exactly 0.5 and rounds to 1, which gives place 2.
        QTest::newRow("17.9 down stays") << 1 << 17.9 << 1 << QList<double> { 0, 17.9, 0, 0 };
        QTest::newRow("18 down, one place") << 1 << 18.0 << 2 << QList<double> { 0, 18, -36, 0 };
        QTest::newRow("18 up, one place") << 1 << -18.0 << 0 << QList<double> { 36, -18, 0, 0 };
        QTest::newRow("54 down, two places") << 0 << 54.0 << 2 << QList<double> { 54, -36, -36, 0 };
        // 500 / 36 rounds to 14, and 2 + 14 is clamped to the last index, 3. Only the target is
        // clamped: the dragged row itself still follows the pointer by the full 500.
        QTest::newRow("past the end") << 2 << 500.0 << 3 << QList<double> { 0, 0, 500, -36 };
        QTest::newRow("past the start") << 2 << -500.0 << 0 << QList<double> { 36, 36, -500, 0 };
        QTest::newRow("own place") << 3 << 0.0 << 3 << QList<double> { 0, 0, 0, 0 };
    }
    void dragTarget()
    {
        QFETCH(int, from);
        QFETCH(double, dragOffset);
        QFETCH(int, target);
        QFETCH(QList<double>, offsets);
        const std::optional<int> landed = StructureList::dragTarget(from, 4, dragOffset, StructureList::pitch);
        QCOMPARE(landed, std::optional(target));
        for (int index = 0; index < 4; ++index)
            QCOMPARE(StructureList::offset(index, from, landed, dragOffset, StructureList::pitch), offsets[index]);
        // Without a dragged row there is no target, whatever the offset.
        QCOMPARE(StructureList::dragTarget(std::nullopt, 4, dragOffset, StructureList::pitch), std::nullopt);
    }

    // How a finished rename ends: what is saved, if anything.
    void renaming_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ending");
        // An empty `saved` means that no request may be sent. The ending is read by its first and
        // last word, so "return+focus" does both, one after the other.
        QTest::addColumn<QString>("saved");
        QTest::newRow("blank") << u"Consultations"_s << u" \t "_s << u"return"_s << u""_s;
        QTest::newRow("unchanged") << u"Consultations"_s << u"Consultations"_s << u"return"_s << u""_s;
        // The typed text is compared after trimming, so added blanks alone are no change.
        QTest::newRow("unchanged with blanks") << u"Consultations"_s << u"  Consultations\t"_s << u"return"_s << u""_s;
        QTest::newRow("trimmed") << u"Consultations"_s << u"  Advice\t"_s << u"return"_s << u"Advice"_s;
        // Trimming touches the ends only; a line break inside the name is kept.
        QTest::newRow("line breaks stay") << u"Consultations"_s << u" A\nB "_s << u"focus"_s << u"A\nB"_s;
        QTest::newRow("focus lost") << u"Consultations"_s << u"Advice"_s << u"focus"_s << u"Advice"_s;
        QTest::newRow("escape") << u"Consultations"_s << u"Advice"_s << u"escape"_s << u""_s;
        // Trimmed, this stored name differs from what is stored, so a finish that trims and
        // compares would see a change. Escape must send nothing even then.
        QTest::newRow("escape, stored with blanks") << u" Consultations "_s << u"Advice"_s << u"escape"_s << u""_s;
        QTest::newRow("return then focus lost")
            << u"Consultations"_s << u"Advice"_s << u"return+focus"_s << u"Advice"_s;
    }
    void renaming()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, ending);
        QFETCH(QString, saved);
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        fill(model, stored);
        QWidget window;
        window.resize(320, 260);
        auto* list = new StructureList(model, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        StructureListRow* row = list->row(u"b"_s);
        QVERIFY(row);
        QTest::mouseClick(row->pencil(), Qt::LeftButton);
        QCOMPARE(list->renaming(), std::optional(u"b"_s));
        QVERIFY(row->renaming());
        TolvaLineEdit* edit = row->renameEdit();
        QCOMPARE(edit->text(), stored);
        // The field takes the focus on the next turn, without a click.
        QTRY_VERIFY(edit->hasFocus());
        // Counted before the edit, so that the check below sees just the step added by the rename.
        const int steps = model.undoHistory().undoStack().size();

        edit->setText(typed);
        if (ending.startsWith(u"return"_s))
            QTest::keyClick(edit, Qt::Key_Return);
        else if (ending == u"escape"_s)
            QTest::keyClick(edit, Qt::Key_Escape);
        if (ending.endsWith(u"focus"_s)) {
            // The text is changed between Return and the loss of focus, so a second save would
            // carry a different name and a second request would be noticed.
            if (ending.startsWith(u"return"_s))
                edit->setText(typed + u" more"_s);
            edit->clearFocus();
            QTest::qWait(0);
        }
        QVERIFY(!list->renaming());
        QVERIFY(!row->renaming());
        if (saved.isEmpty()) {
            // A request that must not come cannot be waited for, so it is given 150 ms to appear
            // before the log is checked.
            QTest::qWait(150);
            QVERIFY(sent(u"PATCH"_s, u"structures/b"_s).isEmpty());
            return;
        }
        QTRY_COMPARE(sent(u"PATCH"_s, u"structures/b"_s).size(), 1);
        QCOMPARE(sent(u"PATCH"_s, u"structures/b"_s).first().value(u"name"_s).toString(), saved);
        QTRY_COMPARE(model.undoHistory().undoStack().size(), steps + 1);
        // The first request has arrived; the extra wait catches a second one that comes late, such
        // as one from the loss of focus after Return.
        QTest::qWait(100);
        QCOMPARE(sent(u"PATCH"_s, u"structures/b"_s).size(), 1);
    }

    // A row reports the end of a rename once, whatever follows it.
    void reportsOnce()
    {
        Structure structure;
        structure.id = u"s"_s;
        structure.name = u"Intro"_s;
        QWidget window;
        // The row stands alone, without a list that would close the field after the first report.
        // Return and the loss of focus thus reach a field that is still open, and the row itself
        // must keep silent.
        auto* row = new StructureListRow(structure, &window);
        row->resize(268, 34);
        QList<std::optional<QString>> reports;
        row->onRenamed = [&](const std::optional<QString>& text) { reports.append(text); };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        row->setRenaming(true);
        QTRY_VERIFY(row->renameEdit()->hasFocus());
        row->renameEdit()->setText(u"Typed"_s);
        QTest::keyClick(row->renameEdit(), Qt::Key_Escape);
        // Escape shows the stored name again until the list closes the field.
        QCOMPARE(row->renameEdit()->text(), u"Intro"_s);
        QTest::keyClick(row->renameEdit(), Qt::Key_Return);
        row->renameEdit()->clearFocus();
        // Exactly one entry, and it is empty: an escaped rename is reported as "no name", not as
        // the old name.
        QCOMPARE(reports, (QList<std::optional<QString>> { std::nullopt }));
    }

    // The fill of a row: current first, then hover (not while dragged), then the surface.
    void fills_data()
    {
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<double>("weight");
        QTest::newRow("plain") << false << false << false << 0.0;
        QTest::newRow("hovered") << false << true << false << 0.08;
        QTest::newRow("hovered while dragged") << false << true << true << 0.0;
        QTest::newRow("current") << true << false << false << 0.12;
        // The weights do not add up: a current row stays at 0.12 when hovered, not 0.20. Weight is
        // the tint's share over the surface, so 0 gives the plain surface.
        QTest::newRow("current, hovered") << true << true << false << 0.12;
        QTest::newRow("current, dragged") << true << true << true << 0.12;
    }
    void fills()
    {
        QFETCH(bool, current);
        QFETCH(bool, hover);
        QFETCH(bool, dragging);
        QFETCH(double, weight);
        for (const bool dark : { false, true }) {
            Structure grey;
            // Five digits are not a valid colour, so the tint falls back to a grey, which differs
            // between light and dark.
            grey.color = u"#12345"_s;
            const RGB tint = StructureListRow::tint(grey, dark);
            QCOMPARE(tint.hex(), dark ? u"#828282"_s : u"#adb5bd"_s);
            const RGB surface = Theme::surface(dark);
            const RGB drawn = StructureListRow::fill(current, hover, dragging, tint, surface);
            QCOMPARE(drawn.hex(), tint.mixed(weight, surface).hex());
        }
    }

    // Dragging a row by its grip reorders the list and sends the whole order
    // once; a drop on its own place sends nothing. Pictures of the list are kept.
    void dragAndDrop_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<double>("dy");
        QTest::addColumn<QStringList>("order");
        // 40 / 36 rounds to one place, so a goes from 0 to 1. In the next row -70 / 36 rounds to
        // -2 and takes d from 3 to 1, while the 12 points of the last row round to 0.
        QTest::newRow("down one") << u"a"_s << 40.0 << QStringList { u"b"_s, u"a"_s, u"c"_s, u"d"_s };
        QTest::newRow("up two") << u"d"_s << -70.0 << QStringList { u"a"_s, u"d"_s, u"b"_s, u"c"_s };
        QTest::newRow("past the end") << u"b"_s << 400.0 << QStringList { u"a"_s, u"c"_s, u"d"_s, u"b"_s };
        QTest::newRow("own place") << u"c"_s << 12.0 << QStringList();
    }
    void dragAndDrop()
    {
        QFETCH(QString, id);
        QFETCH(double, dy);
        QFETCH(QStringList, order);
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        fill(model);
        // Editing c is what makes its row the current one, as checked below.
        model.editState().assignEdit(EditState { u"c"_s, EditView::Structure, std::nullopt, std::nullopt });
        QWidget window;
        window.resize(300, 240);
        auto* list = new StructureList(model, &window);
        list->move(10, 10);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(idsOf(list->list()), (QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s }));
        QVERIFY(list->row(u"c"_s)->current());
        QVERIFY(!list->row(u"a"_s)->current());
        const int steps = model.undoHistory().undoStack().size();
        dragGrip(list->row(id), dy);
        QVERIFY(!list->dragging());
        if (order.isEmpty()) {
            QTest::qWait(150);
            QCOMPARE(model.structures().order(), (QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s }));
            QCOMPARE(model.undoHistory().undoStack().size(), steps);
            QVERIFY(sent(u"PUT"_s, u"structures-order"_s).isEmpty());
            return;
        }
        // Checked without waiting: the list and the model take the new order on release, before
        // the request is known to have reached the server.
        QCOMPARE(idsOf(list->list()), order);
        QCOMPARE(model.structures().order(), order);
        // One data row is enough for the pictures; the others would write the same file names
        // again.
        if (QByteArray(QTest::currentDataTag()) == "down one") {
            for (const bool dark : { false, true }) {
                ColorScheme::setDark(&window, dark);
                // Row b is marked as dragged in the dark picture only, so the pair shows a resting
                // and a dragged row.
                list->row(u"b"_s)->setDragging(dark);
                QCoreApplication::processEvents();
                // Twice the pixels with a device pixel ratio of 2, so the list is drawn at its
                // normal size but in finer detail.
                QImage picture(list->size() * 2, QImage::Format_ARGB32_Premultiplied);
                picture.setDevicePixelRatio(2);
                // The list is rendered with its children only and without a window background, so
                // the ground has to be painted first.
                picture.fill(toColor(Theme::surface(dark)));
                list->render(&picture, {}, {}, QWidget::DrawChildren);
                QVERIFY(Artefacts::keep(
                    picture, dark ? u"chrome-structure-list-dark.png"_s : u"chrome-structure-list-light.png"_s));
            }
            list->row(u"b"_s)->setDragging(false);
        }
        QTRY_COMPARE(sent(u"PUT"_s, u"structures-order"_s).size(), 1);
        // The body carries the complete order, not just the row that moved.
        QCOMPARE(sent(u"PUT"_s, u"structures-order"_s).first().value(u"order"_s).toVariant().toStringList(), order);
        QTRY_COMPARE(model.undoHistory().undoStack().size(), steps + 1);
    }

    // The rows follow the model's ids and names, but not during a drag.
    void copyFollows()
    {
        CalendarModel model;
        fill(model);
        QWidget window;
        auto* list = new StructureList(model, &window);
        model.structures().setOrder({ u"d"_s, u"c"_s, u"b"_s, u"a"_s });
        ModelEnvironment::settle();
        QCOMPARE(idsOf(list->list()), (QStringList { u"d"_s, u"c"_s, u"b"_s, u"a"_s }));
        fill(model, u"Advice"_s);
        // The second fill() has reset the order to a, b, c, d, so it is reversed again; what
        // remains different is the name of b.
        model.structures().setOrder({ u"d"_s, u"c"_s, u"b"_s, u"a"_s });
        ModelEnvironment::settle();
        QCOMPARE(list->row(u"b"_s)->structure().name, u"Advice"_s);
        QCOMPARE(list->row(u"b"_s)->nameButton()->toolTip(), u"Advice"_s);
        // While a row is dragged, a change of the model's order is dropped.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(list->row(u"d"_s)->grip(), &press);
        // Ten points are enough to start a drag, though too few to change the place (10 / 36
        // rounds to 0). No release follows, so the drag is still open when the model's order
        // changes.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 15), QPointF(5, 15), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(list->row(u"d"_s)->grip(), &move);
        QCOMPARE(list->dragging(), std::optional(u"d"_s));
        model.structures().setOrder({ u"a"_s, u"b"_s, u"c"_s, u"d"_s });
        ModelEnvironment::settle();
        QCOMPARE(idsOf(list->list()), (QStringList { u"d"_s, u"c"_s, u"b"_s, u"a"_s }));
    }
};

TOLVA_TEST_MAIN(TestStructureList)
#include "tst_StructureList.moc"
