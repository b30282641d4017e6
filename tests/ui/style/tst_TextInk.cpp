#include "TestMain.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TextInk.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"
#include "ui/style/TolvaStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

/// A window of one scheme, shown, with its content laid out in a column.
struct InkWindow {
    explicit InkWindow(bool dark)
    {
        ColorScheme::setDark(&window, dark);
        window.resize(320, 200);
        column = new QVBoxLayout(&window);
    }

    QStringList findings()
    {
        window.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&window));
        QStringList found;
        for (const TextInk::Finding& finding : TextInk::check(&window, window.grab().toImage()))
            found.append(finding.describe());
        return found;
    }

    QWidget window;
    QVBoxLayout* column = nullptr;
};

QLabel* plainLabel(const QString& text, const QColor& ink, const QColor& ground, int pixels = 13)
{
    auto* label = new QLabel(text);
    label->setObjectName(u"fixture"_s);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, ink);
    colours.setColor(QPalette::Window, ground);
    label->setPalette(colours);
    label->setAutoFillBackground(true);
    return label;
}

/// Paints on the dark field: a text dimmed on purpose that reads at 2:1,
/// one that does not, and a tick in the ground's own colour.
class DimmingPainter : public QWidget {
    Q_OBJECT

public:
    DimmingPainter() { setFixedHeight(60); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(u"#2b2b2b"_s));
        QFont font = painter.font();
        font.setPixelSize(13);
        painter.setFont(font);
        const QColor enough(u"#6b6b6b"_s); // 2.6:1 on the field
        const QColor faint(u"#3f3f3f"_s); // 1.3:1
        {
            const TextInk::Dim dimmed(enough);
            painter.setPen(enough);
            painter.drawText(QPointF(8, 16), u"dim enough"_s);
        }
        {
            const TextInk::Dim dimmed(faint);
            painter.setPen(faint);
            painter.drawText(QPointF(8, 34), u"too faint"_s);
        }
        painter.setPen(QColor(u"#2b2b2b"_s));
        painter.drawText(QPointF(8, 52), u"\u2713"_s);
    }
};

/// Draws texts as pictures on the dark field, as the canvas and the month
/// view do: into a picture of the whole view laid down after (told through a
/// gather), then one in a picture of its own told where it lands.
class PicturePainter : public QWidget {
    Q_OBJECT

public:
    PicturePainter() { setFixedHeight(60); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(u"#2b2b2b"_s));
        const QColor faint(u"#555555"_s); // 1.9:1 on the field
        const QColor clear(u"#d0d0d0"_s);
        QFont font = painter.font();
        font.setPixelSize(13);
        // Into a picture of the whole view, as a layer view draws its tree.
        std::optional<TextInk::Gather> texts;
        if (TextInk::reading())
            texts.emplace();
        QImage whole(size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            QPainter tree(&whole);
            tree.translate(8, 30);
            tree.setFont(font);
            tree.setPen(clear);
            tree.drawText(QPointF(0, 15), u"tree clear"_s);
            TextInk::note(tree, { u"tree clear"_s, QRectF(0, 0, 80, 18), clear, 13, false, false });
            tree.setPen(faint);
            tree.drawText(QPointF(100, 15), u"tree faint"_s);
            TextInk::note(tree, { u"tree faint"_s, QRectF(100, 0, 80, 18), faint, 13, false, false });
            // A badge's opaque fill laid over a text hides it; a text laid over the badge is read.
            tree.drawText(QPointF(200, 15), u"tree under"_s);
            TextInk::note(tree, { u"tree under"_s, QRectF(200, 0, 80, 18), faint, 13, false, false });
            tree.fillRect(QRectF(196, -2, 88, 22), QColor(u"#2b2b2b"_s));
            TextInk::cover(tree, QRectF(196, -2, 88, 22));
            tree.drawText(QPointF(200, 15), u"tree over"_s);
            TextInk::note(tree, { u"tree over"_s, QRectF(200, 0, 80, 18), faint, 13, false, false });
            // A fill that leaves part of a text out does not hide it.
            tree.setPen(faint);
            tree.drawText(QPointF(200, -5), u"tree edge"_s);
            TextInk::note(tree, { u"tree edge"_s, QRectF(200, -20, 80, 18), faint, 13, false, false });
            TextInk::cover(tree, QRectF(196, -10, 88, 4));
        }
        painter.drawImage(QPointF(0, 0), whole);
        if (texts)
            texts->land(painter);
        // Straight into a picture of its own, told after the picture is laid down.
        QImage line(QSize(160, 20), QImage::Format_ARGB32_Premultiplied);
        line.fill(Qt::transparent);
        {
            QPainter text(&line);
            text.setFont(font);
            text.setPen(faint);
            text.drawText(QPointF(0, 15), u"kept faint"_s);
        }
        painter.drawImage(QPointF(8, 2), line);
        TextInk::note(painter, { u"kept faint"_s, QRectF(8, 2, 80, 18), faint, 13, false, false });
    }
};

