/*
 * Drives text layers through their public setters and displayIfNeeded(), then judges them by
 * needsDisplay(), by the pixels of contents() or by the band and size they compute. The redraw
 * hold, the frame clock and the reduced-motion override are shared by all layers, so init() puts
 * them in a known state and the tests move time themselves with advance(). Tests of the hold
 * depend on the order of their steps: a layer has to be drawn once before there is an old picture
 * to keep.
 */
#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/RichText.h"
#include "canvas/TextLayer.h"
#include "canvas/TextSetter.h"
#include "canvas/Transaction.h"
#include "ui/style/Animator.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"
#include "ui/style/PanelSlide.h"

#include <QImage>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The layer comes back already drawn once, so a later needsDisplay() speaks only of what the test
// did afterwards.
std::shared_ptr<TextLayer> shownText(const QString& text, const QRectF& frame)
{
    auto layer = TextLayer::make();
    layer->setFrame(frame);
    layer->setString(text);
    layer->displayIfNeeded();
    return layer;
}

// The strongest alpha in three pixel columns of a picture, from x.
int columnAlpha(const QImage& image, int x)
{
    // A null image has no rows, so the answer is then 0, the same as for a fully clear strip.
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        // The clamp keeps the strip inside the picture: from x = 58 in a picture 60 wide only
        // columns 58 and 59 are read.
        for (int c = x; c < std::min(x + 3, image.width()); ++c)
            most = std::max(most, qAlpha(image.pixel(c, y)));
    }
    return most;
}

// The font is fixed, so two values made here differ only by their characters or their colour.
RichText rich(const QString& text, const QColor& colour = Qt::red)
{
    return RichText(text, TextLayer::systemFont(12), colour);
}

using Change = std::function<void(TextLayer&)>;

} // namespace

// The macro specialises a Qt template, so it has to stand outside the anonymous namespace that
// holds the alias.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(TextLayer::Alignment)

class TestTextLayer : public QObject {
    Q_OBJECT

    FrameClock& clock() { return FrameClock::shared(); }

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    // Qt Test runs this before every test function and again before every data row, so no row sees
    // the hold or the time left by the one before.
    void init()
    {
        clock().setManual(true);
        clock().reset();
        TextLayer::resetHoldForTesting();
        // False forces full motion whatever the machine's own setting is; the slide test's times
        // and the action test's first check count on it.
        Motion::setReducedOverride(false);
        Animator::setAnimationsEnabled(true);
    }

    // Runs after a failed test as well, so a hold or an override left behind by an early return
    // does not reach the next one.
    void cleanup()
    {
        TextLayer::resetHoldForTesting();
        Motion::setReducedOverride(std::nullopt);
    }

