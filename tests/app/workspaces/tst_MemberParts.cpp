// The small parts of the members list: the flow row's lines, the role menu,
// the permissions (checkboxes or a line of text) and the copy button's reset.
#include "ModelTestSupport.h"
#include "TestMain.h"

#include "app/workspaces/CopyButton.h"
#include "app/workspaces/FlowRow.h"
#include "app/workspaces/PermissionsList.h"
#include "app/workspaces/RoleMenu.h"
#include "ui/controls/TolvaLabel.h"

#include <QCheckBox>

using workspaces::CopyButton;
using workspaces::FlowRow;
using workspaces::PermissionsList;
using workspaces::RoleMenu;
using Line = FlowRow::Line;

namespace {

QList<QSizeF> partsWidths(const QList<double>& widths, double height = 20)
{
    QList<QSizeF> sizes;
    for (const double width : widths)
        sizes.append(QSizeF(width, height));
    return sizes;
}

Member partsMember(std::optional<QList<MemberPermission>> permissions)
{
    Member member;
    member.id = u"m1"_s;
    member.name = u"Ada"_s;
    member.permissions = std::move(permissions);
    return member;
}

} // namespace

class TestMemberParts : public ModelSuite {
    Q_OBJECT

private Q_SLOTS:
    // ---- The flow row ----