/// Hour labels on the dark field with a red badge laid over half of each,
/// as the current time's badge lies over the hour it nears: one painted
/// straight, one in a picture of the view told through a gather, and a faint
/// one whose part that shows does not read.
class BadgePainter : public QWidget {
    Q_OBJECT

public:
    BadgePainter() { setFixedHeight(60); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(u"#2b2b2b"_s));
        const QColor label(u"#a8a8a8"_s); // 6.3:1 on the field, 1.7:1 on the badge
        const QColor faint(u"#555555"_s); // 1.9:1 on the field
        const QColor badge(u"#e0443e"_s);
        QFont font = painter.font();
        font.setPixelSize(13);
        painter.setFont(font);
        painter.setPen(label);
        painter.drawText(QPointF(8, 15), u"10 AM straight"_s);
        painter.fillRect(QRectF(50, 0, 80, 20), badge);
        std::optional<TextInk::Gather> texts;
        if (TextInk::reading())
            texts.emplace();
        QImage whole(size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            QPainter tree(&whole);
            tree.translate(8, 20);
            tree.setFont(font);
            tree.setPen(label);
            tree.drawText(QPointF(0, 15), u"11 AM pictured"_s);
            TextInk::note(tree, { u"11 AM pictured"_s, QRectF(0, 0, 100, 18), label, 13, false, false });
            tree.setPen(faint);
            tree.drawText(QPointF(150, 15), u"12 AM faint"_s);
            TextInk::note(tree, { u"12 AM faint"_s, QRectF(150, 0, 100, 18), faint, 13, false, false });
            for (const QRectF& over : { QRectF(42, -1, 80, 20), QRectF(192, -1, 80, 20) }) {
                tree.fillRect(over, badge);
                TextInk::cover(tree, over);
            }
        }
        painter.drawImage(QPointF(0, 0), whole);
        if (texts)
            texts->land(painter);
    }
};

/// A faint text on the dark field in a picture of the view, under opaque
/// fills laid one below the other with edges between pixels, as slot cards
/// and the seam between two of them are: `gap` points apart (0: edge to edge).
class SeamPainter : public QWidget {
    Q_OBJECT

public:
    explicit SeamPainter(double gap)
        : m_gap(gap)
    {
        setFixedHeight(60);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(u"#2b2b2b"_s));
        const QColor faint(u"#555555"_s); // 1.9:1 on the field
        QFont font = painter.font();
        font.setPixelSize(13);
        std::optional<TextInk::Gather> texts;
        if (TextInk::reading())
            texts.emplace();
        QImage whole(size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            QPainter tree(&whole);
            tree.translate(8, 20);
            tree.setFont(font);
            tree.setPen(faint);
            tree.drawText(QPointF(0, 15), u"under the seam"_s);
            TextInk::note(tree, { u"under the seam"_s, QRectF(0, 0, 100, 18), faint, 13, false, false });
            const double seam = 8.3;
            for (const QRectF& fill : { QRectF(-4, -2, 120, seam + 2), QRectF(-4, seam + m_gap, 120, 1),
                     QRectF(-4, seam + 2 * m_gap + 1, 120, 20) }) {
                tree.fillRect(fill, QColor(u"#0e5a78"_s));
                TextInk::cover(tree, fill);
            }
        }
        painter.drawImage(QPointF(0, 0), whole);
        if (texts)
            texts->land(painter);
    }