    // Setting a value asks for a redraw only when the picture can change.
    void settersRedrawOnlyOnChange_data()
    {
        // "prepare" runs before the layer is drawn again, "change" after it, and "redraws" is what
        // needsDisplay() must then say.
        QTest::addColumn<Change>("prepare");
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("redraws");
        // A table cell must have exactly its column's type, which is why this is declared as
        // Change and the bare lambdas below are wrapped in Change(...).
        const Change nothing = [](TextLayer&) {};
        QTest::newRow("equal plain text")
            << nothing << Change([](TextLayer& l) { l.setString(u"Standup"_s); }) << false;
        QTest::newRow("other plain text")
            << nothing << Change([](TextLayer& l) { l.setString(u"Standup!"_s); }) << true;
        // Equal characters are not enough: going from plain to rich counts as a change of the
        // value.
        QTest::newRow("plain to rich, same characters")
            << nothing << Change([](TextLayer& l) { l.setString(rich(u"Standup"_s)); }) << true;
        QTest::newRow("equal rich text") << Change([](TextLayer& l) { l.setString(rich(u"A"_s)); })
                                         << Change([](TextLayer& l) { l.setString(rich(u"A"_s)); }) << false;
        QTest::newRow("rich text in another colour")
            << Change([](TextLayer& l) { l.setString(rich(u"A"_s)); })
            << Change([](TextLayer& l) { l.setString(rich(u"A"_s, Qt::blue)); }) << true;
        QTest::newRow("no text to none") << Change([](TextLayer& l) { l.setString(TextValue()); })
                                         << Change([](TextLayer& l) { l.setString(TextValue()); }) << false;
        // The only row where repeating an equal value is still expected to ask for a redraw.
        QTest::newRow("same font") << Change([](TextLayer& l) { l.setFont(TextLayer::systemFont(12)); })
                                   << Change([](TextLayer& l) { l.setFont(TextLayer::systemFont(12)); }) << true;
        // Choosing Middle is expected to leave the drawn picture as it is.
        QTest::newRow("truncation") << nothing
                                    << Change([](TextLayer& l) { l.setTruncationMode(TextLayer::Truncation::Middle); })
                                    << false;
        QTest::newRow("no colour to none")
            << nothing << Change([](TextLayer& l) { l.setForegroundColor(std::nullopt); }) << false;
        QTest::newRow("equal colour") << Change([](TextLayer& l) { l.setForegroundColor(QColor(10, 20, 30)); })
                                      << Change([](TextLayer& l) { l.setForegroundColor(QColor(10, 20, 30)); })
                                      << false;
        QTest::newRow("no colour to a colour")
            << nothing << Change([](TextLayer& l) { l.setForegroundColor(QColor(Qt::red)); }) << true;
        // Relies on 12 being the size of a layer whose font was never set, just as the wrapping
        // and paragraph rows below rely on false.
        QTest::newRow("same font size") << nothing << Change([](TextLayer& l) { l.setFontSize(12); }) << false;
        QTest::newRow("other font size") << nothing << Change([](TextLayer& l) { l.setFontSize(13); }) << true;
        QTest::newRow("line height set") << nothing << Change([](TextLayer& l) { l.setLineHeight(14); }) << true;
        QTest::newRow("same line height") << Change([](TextLayer& l) { l.setLineHeight(14); })
                                          << Change([](TextLayer& l) { l.setLineHeight(14); }) << false;
        QTest::newRow("same wrapping") << nothing << Change([](TextLayer& l) { l.setWrapped(false); }) << false;
        QTest::newRow("wrapping") << nothing << Change([](TextLayer& l) { l.setWrapped(true); }) << true;
        QTest::newRow("clipping") << nothing << Change([](TextLayer& l) { l.setClips(true); }) << true;
        QTest::newRow("alignment") << nothing
                                   << Change([](TextLayer& l) { l.setAlignmentMode(TextLayer::Alignment::Right); })
                                   << true;
        QTest::newRow("same paragraphs") << nothing << Change([](TextLayer& l) { l.setKeepsParagraphs(false); })
                                         << false;
        // Repeats the frame that settersRedrawOnlyOnChange() gives the layer; change the two
        // together, or this row and the next two test something else.
        QTest::newRow("same frame") << nothing << Change([](TextLayer& l) { l.setFrame(QRectF(5, 5, 80, 16)); })
                                    << false;
        // Only the origin differs, and the picture holds just the 80 by 16 inside, so it stays
        // valid.
        QTest::newRow("moved only") << nothing << Change([](TextLayer& l) { l.setFrame(QRectF(50, 9, 80, 16)); })
                                    << false;
        QTest::newRow("resized") << nothing << Change([](TextLayer& l) { l.setFrame(QRectF(5, 5, 81, 16)); }) << true;
    }

    void settersRedrawOnlyOnChange()
    {
        QFETCH(Change, prepare);
        QFETCH(Change, change);
        QFETCH(bool, redraws);
        auto layer = shownText(u"Standup"_s, QRectF(5, 5, 80, 16));
        prepare(*layer);
        // Clears whatever prepare asked for; without this a row expecting a redraw could pass
        // because of its preparation alone.
        layer->displayIfNeeded();
        QVERIFY(!layer->needsDisplay());
        change(*layer);
        QCOMPARE(layer->needsDisplay(), redraws);
    }