    // Lines break only when a child would end strictly beyond the width;
    // lines are 4 apart whatever the spacing; an oversize first child stays.
    void arrange_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<QSizeF>>("sizes");
        QTest::addColumn<QList<Line>>("lines");
        QTest::newRow("none") << 100.0 << QList<QSizeF>() << QList<Line>();
        QTest::newRow("40 and 52 end exactly at 100: one line")
            << 100.0 << partsWidths({ 40, 52 }) << QList<Line> { Line { { 0, 1 }, { 0, 48 }, 0, 100, 20 } };
        QTest::newRow("40 and 53: the second goes down")
            << 100.0 << partsWidths({ 40, 53 })
            << QList<Line> { Line { { 0 }, { 0 }, 0, 40, 20 }, Line { { 1 }, { 0 }, 24, 53, 20 } };
        QTest::newRow("60s in 100: one a line, 4 below the tallest")
            << 100.0 << QList<QSizeF> { { 60, 20 }, { 60, 30 }, { 60, 10 } }
            << QList<Line> { Line { { 0 }, { 0 }, 0, 60, 20 }, Line { { 1 }, { 0 }, 24, 60, 30 },
                   Line { { 2 }, { 0 }, 58, 60, 10 } };
        QTest::newRow("oversize first child stays and overflows")
            << 100.0 << partsWidths({ 150, 30 })
            << QList<Line> { Line { { 0 }, { 0 }, 0, 150, 20 }, Line { { 1 }, { 0 }, 24, 30, 20 } };
        QTest::newRow("taller neighbour: both share the top")
            << 300.0 << QList<QSizeF> { { 50, 10 }, { 50, 40 } }
            << QList<Line> { Line { { 0, 1 }, { 0, 58 }, 0, 108, 40 } };
    }
    void arrange()
    {
        QFETCH(double, width);
        QFETCH(QList<QSizeF>, sizes);
        QFETCH(QList<Line>, lines);
        QCOMPARE(FlowRow::arrange(width, sizes), lines);
    }

    // The reported size: the proposed width when given, else the widest line.
    void fitting_data()
    {
        QTest::addColumn<std::optional<double>>("width");
        QTest::addColumn<QList<QSizeF>>("sizes");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("nothing, a width") << std::optional(120.0) << QList<QSizeF>() << QSizeF(120, 0);
        QTest::newRow("nothing, no width") << std::optional<double>() << QList<QSizeF>() << QSizeF(0, 0);
        QTest::newRow("no width: one line")
            << std::optional<double>() << partsWidths({ 40, 52, 70 }) << QSizeF(40 + 8 + 52 + 8 + 70, 20);
        QTest::newRow("narrower lines still report the width")
            << std::optional(500.0) << partsWidths({ 40 }) << QSizeF(500, 20);
        QTest::newRow("oversize child: the proposed width")
            << std::optional(100.0) << partsWidths({ 150 }) << QSizeF(100, 20);
        QTest::newRow("wrapped: down to the last line")
            << std::optional(100.0) << partsWidths({ 60, 60 }) << QSizeF(100, 44);
    }
    void fitting()
    {
        QFETCH(std::optional<double>, width);
        QFETCH(QList<QSizeF>, sizes);
        QFETCH(QSizeF, size);
        QCOMPARE(FlowRow::fitting(width, sizes), size);
    }

    // Placed as arranged, at the children's ideal sizes; a hidden child takes no place.
    void placesWidgets()
    {
        QWidget host;
        auto* row = new FlowRow(FlowRow::defaultSpacing, &host);
        QList<QWidget*> children;
        for (const int width : { 40, 52, 30 }) {
            auto* child = new QWidget;
            child->setFixedSize(width, 20);
            row->addWidget(child);
            children.append(child);
        }
        row->setGeometry(QRect(0, 0, 100, 100));
        QCOMPARE(children[0]->geometry(), QRect(0, 0, 40, 20));
        QCOMPARE(children[1]->geometry(), QRect(48, 0, 52, 20));
        QCOMPARE(children[2]->geometry(), QRect(0, 24, 30, 20));
        QCOMPARE(row->heightForWidth(100), 44);
        children[1]->hide();
        row->setGeometry(QRect(0, 0, 100, 100));
        QCOMPARE(children[2]->geometry(), QRect(48, 0, 30, 20));
        QCOMPARE(row->heightForWidth(100), 20);
    }

    // ---- The role menu ----

    // The three roles in order, raw values as ids, capitalised labels, 96 wide;
    // a pick calls back with the role, an id that names none calls nothing.
    void roleMenu()
    {
        QList<MemberRole> picked;
        RoleMenu menu(MemberRole::Owner, [&](MemberRole role) { picked.append(role); });
        const QList<TolvaOptionsDropdown::Option> options { { u"owner"_s, u"Owner"_s }, { u"editor"_s, u"Editor"_s },
            { u"visitor"_s, u"Visitor"_s } };
        QCOMPARE(menu.options(), options);
        QCOMPARE(menu.selected(), std::optional(u"owner"_s));
        QCOMPARE(menu.faceText(), u"Owner"_s);
        QVERIFY(!menu.isDisabled());
        QCOMPARE(menu.width(), 96);
        Q_EMIT menu.chosen(u"visitor"_s);
        QCOMPARE(picked, QList<MemberRole> { MemberRole::Visitor });
        // The caller hands the new role back; the menu does not change itself.
        QCOMPARE(menu.faceText(), u"Owner"_s);
        menu.choose(u"admin"_s);
        menu.choose(u"Owner"_s);
        QCOMPARE(picked.size(), 1);
        menu.setRole(MemberRole::Editor);
        QCOMPARE(menu.faceText(), u"Editor"_s);
        QCOMPARE(picked.size(), 1);
    }

    // ---- The permissions ----

    // Read only: the granted titles in the fixed order, whatever the member's order.
    void permissionsText_data()
    {
        QTest::addColumn<std::optional<QList<MemberPermission>>>("permissions");
        QTest::addColumn<QString>("text");
        QTest::newRow("none said") << std::optional<QList<MemberPermission>>() << QString();
        QTest::newRow("empty") << std::optional(QList<MemberPermission>()) << QString();
        QTest::newRow("members then book: book first")
            << std::optional(QList<MemberPermission> { MemberPermission::Members, MemberPermission::Book })
            << u"Book, Manage members"_s;
        QTest::newRow("all")
            << std::optional(memberPermission::allCases())
            << u"Book, See bookings, Decide bookings, Change bookings, Manage resources, Manage members"_s;
    }
    void permissionsText()
    {
        QFETCH(std::optional<QList<MemberPermission>>, permissions);
        QFETCH(QString, text);
        int calls = 0;
        PermissionsList list(partsMember(permissions), false, [&](MemberPermission, bool) { ++calls; });
        QVERIFY(list.boxes().isEmpty());
        QVERIFY(list.text());
        QCOMPARE(list.text()->text(), text);
        QCOMPARE(list.text()->ink(), TolvaPalette::of(&list).listSecondary());
    }

    // Editable: six boxes in order, all enabled, on for what is granted; a
    // click asks once for the opposite and the box keeps the member's state
    // until a changed member is handed in.
    void permissionBoxes()
    {
        QList<std::pair<MemberPermission, bool>> calls;
        PermissionsList list(partsMember(QList<MemberPermission> { MemberPermission::See }), true,
            [&](MemberPermission permission, bool on) {
                calls.append({ permission, on });
            });
        list.resize(600, 80);
        list.show();
        QVERIFY(!list.text());
        QCOMPARE(list.boxes().size(), 6);
        QStringList titles;
        for (QCheckBox* box : list.boxes()) {
            titles.append(box->text());
            QVERIFY(box->isEnabled());
        }
        QCOMPARE(titles,
            (QStringList { u"Book"_s, u"See bookings"_s, u"Decide bookings"_s, u"Change bookings"_s,
                u"Manage resources"_s, u"Manage members"_s }));
        QCOMPARE(list.boxes()[0]->isChecked(), false);
        QCOMPARE(list.boxes()[1]->isChecked(), true);

        QTest::mouseClick(list.boxes()[0], Qt::LeftButton, {}, QPoint(8, list.boxes()[0]->height() / 2));
        QTest::mouseClick(list.boxes()[1], Qt::LeftButton, {}, QPoint(8, list.boxes()[1]->height() / 2));
        const QList<std::pair<MemberPermission, bool>> expected { { MemberPermission::Book, true },
            { MemberPermission::See, false } };
        QCOMPARE(calls, expected);
        QCOMPARE(list.boxes()[0]->isChecked(), false);
        QCOMPARE(list.boxes()[1]->isChecked(), true);

        list.setMember(partsMember(QList<MemberPermission> { MemberPermission::Book }));
        QCOMPARE(list.boxes()[0]->isChecked(), true);
        QCOMPARE(list.boxes()[1]->isChecked(), false);
    }

    // Narrow, the boxes wrap onto further lines instead of being cut.
    void permissionBoxesWrap()
    {
        PermissionsList list(partsMember(std::nullopt), true, {});
        list.resize(220, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QList<int> tops;
        for (QCheckBox* box : list.boxes()) {
            QVERIFY(box->geometry().right() < 220 || box->x() == 0);
            if (!tops.contains(box->y()))
                tops.append(box->y());
        }
        QVERIFY(tops.size() > 1);
    }

    // ---- The copy button ----

    // A press copies the whole text and shows the check mark for 1.2 s; each
    // press has its own reset, so a second press 1 s later does not hold it.
    void copyButtonResets()
    {
        QStringList copied;
        Pasteboard::install([&](const QString& text) { copied.append(text); });
        const QString link = u"https://cal.example.com/join/"_s + QString(300, u'x');
        CopyButton button(link);
        QCOMPARE(button.toolTip(), u"Copy"_s);
        QCOMPARE(button.systemName(), u"doc.on.doc"_s);
        button.click();
        QCOMPARE(copied, QStringList { link });
        QVERIFY(button.copied());
        QCOMPARE(button.systemName(), u"checkmark"_s);
        m_env.clock->advance(1000ms);
        QVERIFY(button.copied());
        button.click();
        QCOMPARE(copied.size(), 2);
        // 1.2 s after the first press, 0.2 s after the second.
        m_env.clock->advance(200ms);
        QVERIFY(!button.copied());
        QCOMPARE(button.systemName(), u"doc.on.doc"_s);
        m_env.clock->advance(1000ms);
        QVERIFY(!button.copied());
        // A later press starts afresh, the text as last set.
        button.setText(u"code-7"_s);
        button.click();
        QCOMPARE(copied.last(), u"code-7"_s);
        m_env.clock->advance(1199ms);
        QVERIFY(button.copied());
        m_env.clock->advance(1ms);
        QVERIFY(!button.copied());
        QCOMPARE(m_env.clock->pending(), 0);
    }

    // A button gone before its reset leaves nothing behind that runs.
    void copyButtonGoneBeforeReset()
    {
        Pasteboard::install([](const QString&) {});
        {
            CopyButton button(u"x"_s);
            button.click();
            QCOMPARE(m_env.clock->pending(), 1);
        }
        QCOMPARE(m_env.clock->pending(), 0);
        m_env.clock->advance(2s);
    }
};

TOLVA_TEST_MAIN(TestMemberParts)
#include "tst_MemberParts.moc"