private:
    double m_gap = 0;
};

} // namespace

class TestTextInk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TolvaStyle::install(); }

    // The ratios are those of WCAG 2.x.
    void ratios()
    {
        QCOMPARE(TextInk::contrast(Qt::black, Qt::white), 21.0);
        QCOMPARE(TextInk::contrast(QColor(u"#777777"_s), QColor(u"#777777"_s)), 1.0);
        QVERIFY(std::abs(TextInk::contrast(QColor(u"#767676"_s), Qt::white) - 4.54) < 0.01);
        QCOMPARE(TextInk::over(Qt::black, QColor::fromRgbF(1, 1, 1, 0.5)).red(), 128);
        // Every text needs 3:1, whatever its size; one dimmed on purpose 2:1.
        QCOMPARE(TextInk::needed(), 3.0);
        QCOMPARE(TextInk::neededDimmed(), 2.0);
    }

    // A label is measured in the ink it paints with against the ground it
    // lands on, and a failing one is named with its text; small and large
    // text alike need 3:1.
    void labels_data()
    {
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("reads");
        QTest::newRow("ink equals ground") << QColor(u"#2b2b2b"_s) << QColor(u"#2b2b2b"_s) << 13 << false;
        QTest::newRow("a near shade") << QColor(u"#2e2e2e"_s) << QColor(u"#2b2b2b"_s) << 13 << false;
        QTest::newRow("light on dark") << QColor(u"#e6e6e6"_s) << QColor(u"#2b2b2b"_s) << 13 << true;
        QTest::newRow("dark on light") << QColor(u"#2e2e2e"_s) << QColor(u"#ebeae8"_s) << 13 << true;
        // #949494 on white is 3.0:1: enough for small text and large; #a0a0a0 (2.6:1) is not.
        QTest::newRow("grey, small") << QColor(u"#949494"_s) << QColor(Qt::white) << 13 << true;
        QTest::newRow("grey, large") << QColor(u"#949494"_s) << QColor(Qt::white) << 24 << true;
        QTest::newRow("lighter grey, small") << QColor(u"#a0a0a0"_s) << QColor(Qt::white) << 13 << false;
        QTest::newRow("lighter grey, large") << QColor(u"#a0a0a0"_s) << QColor(Qt::white) << 24 << false;
        QTest::newRow("half-clear white on black")
            << QColor::fromRgbF(1, 1, 1, 0.25f) << QColor(Qt::black) << 13 << false;
    }

    void labels()
    {
        QFETCH(QColor, ink);
        QFETCH(QColor, ground);
        QFETCH(int, pixels);
        QFETCH(bool, reads);
        InkWindow scene(true);
        scene.column->addWidget(plainLabel(u"Contact email"_s, ink, ground, pixels));
        const QStringList found = scene.findings();
        if (reads) {
            QVERIFY2(found.isEmpty(), qPrintable(found.join(u"\n"_s)));
            return;
        }
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.first().startsWith(u"QLabel#fixture \"Contact email\""_s), qPrintable(found.first()));
    }

    // Text typed into a one-line field reads in both schemes, whatever the
    // scheme the field was made in before it joined its window.
    void typedText_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << true;
        QTest::newRow("light") << false;
    }

    void typedText()
    {
        QFETCH(bool, dark);
        InkWindow scene(dark);
        for (const bool tall : { false, true }) {
            auto* edit = new TolvaLineEdit(u"Name"_s);
            edit->setText(u"Harbour Studios"_s);
            scene.column->addWidget(new TolvaFieldBox(edit, 10, 10, tall));
        }
        auto* prompt = new TolvaLineEdit(u"Contact email"_s);
        scene.column->addWidget(new TolvaFieldBox(prompt));
        const QStringList found = scene.findings();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u"\n"_s)));
        // And after the scheme changes under it.
        ColorScheme::setDark(&scene.window, !dark);
        const QStringList after = scene.findings();
        QVERIFY2(after.isEmpty(), qPrintable(after.join(u"\n"_s)));
    }

    // A placeholder needs 2:1, and so does a text its control dims on purpose.
    void dimmedTexts()
    {
        InkWindow scene(true);
        scene.column->addWidget(new TolvaFieldBox(new TolvaLineEdit(u"Contact email"_s)));
        auto* faint = new QLineEdit;
        faint->setObjectName(u"faint"_s);
        faint->setPlaceholderText(u"Contact phone"_s);
        faint->setFrame(false);
        scene.column->addWidget(new TolvaFieldBox(faint));
        // Coloured once in its box: a widget without a parent is a window,
        // whose palette the style keeps to the window's own.
        QPalette colours;
        colours.setResolveMask(0);
        colours.setColor(QPalette::Base, Qt::transparent);
        colours.setColor(QPalette::PlaceholderText, QColor(u"#303030"_s));
        faint->setPalette(colours);
        const TolvaPalette dark(true);
        auto* dim = plainLabel(u"30m 1h"_s, dark.placeholder(), dark.field());
        dim->setObjectName(u"dim"_s);
        TextInk::setDimmed(dim, &TolvaPalette::placeholder, &TolvaPalette::field);
        scene.column->addWidget(dim);
        const QStringList found = scene.findings();
        QVERIFY2(found.size() == 1, qPrintable(found.join(u"\n"_s)));
        QVERIFY2(found.first().startsWith(u"QLineEdit#faint \"Contact phone\""_s), qPrintable(found.first()));
    }

    // A one-line editor made before it has a parent (a window then, whose
    // palette the style holds to the window's) draws no ground of its own in
    // its box once placed, in either scheme: the box's grey shows through.
    void fieldGround_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << true;
        QTest::newRow("light") << false;
    }
    void fieldGround()
    {
        QFETCH(bool, dark);
        InkWindow scene(dark);
        auto* edit = new TolvaLineEdit(u"Name"_s);
        auto* box = new TolvaFieldBox(edit);
        scene.column->addWidget(box);
        static_cast<void>(scene.findings());
        QCOMPARE(edit->palette().color(QPalette::Base).alpha(), 0);
        QCOMPARE(edit->palette().color(QPalette::PlaceholderText), TolvaPalette(dark).placeholder());
        const QImage picture = scene.window.grab().toImage();
        const QPoint inside = edit->mapTo(&scene.window, QPoint(edit->width() - 4, 2));
        QCOMPARE(QColor(picture.pixel(inside)).name(), TolvaPalette(dark).field().name());
    }

    // A tall box's prompt lies on its chip, where the dark prompt ink would
    // read under 2:1: it takes the shade that reads there, and reads.
    void tallFieldPrompt_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << true;
        QTest::newRow("light") << false;
    }
    void tallFieldPrompt()
    {
        QFETCH(bool, dark);
        InkWindow scene(dark);
        auto* edit = new TolvaLineEdit(u"Name"_s);
        scene.column->addWidget(new TolvaFieldBox(edit, 10, 10, true));
        const QStringList found = scene.findings();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u"\n"_s)));
        const TolvaPalette palette(dark);
        QCOMPARE(edit->palette().color(QPalette::PlaceholderText), palette.placeholderOn(palette.chip()));
    }

    // A paint that dims a text on purpose needs 2:1 for it, no more; a sign
    // without letters (a tick) is a picture and is not read.
    void dimmedWhilePainting()
    {
        InkWindow scene(true);
        auto* painted = new DimmingPainter;
        painted->setObjectName(u"painted"_s);
        scene.column->addWidget(painted);
        const QStringList found = scene.findings();
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.first().startsWith(u"DimmingPainter#painted \"too faint\""_s), qPrintable(found.first()));
        QVERIFY2(found.first().endsWith(u"needs 2.0:1"_s), qPrintable(found.first()));
    }

    // Texts drawn as pictures are read only when the check is asked to, where
    // their pictures land; outside a check telling them costs a flag.
    void picturedTexts()
    {
        InkWindow scene(true);
        auto* painted = new PicturePainter;
        painted->setObjectName(u"pictured"_s);
        scene.column->addWidget(painted);
        QVERIFY(scene.findings().isEmpty());
        QVERIFY(!TextInk::reading());
        TextInk::setReadsPictures(true);
        const QStringList found = scene.findings();
        TextInk::setReadsPictures(false);
        QVERIFY2(found.size() == 4, qPrintable(found.join(u"\n"_s)));
        QVERIFY2(found.value(0).startsWith(u"PicturePainter#pictured \"tree faint\""_s), qPrintable(found.value(0)));
        QVERIFY2(found.value(1).startsWith(u"PicturePainter#pictured \"tree over\""_s), qPrintable(found.value(1)));
        QVERIFY2(found.value(2).startsWith(u"PicturePainter#pictured \"tree edge\""_s), qPrintable(found.value(2)));
        QVERIFY2(found.value(3).startsWith(u"PicturePainter#pictured \"kept faint\""_s), qPrintable(found.value(3)));
        // Where the view's picture landed: beside the clear text, in the window's coordinates.
        const QPoint at = painted->mapTo(&scene.window, QPoint(108, 30));
        QVERIFY2(found.value(0).contains(u" at %1,%2:"_s.arg(at.x()).arg(at.y())), qPrintable(found.value(0)));
        QVERIFY(!TextInk::reading());
    }

    // A text under a card laid over it is not read where it lies.
    void coveredTexts()
    {
        InkWindow scene(true);
        auto* hidden = plainLabel(u"Under the sheet"_s, QColor(u"#2b2b2b"_s), QColor(u"#2b2b2b"_s));
        scene.column->addWidget(hidden);
        auto* sheet = new QWidget(&scene.window);
        sheet->setAutoFillBackground(true);
        scene.window.show();
        sheet->setGeometry(scene.window.rect());
        sheet->show();
        const QStringList found = scene.findings();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u"\n"_s)));
    }
    // Of a text an opaque fill half covers (an hour label under the current
    // time's badge), the part that shows is read against the ground it
    // shows on; what lies under the fill is not seen.
    void halfCoveredTexts()
    {
        InkWindow scene(true);
        auto* painted = new BadgePainter;
        painted->setObjectName(u"badged"_s);
        scene.column->addWidget(painted);
        TextInk::setReadsPictures(true);
        const QStringList found = scene.findings();
        TextInk::setReadsPictures(false);
        QVERIFY2(found.size() == 1, qPrintable(found.join(u"\n"_s)));
        QVERIFY2(found.first().startsWith(u"BadgePainter#badged \"12 AM faint\""_s), qPrintable(found.first()));
        QVERIFY2(found.first().contains(u" on #2b2b2b "_s), qPrintable(found.first()));
    }

    // Opaque fills laid edge to edge between pixels hide what lies under
    // them as one fill would; a gap between them shows the text, read on the
    // ground it shows on.
    void seamCoveredTexts_data()
    {
        QTest::addColumn<double>("gap");
        QTest::addColumn<bool>("read");
        QTest::newRow("edge to edge") << 0.0 << false;
        QTest::newRow("apart") << 4.0 << true;
    }
    void seamCoveredTexts()
    {
        QFETCH(double, gap);
        QFETCH(bool, read);
        InkWindow scene(true);
        auto* painted = new SeamPainter(gap);
        painted->setObjectName(u"seamed"_s);
        scene.column->addWidget(painted);
        TextInk::setReadsPictures(true);
        const QStringList found = scene.findings();
        TextInk::setReadsPictures(false);
        QVERIFY2(found.size() == (read ? 1 : 0), qPrintable(found.join(u"\n"_s)));
        if (read) {
            QVERIFY2(found.first().startsWith(u"SeamPainter#seamed \"under the seam\""_s), qPrintable(found.first()));
            QVERIFY2(found.first().contains(u" on #2b2b2b "_s), qPrintable(found.first()));
        }
    }
};

TOLVA_TEST_MAIN(TestTextInk)
#include "tst_TextInk.moc"