    // Rich text keeps its own fonts and colours whatever the layer's plain-text settings say.
    void richTextUsesItsOwnColours()
    {
        auto layer = TextLayer::make();
        layer->setFrame(QRectF(0, 0, 60, 20));
        // The plain-text colour is blue, so any strong blue pixel would show that it had leaked
        // into the rich text.
        layer->setForegroundColor(QColor(Qt::blue));
        layer->setString(rich(u"MMMM"_s, QColor(255, 0, 0)));
        layer->displayIfNeeded();
        // This format keeps colour apart from alpha, so the channel limits below mean the same at
        // any coverage.
        const QImage image = layer->contents().convertToFormat(QImage::Format_ARGB32);
        bool red = false;
        bool blue = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = QColor::fromRgba(image.pixel(x, y));
                // Only nearly opaque pixels count, which leaves out the soft edges of the glyphs.
                red |= c.alpha() > 200 && c.red() > 200 && c.blue() < 50;
                blue |= c.alpha() > 200 && c.blue() > 200 && c.red() < 50;
            }
        }
        // Needed beside the blue check, since a blank picture would pass that one too.
        QVERIFY(red);
        QVERIFY(!blue);
    }

    // The fade decision: 0.5 pt of tolerance, never on a layer 14 pt wide, the last whole line when wrapped.
    void fadeBand_data()
    {
        QTest::addColumn<QSizeF>("bounds");
        QTest::addColumn<QSizeF>("measured");
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<double>("lineHeight"); // 0: none
        QTest::addColumn<QRectF>("band"); // empty: no fade
        QTest::newRow("fits") << QSizeF(100, 16) << QSizeF(90, 16) << false << 0.0 << QRectF();
        // 100.5 - 100 is exactly the tolerance, so there is no band; the next row, 0.6 over, gets
        // one from 100 - 14 = 86.
        QTest::newRow("0.5 over") << QSizeF(100, 16) << QSizeF(100.5, 16) << false << 0.0 << QRectF();
        QTest::newRow("0.6 over") << QSizeF(100, 16) << QSizeF(100.6, 16) << false << 0.0 << QRectF(86, 0, 14, 16);
        QTest::newRow("14 wide") << QSizeF(14, 16) << QSizeF(300, 16) << false << 0.0 << QRectF();
        // Just wider than the band itself, so the band starts at 14.5 - 14 = 0.5 and leaves almost
        // nothing unfaded.
        QTest::newRow("14.5 wide") << QSizeF(14.5, 16) << QSizeF(300, 16) << false << 0.0 << QRectF(0.5, 0, 14, 16);
        // The text is narrow enough at 40, but 30 is taller than 16, and that alone brings the
        // fade.
        QTest::newRow("too tall, one line")
            << QSizeF(100, 16) << QSizeF(40, 30) << false << 0.0 << QRectF(86, 0, 14, 16);
        // Two whole lines of 14 fit in 40, the second from 14 to 28, so only that line fades and
        // not the cut one under it.
        QTest::newRow("wrapped, last whole line")
            << QSizeF(100, 40) << QSizeF(98, 56) << true << 14.0 << QRectF(86, 14, 14, 14);
        // Without a line height the last line cannot be placed, so the band takes the full height
        // of 40.
        QTest::newRow("wrapped, no line height")
            << QSizeF(100, 40) << QSizeF(98, 56) << true << 0.0 << QRectF(86, 0, 14, 40);
    }

    void fadeBand()
    {
        QFETCH(QSizeF, bounds);
        QFETCH(QSizeF, measured);
        QFETCH(bool, wrapped);
        QFETCH(double, lineHeight);
        QFETCH(QRectF, band);
        const auto got = TextLayer::fadeBand(
            bounds, measured, wrapped, lineHeight > 0 ? std::optional<double>(lineHeight) : std::nullopt);
        // A missing band turns into an empty rectangle, the form in which the table writes "no
        // fade".
        QCOMPARE(got.value_or(QRectF()), band);
    }

    // Drawn: a long line fades to nothing at the right edge; a layer 14 wide is only cut.
    void fadeErasesTheEnd()
    {
        const QString text = u"MMMMMMMMMMMMMMMMMMMMMMMM"_s;
        auto wide = shownText(text, QRectF(0, 0, 60, 18));
        const QImage faded = wide->contents();
        // Column 20 lies well left of the band, which starts at 60 - 14 = 46, so the ink must
        // still be strong there.
        QVERIFY2(columnAlpha(faded, 20) > 150, qPrintable(QString::number(columnAlpha(faded, 20))));
        QVERIFY2(columnAlpha(faded, 58) < 40, qPrintable(QString::number(columnAlpha(faded, 58))));

        // The same text in 14 points gets no band, so its last three columns, 11 to 13, keep
        // strong ink.
        auto narrow = shownText(text, QRectF(0, 0, 14, 18));
        QVERIFY2(columnAlpha(narrow->contents(), 11) > 150,
            qPrintable(QString::number(columnAlpha(narrow->contents(), 11))));
    }

    // With paragraphs kept, an unstyled paragraph gets 14-point lines whatever the layer's line height.
    void keptParagraphs()
    {
        RichText text(u"One"_s, TextLayer::systemFont(12), Qt::black);
        // The leading newline ends the first paragraph, so the style given here belongs to "Two"
        // alone.
        text.append(u"\nTwo"_s, TextLayer::systemFont(10), Qt::black, TextParagraph { 12, 2, 0 });
        TextStyle style;
        style.lineHeight = 30;
        style.keepsParagraphs = true;
        // 14 for the unstyled line, then 2 of spacing and a line of 12 for the styled one: 28 in
        // all, with the layer's 30 unused.
        QCOMPARE(TextSetter(text, style, 100).size().height(), 14.0 + 2 + 12);
        style.keepsParagraphs = false;
        // Once paragraphs are not kept, both lines take the layer's height: 2 × 30 = 60.
        QCOMPARE(TextSetter(text, style, 100).size().height(), 60.0);
    }

    // Natural, left and justified all draw from the left edge.
    void alignment_data()
    {
        QTest::addColumn<TextLayer::Alignment>("alignment");
        QTest::addColumn<bool>("fromLeft");
        QTest::newRow("natural") << TextLayer::Alignment::Natural << true;
        QTest::newRow("left") << TextLayer::Alignment::Left << true;
        QTest::newRow("justified") << TextLayer::Alignment::Justified << true;
        QTest::newRow("right") << TextLayer::Alignment::Right << false;
        QTest::newRow("centre") << TextLayer::Alignment::Center << false;
    }

    void alignment()
    {
        QFETCH(TextLayer::Alignment, alignment);
        QFETCH(bool, fromLeft);
        auto layer = TextLayer::make();
        // Far wider than two letters, so right-aligned or centred text begins well beyond the
        // columns looked at below.
        layer->setFrame(QRectF(0, 0, 200, 18));
        layer->setAlignmentMode(alignment);
        layer->setString(u"MM"_s);
        layer->displayIfNeeded();
        int left = 0;
        // Each call reads three columns, so the loop covers 0 to 7, enough to allow for the blank
        // space before the first stem.
        for (int x = 0; x < 6; ++x)
            left = std::max(left, columnAlpha(layer->contents(), x));
        QCOMPARE(left > 100, fromLeft);
    }

    // A hold keeps the old picture of a widened layer; a new height or text draws at once.
    void holdKeepsWidthChanges()
    {
        auto layer = shownText(u"Standup"_s, QRectF(0, 0, 80, 16));
        QCOMPARE(layer->contents().width(), 80);
        TextLayer::holdRedraw(1);
        // Width and colour change together here, and the hold puts off both.
        layer->setFrame(QRectF(0, 0, 120, 16));
        layer->setForegroundColor(QColor(Qt::red));
        layer->displayIfNeeded();
        QCOMPARE(layer->contents().width(), 80);
        // The held layer counts as displayed although its picture is old; the hold has to ask
        // again when it ends.
        QVERIFY(!layer->needsDisplay());

        // The height goes from 16 to 20, which breaks through the hold and draws at the full new
        // size.
        layer->setFrame(QRectF(0, 0, 120, 20));
        layer->displayIfNeeded();
        QCOMPARE(layer->contents().size(), QSize(120, 20));

        layer->setFrame(QRectF(0, 0, 150, 20));
        layer->displayIfNeeded();
        QCOMPARE(layer->contents().width(), 120);
        // The frame has been 150 wide since the step before; the new text is what finally draws it
        // at that width.
        layer->setString(u"Review"_s);
        layer->displayIfNeeded();
        QCOMPARE(layer->contents().width(), 150);

        layer->setFrame(QRectF(0, 0, 170, 20));
        layer->displayIfNeeded();
        QCOMPARE(layer->contents().width(), 150);
        // Passes the end at 1 s, and the release marks the waiting layer for display without
        // drawing it.
        clock().advance(1.05);
        QVERIFY(!TextLayer::isHeld());
        QVERIFY(layer->needsDisplay());
        layer->displayIfNeeded();
        QCOMPARE(layer->contents().width(), 170);
    }

    void neverDrawnLayerDrawsDuringHold()
    {
        TextLayer::holdRedraw(1);
        // There is no earlier picture to keep, so the first draw goes through in spite of the
        // hold.
        auto layer = shownText(u"Standup"_s, QRectF(0, 0, 80, 16));
        QVERIFY(!layer->contents().isNull());
    }

    // The hold ends after the latest call's time, even when an earlier call asked for longer.
    void laterHoldReplacesTheEnd()
    {
        TextLayer::holdRedraw(1);
        clock().advance(0.2);
        // Moves the end from 1.0 to 0.2 + 0.1 = 0.3, so at 0.35 nothing is held any more.
        TextLayer::holdRedraw(0.1);
        clock().advance(0.15);
        QVERIFY(!TextLayer::isHeld());
    }

    void heldLayerIsNotKeptAlive()
    {
        auto layer = shownText(u"Standup"_s, QRectF(0, 0, 80, 16));
        TextLayer::holdRedraw(1);
        layer->setFrame(QRectF(0, 0, 90, 16));
        // The draw is put off here, which leaves the layer waiting for the release when its last
        // owner lets go.
        layer->displayIfNeeded();
        std::weak_ptr<TextLayer> weak = layer;
        layer.reset();
        QVERIFY(weak.expired());
        clock().advance(1.1); // the release meets a layer that is gone
        QVERIFY(!TextLayer::isHeld());
    }

    // A panel slide holds text redraws for its length plus 0.05 s.
    void panelSlideHolds()
    {
        // The slide's state is shared too, and init() does not reset it, so this test does so at
        // both ends.
        PanelSlide::resetForTesting();
        TextLayer::installRedrawHold();
        PanelSlide::begin(0.3);
        QVERIFY(TextLayer::isHeld());
        // Motion::t gives the slide's real length. The hold lasts 0.05 longer, so it is still on
        // at 0.02 past the slide and over at 0.07.
        clock().advance(Motion::t(0.3) + 0.02);
        QVERIFY(TextLayer::isHeld());
        clock().advance(0.05);
        QVERIFY(!TextLayer::isHeld());
        PanelSlide::resetForTesting();
    }

    // Moving and resizing never animate; under reduced motion a fade still does.
    void actions()
    {
        auto layer = TextLayer::make();
        QVERIFY(!layer->action(LayerKey::Frame));
        {
            Transaction transaction;
            QVERIFY(layer->action(LayerKey::Opacity));
            // Stays in force after the block, until cleanup() lifts it.
            Motion::setReducedOverride(true);
            QVERIFY(layer->action(LayerKey::Opacity));
            QVERIFY(!layer->action(LayerKey::CornerRadius));
        }
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here as well.
TOLVA_TEST_MAIN(TestTextLayer)
#include "tst_TextLayer.moc"
