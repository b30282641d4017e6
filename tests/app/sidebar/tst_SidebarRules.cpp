// The sidebar list's decisions: grouping, merged orders, mode drops and the availability click.
#include "TestMain.h"
#include "app/sidebar/SidebarRules.h"
#include "app/sidebar/StructureRow.h"
#include "ui/style/RGBColor.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Kind = SidebarRules::Call::Kind;
using Call = SidebarRules::Call;

// Checks the sidebar's decision functions on plain values, with no model or widget built: each
// test fills an input, calls a static function and compares the returned groups, order, offset,
// move or list of calls. A slot ending in _data declares the columns and rows, and Qt Test then
// runs the slot of the same name once per row, where QFETCH must repeat each column's name and
// type exactly. The helpers in the unnamed namespace keep those inputs and expected results short.
// This declaration lets a whole StructureClick travel through such a column.
Q_DECLARE_METATYPE(SidebarRules::StructureClick)

namespace {

// Entries differ only by id and by the availability flag; the colour is the same throughout, since
// the tests using them compare ids alone.
CalendarEntry entry(const QString& id, bool availability = false)
{
    return CalendarEntry { id, id.toUpper(), RGB(0.1, 0.2, 0.3), availability };
}

// Flattens a group to its ids in order, so one QCOMPARE checks membership and sequence together.
QStringList ids(const QList<CalendarEntry>& entries)
{
    QStringList result;
    for (const CalendarEntry& e : entries)
        result.append(e.id);
    return result;
}

// An absent id is a value of its own here: setActiveStructure with std::nullopt is the call that
// leaves no structure current. The list and the adding flag matter to showStructures and keep
// their defaults for the other kinds.
Call call(Kind kind, std::optional<QString> id = std::nullopt, QStringList list = {}, bool adding = false)
{
    return Call { kind, std::move(id), std::move(list), adding };
}

// The base state of a click on the given structure, with s1, s2 and s3 known in that order. The
// other fields keep StructureClick's own defaults, so each row sets only what sets its case apart.
SidebarRules::StructureClick sidebarRulesClick(const QString& id)
{
    SidebarRules::StructureClick c;
    c.id = id;
    c.structures = { u"s1"_s, u"s2"_s, u"s3"_s };
    return c;
}

} // namespace

class SidebarRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The current structure's row: its name on the row's colour at 0.65 over
    // the sidebar keeps the label's ink wherever it reads (3:1; 2:1 faded on
    // purpose); below, the nearest shade of it that does, a hundredth less
    // not reading.
    void currentNameInk_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("nameOpacity");
        QTest::addColumn<double>("rowOpacity");
        // True where the label's own ink falls short of the needed ratio on this ground, so
        // another shade has to come back.
        QTest::addColumn<bool>("changed");
        QTest::newRow("light, default blue (2.8:1)") << u"#238be6"_s << false << 1.0 << 1.0 << true;
        QTest::newRow("light, red (2.2:1)") << u"#b84948"_s << false << 1.0 << 1.0 << true;
        QTest::newRow("light, pale yellow") << u"#fff4a9"_s << false << 1.0 << 1.0 << false;
        QTest::newRow("dark, yellow (1.9:1)") << u"#eab308"_s << true << 1.0 << 1.0 << true;
        QTest::newRow("dark, pale yellow (1.2:1)") << u"#fff4a9"_s << true << 1.0 << 1.0 << true;
        QTest::newRow("dark, violet") << u"#6b50f2"_s << true << 1.0 << 1.0 << false;
        QTest::newRow("dark, paused, violet") << u"#6b50f2"_s << true << 1.0 << 0.5 << false;
        QTest::newRow("light, hidden, red") << u"#b84948"_s << false << 0.5 << 1.0 << true;
    }
    void currentNameInk()
    {
        QFETCH(QString, colour);
        QFETCH(bool, dark);
        QFETCH(double, nameOpacity);
        QFETCH(double, rowOpacity);
        QFETCH(bool, changed);
        // The dereference relies on each row giving a valid hex colour.
        const RGB rgb = *RGB::fromHex(QStringView(colour));
        QColor label = TolvaPalette(dark).label();
        label.setAlphaF(float(nameOpacity));
        const QColor ink = StructureRow::currentNameInk(label, rgb, dark, rowOpacity);
        // As drawn: whole 8-bit channels.
        const QColor under(toColor(rgb.mixed(0.65, Theme::window(dark))).rgb());
        // Any fading, of the name or of the row, lowers the bar: opacities 1.0 and 0.5 multiply to
        // 0.5, which selects the dimmed ratio, while 1.0 and 1.0 select the readable one.
        const double needed = nameOpacity * rowOpacity < 1 ? RGB::dimmedRatio : RGB::readableRatio;
        // Measures the contrast as seen. The argument's own alpha is dropped first and the
        // combined opacity applied in its place, so the label, which already carries nameOpacity,
        // is not faded twice. The blend is then cut to 8-bit channels like the ground.
        const auto ratio = [&](const QColor& opaque) {
            QColor faded(opaque.rgb());
            faded.setAlphaF(float(nameOpacity * rowOpacity));
            return TextInk::contrast(QColor(TextInk::over(under, faded).rgb()), under);
        };
        // Only the shade may change; the fade belongs to the caller and must come back as it was
        // given.
        QCOMPARE(ink.alphaF(), label.alphaF());
        QVERIFY2(ratio(ink) >= needed, qPrintable(ink.name()));
        // Guards the table itself: if a palette change made a "changed" label readable, the row
        // would fail here instead of quietly testing the wrong branch.
        QCOMPARE(ratio(label) < needed, changed);
        if (!changed) {
            QCOMPARE(ink.rgb(), label.rgb());
            return;
        }
        // The replacement moves away from the ground: towards black on a ground with luminance
        // above 0.18, towards white otherwise.
        const QColor toward = TextInk::luminance(under) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
        const RGB from { label.redF(), label.greenF(), label.blueF() };
        const RGB to = toward == QColor(Qt::black) ? RGB::black() : RGB::white();
        // Looks for the first whole-percent mix that gives the returned ink. Step 30 keeps 0.70 of
        // the label and step 100 is pure black or white. Step 0 is the label itself, already known
        // to fall short. With no match the loop stops at 101, and the check below fails.
        int step = 1;
        while (step <= 100 && toColor(from.mixed(1 - step / 100.0, to)).rgb() != ink.rgb())
            ++step;
        QVERIFY(step <= 100);
        // One step nearer the label must not read, which proves the change is the smallest one.
        // For an ink found at step 30 this tests the mix at 0.71, allowing 0.005 over the needed
        // ratio.
        QVERIFY(ratio(toColor(from.mixed(1 - (step - 1) / 100.0, to))) < needed + 0.005);
    }

    // Workspace and "hold:" calendars never show; hidden ones go to the fold; the model's order stays.
    void grouping()
    {
        const QList<CalendarEntry> entries { entry(u"a"_s), entry(u"hold:x"_s), entry(u"avail"_s, true), entry(u"ws"_s),
            entry(u"b"_s), entry(u"gone"_s), entry(u"manual"_s, true) };
        // Two ids meet more than one rule. "ws" is both a workspace calendar and hidden, and
        // appears nowhere; "manual" is both an availability calendar and hidden, and goes to the
        // fold rather than to the availability group.
        const SidebarRules::Groups groups
            = SidebarRules::group(entries, { u"ws"_s }, { u"gone"_s, u"manual"_s, u"ws"_s });
        QCOMPARE(ids(groups.ordinary), (QStringList { u"a"_s, u"b"_s }));
        QCOMPARE(ids(groups.availability), (QStringList { u"avail"_s }));
        QCOMPARE(ids(groups.hidden), (QStringList { u"gone"_s, u"manual"_s }));
        const SidebarRules::Groups none = SidebarRules::group({}, {}, {});
        QVERIFY(none.ordinary.isEmpty() && none.availability.isEmpty() && none.hidden.isEmpty());
    }

    // A group's new order takes its members' places; every other id keeps its own.
    void merged()
    {
        // "a" and "c" hold places 0 and 2 of the full order, so the new sequence c, a fills
        // exactly those, while "x" and "y" stay at 1 and 3.
        QCOMPARE(SidebarRules::merged({ u"c"_s, u"a"_s }, { u"a"_s, u"x"_s, u"c"_s, u"y"_s }),
            (QStringList { u"c"_s, u"x"_s, u"a"_s, u"y"_s }));
        // A shorter group leaves the remaining members as they were.
        QCOMPARE(
            SidebarRules::merged({ u"b"_s }, { u"a"_s, u"b"_s, u"c"_s }), (QStringList { u"a"_s, u"b"_s, u"c"_s }));
        QCOMPARE(SidebarRules::merged({}, { u"a"_s }), QStringList { u"a"_s });
    }

    // Reordering the shown calendars keeps hidden, workspace and held calendars in the order.
    void calendarOrderKeepsUnlisted()
    {
        const QList<CalendarEntry> entries { entry(u"a"_s), entry(u"hidden"_s), entry(u"b"_s), entry(u"hold:x"_s),
            entry(u"avail"_s, true), entry(u"new"_s) };
        // The saved places of "a" and "b" are 0 and 2, and they receive "b" and "a". "new" has no
        // saved place to take, so it ends up after "avail".
        const QStringList current { u"a"_s, u"hidden"_s, u"b"_s, u"hold:x"_s, u"avail"_s };
        // "b" dragged above "a"; "new" is not in the saved order yet.
        QCOMPARE(SidebarRules::calendarOrder({ u"b"_s, u"a"_s, u"new"_s }, current, entries),
            (QStringList { u"b"_s, u"hidden"_s, u"a"_s, u"hold:x"_s, u"avail"_s, u"new"_s }));
    }

    // Blocks move only while a block is dragged.
    void blockOffset()
    {
        const QList<ReorderItem> blocks { { u"auto"_s, 132 }, { u"manual"_s, 64 } };
        QCOMPARE(SidebarRules::blockOffset(u"manual"_s, blocks, std::nullopt), 0.0);
        // The dragged id matches a block, but the drag belongs to another list, so the list name
        // has to be checked before the id.
        QCOMPARE(SidebarRules::blockOffset(u"manual"_s, blocks, ListDrag { u"mine"_s, u"auto"_s, 100 }), 0.0);
        QCOMPARE(
            SidebarRules::blockOffset(u"manual"_s, blocks, ListDrag { u"availability"_s, u"auto"_s, 100 }), -132.0);
        // The dragged block follows the pointer by the full 100, while in the check above its
        // neighbour moves up by 132, the dragged block's height, to fill the space it leaves.
        QCOMPARE(SidebarRules::blockOffset(u"auto"_s, blocks, ListDrag { u"availability"_s, u"auto"_s, 100 }), 100.0);
    }

    // Halves go away from zero on both sides: −2.5 gives −3, where adding 0.5 and taking the floor
    // would give −2. The LL suffix matches the column's long long type.
    void roundHalfAway_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<long long>("expected");
        QTest::newRow("half up") << 2.5 << 3LL;
        QTest::newRow("half down") << -2.5 << -3LL;
        QTest::newRow("below half") << 1.49 << 1LL;
        QTest::newRow("negative small") << -0.4 << 0LL;
    }
    void roundHalfAway()
    {
        QFETCH(double, value);
        QFETCH(long long, expected);
        QCOMPARE(SidebarRules::roundHalfAway(value), expected);
    }

    // A structure dropped into the other block: the slot from the drop point, clamped, and its place in the order.
    void switchMode_data()
    {
        // Measured from the top of the dragged structure's own rows, below its block's heading,
        // which is why the traces add 23 to reach the position over both blocks.
        QTest::addColumn<double>("at");
        // The ids listed in the block dropped into, without the dragged one; the slot counts among
        // these.
        QTest::addColumn<QStringList>("target");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<QStringList>("order");
        // Blocks: auto (23 + 2 × 34 + 7 = 98) then manual (23 + 2 × 34 + 7 = 98). a1 dragged from auto.
        const QStringList manual { u"m1"_s, u"m2"_s };
        // y = 23 + 40 = 63 is still above 98, where the second block starts. The empty order is a
        // filler: it is compared only when a move is returned.
        QTest::newRow("in its own block") << 40.0 << manual << false << QStringList();
        // y = 0 + 23 + 100 = 123: slot (123 − 98 − 23) / 34 = 0.06 → 0, before m1.
        QTest::newRow("top of the other block")
            << 100.0 << manual << true << QStringList { u"a2"_s, u"a1"_s, u"m1"_s, u"m2"_s };
        // y = 23 + 140 = 163: slot 42 / 34 = 1.24 → 1, before m2.
        QTest::newRow("between") << 140.0 << manual << true << QStringList { u"a2"_s, u"m1"_s, u"a1"_s, u"m2"_s };
        // On the heading: y = 23 + 78 = 101: slot −20 / 34 → −1 → 0.
        QTest::newRow("on the heading, slot clamps to 0")
            << 78.0 << manual << true << QStringList { u"a2"_s, u"a1"_s, u"m1"_s, u"m2"_s };
        // Below its rows: y = 23 + 165 = 188: slot 67 / 34 = 1.97 → 2 = end, after m2.
        QTest::newRow("below the last row")
            << 165.0 << manual << true << QStringList { u"a2"_s, u"m1"_s, u"m2"_s, u"a1"_s };
        // y = 23 + 190 = 213 lies past 196, the end of the second block. The slot clamps inside a
        // block, but a drop outside both is no move.
        QTest::newRow("beyond the other block") << 190.0 << manual << false << QStringList();
        // With no row to be placed beside, the structure still changes mode, but the overall order
        // stays as it was.
        QTest::newRow("empty block keeps its place")
            << 100.0 << QStringList() << true << QStringList { u"a1"_s, u"a2"_s, u"m1"_s, u"m2"_s };
    }
    void switchMode()
    {
        QFETCH(double, at);
        QFETCH(QStringList, target);
        QFETCH(bool, moves);
        QFETCH(QStringList, order);
        SidebarRules::ModeDrop drop;
        drop.structureId = u"a1"_s;
        drop.from = u"auto"_s;
        drop.at = at;
        // Stacked in this order, the blocks cover 0 to 98 and 98 to 196.
        drop.blocks = { { u"auto"_s, 98 }, { u"manual"_s, 98 } };
        drop.autoId = u"auto"_s;
        drop.manualId = u"manual"_s;
        // The order spans both blocks, so a move has to return the complete list and not just the
        // target block's part.
        drop.structures = { u"a1"_s, u"a2"_s, u"m1"_s, u"m2"_s };
        drop.target = target;
        const std::optional<SidebarRules::ModeMove> move = SidebarRules::switchMode(drop);
        QCOMPARE(move.has_value(), moves);
        if (move) {
            QVERIFY(move->manual);
            QCOMPARE(move->order, order);
        }
    }

    // No move without two distinct availability calendars or from another block.
    void switchModeRefuses()
    {
        SidebarRules::ModeDrop drop;
        drop.structureId = u"a1"_s;
        drop.from = u"auto"_s;
        // At 100 the drop lands in the second block (y = 123), so its position is not what causes
        // the refusals below.
        drop.at = 100;
        drop.blocks = { { u"auto"_s, 98 }, { u"manual"_s, 98 } };
        drop.autoId = u"auto"_s;
        drop.manualId = u"auto"_s;
        QVERIFY(!SidebarRules::switchMode(drop));
        drop.manualId = std::nullopt;
        QVERIFY(!SidebarRules::switchMode(drop));
        // The two calendars are distinct again, leaving the unknown source block as the reason for
        // this refusal.
        drop.manualId = u"manual"_s;
        drop.from = u"other"_s;
        QVERIFY(!SidebarRules::switchMode(drop));
    }

    // The availability click as model states and the calls they give.
    void structureClick_data()
    {
        QTest::addColumn<SidebarRules::StructureClick>("state");
        QTest::addColumn<QList<Call>>("calls");
        // Where these calls occur they come in this order, and QCOMPARE on the lists makes the
        // sequence part of the contract.
        const Call flash = call(Kind::flash);
        const Call overlay = call(Kind::switchOverlay, u"s2"_s);
        const Call move = call(Kind::moveSelectedToStructure, u"s2"_s);

        // A running rename stops the click before even the flash.
        SidebarRules::StructureClick renaming = sidebarRulesClick(u"s2"_s);
        renaming.renaming = true;
        QTest::newRow("renaming: nothing") << renaming << QList<Call> {};

        SidebarRules::StructureClick drafting = sidebarRulesClick(u"s2"_s);
        drafting.drafting = true;
        drafting.draftStructurePresent = true;
        QTest::newRow("drafting for a structure")
            << drafting
            << QList<Call> { flash, overlay, call(Kind::setDraftStructure, u"s2"_s),
                   call(Kind::setActiveStructure, u"s2"_s) };
        // The row above already holds its own copy of the state, so changing the variable now
        // affects only the next row. A draft for a calendar gets no structure and none becomes
        // current.
        drafting.draftStructurePresent = false;
        QTest::newRow("drafting for a calendar") << drafting << QList<Call> { flash, overlay };

        SidebarRules::StructureClick plain = sidebarRulesClick(u"s2"_s);
        plain.openPresent = true;
        QTest::newRow("plain click opens the editor")
            << plain << QList<Call> { flash, overlay, move, call(Kind::pressedSetup, u"s2"_s) };

        // The click ends after the flash: the overlay is not switched and the open editor is left
        // alone.
        SidebarRules::StructureClick editingThis = plain;
        editingThis.editPresent = true;
        editingThis.editingThis = true;
        QTest::newRow("plain click on the edited one only flashes") << editingThis << QList<Call> { flash };

        // With an editor open for another structure, the selected item is not moved; the call is
        // missing between the overlay switch and pressedSetup.
        SidebarRules::StructureClick editingOther = plain;
        editingOther.editPresent = true;
        QTest::newRow("plain click while another is edited")
            << editingOther << QList<Call> { flash, overlay, call(Kind::pressedSetup, u"s2"_s) };

        // openPresent is still set from the copied state, so this also shows that a held overlay
        // takes precedence over opening the editor.
        SidebarRules::StructureClick held = plain;
        held.overlayHeld = true;
        QTest::newRow("overlay held makes it current")
            << held
            << QList<Call> { flash, overlay, move, call(Kind::setActiveStructure, u"s2"_s),
                   call(Kind::setLastPickedStructure, u"s2"_s) };

        // The selection is closed before the availability is shown.
        SidebarRules::StructureClick combination = sidebarRulesClick(u"s2"_s);
        combination.showsCombination = true;
        combination.selectionIsEvent = true;
        QTest::newRow("beside picked resources")
            << combination
            << QList<Call> { flash, overlay, move, call(Kind::closeSelection), call(Kind::showAvailability, u"s2"_s) };

        // Releasing needs the shown set to be exactly the clicked structure; with s1 shown as
        // well, the next row keeps the picks and only changes the current one.
        SidebarRules::StructureClick only = sidebarRulesClick(u"s2"_s);
        only.shownStructures = QSet<QString> { u"s2"_s };
        QTest::newRow("second click on the only pick releases")
            << only << QList<Call> { flash, overlay, move, call(Kind::letGoOfPicks) };

        SidebarRules::StructureClick several = sidebarRulesClick(u"s2"_s);
        several.shownStructures = QSet<QString> { u"s1"_s, u"s2"_s };
        several.activeStructure = u"s1"_s;
        QTest::newRow("one of several picks becomes current")
            << several
            << QList<Call> { flash, overlay, move, call(Kind::setActiveStructure, u"s2"_s),
                   call(Kind::setLastPickedStructure, u"s2"_s), call(Kind::keepPicks) };

        // Without openPresent the same plain click picks instead of opening the editor. The false
        // flag marks a pick that is not a command-click's addition.
        SidebarRules::StructureClick nothing = sidebarRulesClick(u"s2"_s);
        QTest::newRow("plain click without an editor picks")
            << nothing
            << QList<Call> { flash, overlay, move, call(Kind::showStructures, std::nullopt, { u"s2"_s }, false),
                   call(Kind::setActiveStructure, u"s2"_s), call(Kind::setLastPickedStructure, u"s2"_s) };

        // Nothing is picked yet, so the current s1 is sent along with the clicked s2 and stays
        // visible. It also stays current, hence no setActiveStructure.
        SidebarRules::StructureClick withCurrent = sidebarRulesClick(u"s2"_s);
        withCurrent.command = true;
        withCurrent.activeStructure = u"s1"_s;
        QTest::newRow("first command-click shows it with the current one")
            << withCurrent
            << QList<Call> { flash, overlay, move,
                   call(Kind::showStructures, std::nullopt, { u"s2"_s, u"s1"_s }, true) };

        // Removing sends the same showStructures call as adding, with the clicked id and true; the
        // shown set decides which it is. As s2 was current, the remaining s3 takes over, without
        // being recorded as last picked.
        SidebarRules::StructureClick removeCurrent = sidebarRulesClick(u"s2"_s);
        removeCurrent.command = true;
        removeCurrent.shownStructures = QSet<QString> { u"s2"_s, u"s3"_s };
        removeCurrent.activeStructure = u"s2"_s;
        QTest::newRow("command-click removes the current one")
            << removeCurrent
            << QList<Call> { flash, overlay, move, call(Kind::showStructures, std::nullopt, { u"s2"_s }, true),
                   call(Kind::setActiveStructure, u"s3"_s) };

        // No pick remains to take over, so the current structure is cleared. A plain click on the
        // same single pick gives letGoOfPicks instead.
        SidebarRules::StructureClick removeLast = removeCurrent;
        removeLast.shownStructures = QSet<QString> { u"s2"_s };
        QTest::newRow("command-click removes the last pick")
            << removeLast
            << QList<Call> { flash, overlay, move, call(Kind::showStructures, std::nullopt, { u"s2"_s }, true),
                   call(Kind::setActiveStructure, std::nullopt) };

        // s2 is not in the shown set, so it is added; with no current structure to keep, it
        // becomes current and last picked.
        SidebarRules::StructureClick addNoCurrent = sidebarRulesClick(u"s2"_s);
        addNoCurrent.command = true;
        addNoCurrent.shownStructures = QSet<QString> { u"s1"_s };
        QTest::newRow("command-click adds and becomes current when none is")
            << addNoCurrent
            << QList<Call> { flash, overlay, move, call(Kind::showStructures, std::nullopt, { u"s2"_s }, true),
                   call(Kind::setActiveStructure, u"s2"_s), call(Kind::setLastPickedStructure, u"s2"_s) };
    }
    void structureClick()
    {
        QFETCH(SidebarRules::StructureClick, state);
        QFETCH(QList<Call>, calls);
        QCOMPARE(SidebarRules::structureClick(state), calls);
    }
};

// The include that follows brings in the meta-object code Q_OBJECT needs for a class defined in a
// .cpp file; it has to come after the class.
TOLVA_TEST_GUILESS_MAIN(SidebarRulesTest)
#include "tst_SidebarRules.moc"
