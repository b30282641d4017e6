#include "TestMain.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaSegmented.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TextFit.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"
#include "ui/style/TolvaStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

class TestTolvaStyle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TolvaStyle::install(); }
    void cleanup() { TextFit::setWatching(false); }

    // A popup over a window of either scheme takes that scheme's palette, as it
    // shows and again when the scheme changes: windows do not take their
    // parent's palette, so the application's alone would show in both.
    void windowsFollowTheirScheme_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << true;
        QTest::newRow("light") << false;
    }

    void windowsFollowTheirScheme()
    {
        QFETCH(bool, dark);
        QWidget window;
        ColorScheme::setDark(&window, dark);
        auto* menu = new QMenu(&window);
        menu->addAction(u"From slots"_s);
        menu->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        const TolvaPalette tokens(dark);
        QCOMPARE(menu->palette().color(QPalette::Window), tokens.ground());
        QCOMPARE(menu->palette().color(QPalette::Text), tokens.fieldText());
        QCOMPARE(menu->palette().color(QPalette::Base), tokens.card());
        ColorScheme::setDark(&window, !dark);
        QCOMPARE(menu->palette().color(QPalette::Window), TolvaPalette(!dark).ground());
        menu->hide();
    }

    // A menu made without a parent (as the canvas builds its event menu) takes
    // the scheme of the window it opens over, not the desktop's, and follows it.
    void parentlessMenuTakesItsWindowsScheme()
    {
        const bool desktopDark = QApplication::palette().color(QPalette::Window).lightness() < 128;
        QWidget window;
        ColorScheme::setDark(&window, !desktopDark);
        window.resize(200, 100);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QMenu menu;
        menu.addAction(u"Delete"_s);
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QVERIFY(ColorScheme::isDark(&menu) == !desktopDark);
        QCOMPARE(menu.palette().color(QPalette::Window), TolvaPalette(!desktopDark).ground());
        ColorScheme::setDark(&window, desktopDark);
        QCOMPARE(menu.palette().color(QPalette::Window), TolvaPalette(desktopDark).ground());
        menu.hide();
    }

    // Every scroll bar is the thin one, in a lane of its own beside the content.
    void thinScrollBars()
    {
        QScrollArea area;
        auto* tall = new QWidget;
        tall->setMinimumSize(100, 2000);
        area.setWidget(tall);
        area.resize(200, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTRY_VERIFY(area.verticalScrollBar()->isVisible());
        QCOMPARE(area.verticalScrollBar()->width(), TolvaStyle::scrollBarWidth);
        QCOMPARE(area.viewport()->width(), area.width() - 2 * area.frameWidth() - TolvaStyle::scrollBarWidth);
    }

    // The controls report a text drawn cut or run into its neighbour, and only
    // while someone watches.
    void textFitReports()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* whole = new TolvaLabel(
            u"Send clients a Google Calendar invite"_s, TolvaFont::label(),
            [](const TolvaPalette& p) { return p.label(); }, TolvaLabel::Lines::OneWhole);
        column->addWidget(whole);
        auto* segments = new TolvaSegmented({ { u"none"_s, u"None"_s }, { u"voted"_s, u"Unanimous"_s },
                                                { u"any"_s, u"Voted For"_s }, { u"all"_s, u"All"_s } },
            u"none"_s);
        column->addWidget(segments);
        window.resize(400, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        whole->repaint();
        segments->repaint();
        QVERIFY(TextFit::take().isEmpty()); // nobody watching

        TextFit::setWatching(true);
        whole->repaint();
        segments->repaint();
        QVERIFY2(TextFit::take().isEmpty(), "fits at its width");

        // Squeezed below their texts: the one-line label and the segments report.
        whole->setFixedWidth(60);
        segments->setFixedWidth(120);
        QApplication::processEvents();
        whole->repaint();
        segments->repaint();
        QStringList found;
        for (const TextFit::Finding& finding : TextFit::take())
            found.append(finding.describe());
        QVERIFY2(found.size() >= 2, qPrintable(found.join(u"; "_s)));
        QVERIFY(found.first().contains(u"Send clients"_s) && found.first().contains(u"cut"_s));
        QVERIFY(found.join(u' ').contains(u"TolvaSegmented"_s));
    }

    // The segments take equal shares of the track where their labels allow;
    // in a track just wide enough for the labels side by side, the long
    // labels' segments take the width they need rather than the labels
    // stepping down, the others share what is left, and nothing is cut.
    void segmentsShareWhatTheLabelsLeave_data()
    {
        QTest::addColumn<double>("scale"); // the track against its labels side by side
        QTest::addColumn<bool>("equal");
        QTest::newRow("just wide enough") << 1.0 << false;
        QTest::newRow("a little wider") << 1.1 << false;
        QTest::newRow("roomy") << 2.0 << true;
    }
    void segmentsShareWhatTheLabelsLeave()
    {
        QFETCH(double, scale);
        QFETCH(bool, equal);
        TextFit::setWatching(true);
        TolvaSegmented segments({ { u"none"_s, u"None"_s }, { u"voted"_s, u"Unanimous"_s },
                                    { u"any"_s, u"Voted For"_s }, { u"all"_s, u"All"_s } },
            u"none"_s);
        // The labels in the segments' own type: the system's, at the look's
        // size, in the chosen weight.
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPixelSize(segments.segmentedLook().labelSize);
        font.setWeight(QFont::DemiBold);
        const QFontMetricsF metrics(font);
        double labels = 0;
        for (const QString& label : { u"None"_s, u"Unanimous"_s, u"Voted For"_s, u"All"_s })
            labels += std::ceil(metrics.horizontalAdvance(label)) + 2 * TolvaSegmented::labelPadding;
        segments.resize(int(labels * scale + 2 * segments.segmentedLook().inset) + 1, 28);
        segments.show();
        QVERIFY(QTest::qWaitForWindowExposed(&segments));
        segments.repaint();
        QStringList found;
        for (const TextFit::Finding& finding : TextFit::take())
            found.append(finding.describe());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u"; "_s)));
        QCOMPARE(segments.labelSize(), segments.segmentedLook().labelSize);
        const double inset = segments.segmentedLook().inset;
        QCOMPARE(segments.segmentRect(3).right(), segments.width() - inset);
        bool even = true;
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(segments.segmentRect(i).left(), segments.segmentRect(i - 1).right());
            even = even && std::abs(segments.segmentRect(i).width() - segments.segmentRect(0).width()) <= 1;
        }
        QCOMPARE(even, equal);
        // "Unanimous" never narrower than "All".
        QVERIFY(segments.segmentRect(1).width() >= segments.segmentRect(3).width());
    }

    // What the control's own box does not show: a text cut by a parent too
    // small for it, or covered by a sibling placed over it by hand. A scroll
    // area's view, a layer over the whole parent, a see-through decoration and
    // a floating widget are no faults; a text wholly out of sight is not cut.
    void textFitSeesParentsAndSiblings_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("how");
        QTest::newRow("narrow parent") << u"narrow"_s << u"cut by the edge of QWidget#holder"_s;
        QTest::newRow("short parent") << u"short"_s << u"cut by the edge of QWidget#holder"_s;
        QTest::newRow("sibling placed over") << u"covered"_s << u"overlapped by QWidget#cover"_s;
        QTest::newRow("scrolled view") << u"scrolled"_s << QString();
        QTest::newRow("out of sight") << u"away"_s << QString();
        QTest::newRow("layer over all") << u"layer"_s << QString();
        QTest::newRow("see-through") << u"seeThrough"_s << QString();
        QTest::newRow("floating") << u"floating"_s << QString();
        QTest::newRow("room to spare") << u"fits"_s << QString();
    }

    void textFitSeesParentsAndSiblings()
    {
        QFETCH(QString, scene);
        QFETCH(QString, how);
        QWidget window;
        window.resize(400, 300);
        auto* holder = new QWidget(&window);
        holder->setObjectName(u"holder"_s);
        holder->setGeometry(10, 10, 300, 100);
        QWidget* parent = holder;
        if (scene == u"scrolled"_s) {
            auto* area = new QScrollArea(holder);
            area->setGeometry(0, 0, 100, 40);
            auto* inner = new QWidget;
            inner->resize(400, 40);
            area->setWidget(inner);
            parent = inner;
        }
        auto* label = new TolvaLabel(
            u"Kofi Mensa"_s, TolvaFont::label(), [](const TolvaPalette& p) { return p.label(); },
            TolvaLabel::Lines::OneWhole, parent);
        const QSize whole = label->sizeHint();
        label->setGeometry(QRect(QPoint(20, 20), whole));
        if (scene == u"narrow"_s)
            holder->resize(20 + whole.width() / 2, 100);
        else if (scene == u"short"_s)
            holder->resize(300, 20 + whole.height() / 2);
        else if (scene == u"scrolled"_s)
            label->move(60, 5);
        else if (scene == u"away"_s)
            label->move(320, 20);
        const auto cover = [&](const QRect& where) {
            auto* over = new QWidget(holder);
            over->setObjectName(u"cover"_s);
            over->setGeometry(where);
            return over;
        };
        if (scene == u"covered"_s)
            cover(QRect(30, 15, 40, 30));
        else if (scene == u"layer"_s)
            cover(holder->rect());
        else if (scene == u"seeThrough"_s)
            cover(QRect(30, 15, 40, 30))->setAttribute(Qt::WA_TransparentForMouseEvents);
        else if (scene == u"floating"_s)
            TextFit::setFloating(cover(QRect(30, 15, 40, 30)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TextFit::setWatching(true);
        label->repaint();
        QStringList found;
        for (const TextFit::Finding& finding : TextFit::take())
            found.append(finding.describe());
        if (how.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found.join(u"; "_s)));
        } else {
            QCOMPARE(found.size(), 1);
            QVERIFY2(found.first().endsWith(how), qPrintable(found.first()));
        }
    }

    // A wrapped help line asks the height of its lines at the width it has.
    void wrappedLabelAsksItsHeight()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* help = new TolvaLabel(
            u"Events with these titles will not affect availability. Separate titles with commas"_s,
            TolvaFont::caption(), [](const TolvaPalette& p) { return p.caption(); }, TolvaLabel::Lines::Wrapped);
        column->addWidget(help);
        window.resize(160, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(help->sizeHint().height(), help->heightForWidth(help->width()));
        QVERIFY(help->minimumSizeHint().height() >= help->heightForWidth(help->width()));
        QVERIFY(help->height() >= help->heightForWidth(help->width()));
    }
};

TOLVA_TEST_MAIN(TestTolvaStyle)
#include "tst_TolvaStyle.moc"
