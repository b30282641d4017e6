// The pure rules of the settings kit and the shared curves: tables, no widgets.

#include "TestMain.h"
#include "TestMetaTypes.h"
#include "ui/controls/Chip.h"
#include "ui/controls/FlowLayout.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/settings/SECountSelect.h"
#include "ui/settings/SEMultiSelect.h"
#include "ui/settings/SENumberField.h"
#include "ui/settings/SESelect.h"
#include "ui/settings/SETagsInput.h"
#include "ui/style/Animation.h"
#include "ui/style/Animator.h"
#include "ui/style/Color.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

// Test table cells are stored by metatype, so readNumber can only use Reading as a column once it
// is declared. The macro specialises a global Qt template and therefore has to stay outside the
// anonymous namespace below.
Q_DECLARE_METATYPE(SENumberField::Reading)

namespace {

// Builds one option per id, in the given order and with repeats kept. The second field is the id
// in upper case ("a" gives "A"), so a mix-up of the two fields would show.
QList<SEOption> options(const QStringList& ids)
{
    QList<SEOption> list;
    for (const QString& id : ids)
        list.append({ id, id.toUpper(), std::nullopt });
    return list;
}

using Kind = SENumberField::Reading::Kind;

SENumberField::Reading number(double value)
{
    return { Kind::number, value };
}

} // namespace

// A slot with a partner named *_data runs once per row of that table: QFETCH reads the inputs by
// column name and QTEST compares a result with the expected column. Column names are plain
// strings, so a renamed column must be changed in both functions.
class TestSERules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, also when a check failed
    // and returned early. That keeps an override set by one test from reaching the next.
    void cleanup() { Motion::setReducedOverride(std::nullopt); }

    // The slide lasts Motion::t of its nominal length, and nothing under reduced motion.
    void slideDurations_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<double>("duration");
        // Lengths up to 0.2 s stay as they are and longer ones are divided by 1.5, so the result
        // drops at the limit: 0.2 stays 0.2, but 0.21 becomes 0.14.
        QTest::newRow("0.2 unchanged") << 0.2 << false << 0.2;
        QTest::newRow("0.21 sped up") << 0.21 << false << 0.14;
        QTest::newRow("0.25") << 0.25 << false << 0.25 / 1.5;
        QTest::newRow("0.35") << 0.35 << false << 0.35 / 1.5;
        // A negative length makes the test call ovSlide() without an argument, whose nominal
        // length is 0.5 s, or about 0.333 s after the division.
        QTest::newRow("default") << -1.0 << false << 0.5 / 1.5;
        QTest::newRow("reduced") << 0.5 << true << 0.0;
        QTest::newRow("reduced default") << -1.0 << true << 0.0;
    }
    void slideDurations()
    {
        QFETCH(double, seconds);
        QFETCH(bool, reduced);
        // Set for the false rows too, so that the result doesn't depend on the desktop's own
        // motion setting.
        Motion::setReducedOverride(reduced);
        const Animation slide = seconds < 0 ? Animation::ovSlide() : Animation::ovSlide(seconds);
        QTEST(slide.duration(), "duration");
        // Holds for the reduced rows as well: a slide of zero length is still a Bezier. Only the
        // sampling below needs a length above zero.
        QCOMPARE(slide.kind(), Animation::Kind::Bezier);
        // The curve is the window slide's: both sample the same points.
        if (slide.duration() > 0)
            QVERIFY(std::abs(slide.progress(slide.duration() * 0.3) - Motion::slide(0.3)) < 1e-6);
    }

    // The fade-out keeps its 0.2667 s and runs even under reduced motion, where others jump.
    void fadeOutRunsUnderReducedMotion()
    {
        Motion::setReducedOverride(true);
        QVERIFY(std::abs(Animation::ovFadeOut().duration() - 0.4 / 1.5) < 1e-9);
        // In manual mode time moves only through advance(), so the checks between two steps don't
        // depend on how fast the machine runs.
        FrameClock::shared().setManual(true);
        Animator fade(1);
        fade.animateTo(0, Animation::ovFadeOut(), {});
        QVERIFY(fade.isRunning());
        // The fade lasts about 0.267 s. After 0.1 s it is under way; the next 0.2 s bring it to
        // 0.3 s, past the end, where the value must be exactly 0 with no overshoot.
        FrameClock::shared().advance(0.1);
        QVERIFY(fade.value() > 0 && fade.value() < 1);
        FrameClock::shared().advance(0.2);
        QCOMPARE(fade.value(), 0.0);
        // The contrast case under the same override: an ordinary ease-out sits at its target at
        // once, without the clock being advanced.
        Animator slide(1);
        slide.animateTo(0, Animation::easeOut(0.3), {});
        QVERIFY(!slide.isRunning());
        QCOMPARE(slide.value(), 0.0);
        // The clock is shared by the whole process, so it is cleared and put back on real time for
        // whatever runs next.
        FrameClock::shared().reset();
        FrameClock::shared().setManual(false);
    }

    // Measuring: rows wrap at the proposed width (300 when open), the widest row
    // counts its trailing spacing, capped at the proposal.
    void flowMeasure_data()
    {
        QTest::addColumn<QList<QSizeF>>("sizes");
        QTest::addColumn<double>("width"); // negative: open
        QTest::addColumn<QSizeF>("measured");
        // With no children there is no row, so no spacing is counted either.
        QTest::newRow("none") << QList<QSizeF> {} << 120.0 << QSizeF(0, 0);
        // Two children fit: 50 + 4 + 50 + 4 = 108, trailing spacing included. A third would end at
        // 158, past 120, so it starts a second row and the height is 20 + 4 + 20 = 44.
        QTest::newRow("three 50s in 120")
            << QList<QSizeF> { { 50, 20 }, { 50, 20 }, { 50, 20 } } << 120.0 << QSizeF(108, 44);
        // Two children take 140 + 4 + 140 + 4 = 288. The third would end at 428, past the 300 used
        // when no width is proposed.
        QTest::newRow("open wraps at 300")
            << QList<QSizeF> { { 140, 20 }, { 140, 20 }, { 140, 20 } } << -1.0 << QSizeF(288, 44);
        QTest::newRow("oversize child") << QList<QSizeF> { { 400, 20 } } << 120.0 << QSizeF(120, 20);
        // A row is as high as its tallest child: 30 + 4 + 20 = 54.
        QTest::newRow("tall child sets the row")
            << QList<QSizeF> { { 50, 20 }, { 50, 30 }, { 50, 20 } } << 120.0 << QSizeF(108, 54);
    }
    void flowMeasure()
    {
        QFETCH(QList<QSizeF>, sizes);
        QFETCH(double, width);
        const std::optional<double> proposal = width < 0 ? std::nullopt : std::optional<double>(width);
        QTEST(FlowLayout::measure(sizes, 4, proposal), "measured");
    }

    // Placing: top-aligned rows; an oversize child alone on its row, offered the bounds' width.
    void flowPlace()
    {
        // Frames come back in the order of the sizes. With a spacing of 4 and bounds from x 10 to
        // 130, the second child starts at 10 + 50 + 4 = 64; the third would run from 118 to 168
        // and wraps.
        const QList<QSizeF> sizes { { 50, 20 }, { 50, 30 }, { 50, 20 }, { 400, 20 }, { 30, 20 } };
        const QList<QRectF> frames = FlowLayout::place(sizes, 4, QRectF(10, 5, 120, 200));
        QCOMPARE(frames.size(), 5);
        QCOMPARE(frames[0], QRectF(10, 5, 50, 20));
        QCOMPARE(frames[1], QRectF(64, 5, 50, 30));
        QCOMPARE(frames[2], QRectF(10, 39, 50, 20)); // 30 + 4 below the row's top
        // The 400 wide child can't share the row above, so it starts at 39 + 20 + 4 = 63 and is
        // cut to the bounds' 120. It fills that row, which pushes the last child down to 63 + 20 +
        // 4 = 87.
        QCOMPARE(frames[3], QRectF(10, 63, 120, 20));
        QCOMPARE(frames[4], QRectF(10, 87, 30, 20));
    }

    // Toggling a pick: unknown ids stay, repeats go together, a new id goes last.
    void toggles_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("add at end") << QStringList { u"b"_s, u"ghost"_s } << u"a"_s
                                    << QStringList { u"b"_s, u"ghost"_s, u"a"_s };
        QTest::newRow("remove keeps unknown")
            << QStringList { u"ghost"_s, u"a"_s, u"b"_s } << u"a"_s << QStringList { u"ghost"_s, u"b"_s };
        // If only the first "a" went, the option would still count as picked after being switched
        // off.
        QTest::newRow("repeats removed together")
            << QStringList { u"a"_s, u"b"_s, u"a"_s } << u"a"_s << QStringList { u"b"_s };
    }
    void toggles()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, id);
        // toggled() gets no list of options, so it can't tell a known id from an unknown one; it
        // only looks for the id in the selection.
        QTEST(SEMultiSelect::toggled(selected, id), "result");
    }

    // Pills follow the options' order, not the selection's; unknown ids show nothing.
    void chosenInOptionOrder()
    {
        // The selection names c before a, yet a comes out first.
        const QList<SEOption> chosen
            = SEMultiSelect::chosen(options({ u"a"_s, u"b"_s, u"c"_s }), { u"c"_s, u"ghost"_s, u"a"_s });
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen[0].id, u"a"_s);
        QCOMPARE(chosen[1].id, u"c"_s);
    }

    // The count select's face: distinct known ids, with the noun for the count.
    void countFace_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("face");
        QTest::newRow("none") << QStringList {} << u"0 calendars"_s;
        QTest::newRow("one") << QStringList { u"a"_s } << u"1 calendar"_s;
        // "h" is found only in the hidden list and still counts, because the face covers both
        // lists.
        QTest::newRow("two") << QStringList { u"a"_s, u"h"_s } << u"2 calendars"_s;
        QTest::newRow("unknown ignored") << QStringList { u"ghost"_s, u"a"_s } << u"1 calendar"_s;
        // An option listed both as shown and hidden is one choice.
        QTest::newRow("in both lists once") << QStringList { u"both"_s } << u"1 calendar"_s;
        QTest::newRow("repeated id once") << QStringList { u"a"_s, u"a"_s } << u"1 calendar"_s;
    }
    void countFace()
    {
        QFETCH(QStringList, selected);
        // "both" is put in the two lists on purpose: adding up the matches of each list would
        // count it twice.
        const QList<SEOption> shown = options({ u"a"_s, u"b"_s, u"both"_s });
        const QList<SEOption> hidden = options({ u"h"_s, u"both"_s });
        const int count = SECountSelect::count(shown, hidden, selected);
        QTEST(SECountSelect::faceText(count, { u"calendar"_s, u"calendars"_s }), "face");
    }

    // The plain select's face: groups replace the flat list; no match shows nothing.
    void selectFace()
    {
        // Id "a" has a different title in the flat list and in the groups, so the face shows which
        // of the two was searched.
        const QList<SESelect::Option> flat { { u"a"_s, u"Alpha"_s }, { u"b"_s, u"Beta"_s } };
        const QList<SESelect::Group> groups { { u"One"_s, { { u"c"_s, u"Gamma"_s } } },
            { u"Two"_s, { { u"a"_s, u"Other alpha"_s } } } };
        QCOMPARE(SESelect::faceText(flat, std::nullopt, u"b"_s), u"Beta"_s);
        QCOMPARE(SESelect::faceText(flat, groups, u"a"_s), u"Other alpha"_s);
        // "b" exists in the flat list, but there is no falling back to it once groups are given.
        QCOMPARE(SESelect::faceText(flat, groups, u"b"_s), QString());
        // An empty list of groups still replaces the flat list. Only nullopt means that there are
        // no groups.
        QCOMPARE(SESelect::faceText(flat, QList<SESelect::Group> {}, u"a"_s), QString());
        QCOMPARE(SESelect::faceText(flat, std::nullopt, std::nullopt), QString());
        QCOMPARE(SESelect::candidates(flat, groups).size(), 2);
    }

    // Reading a typed number, the same in every locale: the comma is always
    // the decimal point, never a grouping.
    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<SENumberField::Reading>("reading");
        const QString us = u"en_US"_s;
        const QString de = u"de_DE"_s;
        // Blank text expects a default-built Reading instead of this one, so an emptied field and
        // a mistyped one are separate cases in the table.
        const SENumberField::Reading unreadable { Kind::unreadable, 0 };
        QTest::newRow("12") << u"12"_s << false << us << number(12);
        QTest::newRow("12.4") << u"12.4"_s << false << us << number(12);
        QTest::newRow("12,5 rounds up") << u"12,5"_s << false << us << number(13);
        // Halves round away from zero in both directions: 2.5 gives 3 and -2.5 gives -3, where
        // rounding to even would give 2 and -2.
        QTest::newRow("2.5 away from zero") << u"2.5"_s << false << us << number(3);
        QTest::newRow("-2.5 away from zero") << u"-2.5"_s << false << us << number(-3);
        QTest::newRow("-3") << u"-3"_s << false << us << number(-3);
        QTest::newRow("+5") << u"+5"_s << false << us << number(5);
        QTest::newRow("spaces and tabs") << u" \t7 "_s << false << us << number(7);
        QTest::newRow("no-break space after") << u"5\u00A0"_s << false << us << number(5);
        QTest::newRow("narrow and ideographic spaces") << u"\u202F5\u3000"_s << false << us << number(5);
        QTest::newRow("only a no-break space") << u"\u00A0"_s << false << us << SENumberField::Reading {};
        QTest::newRow("exponent") << u"1e3"_s << false << us << number(1000);
        QTest::newRow("empty") << u"  "_s << false << us << SENumberField::Reading {};
        QTest::newRow("abc") << u"abc"_s << false << us << unreadable;
        // Common number parsers accept "nan" and "inf" as doubles, but a field value must be
        // finite.
        QTest::newRow("nan") << u"nan"_s << false << us << unreadable;
        QTest::newRow("inf") << u"inf"_s << false << us << unreadable;
        QTest::newRow("-inf") << u"-inf"_s << false << us << unreadable;
        // 1e400 is beyond the largest double, about 1.8e308, and is refused instead of becoming
        // infinity.
        QTest::newRow("overflow") << u"1e400"_s << false << us << unreadable;
        QTest::newRow("two signs") << u"+-5"_s << false << us << unreadable;
        QTest::newRow("trailing text") << u"12kg"_s << false << us << unreadable;
        // Spaces and tabs are trimmed at the ends, but a line break is not, so it stays in the
        // text and spoils the number.
        QTest::newRow("line break kept") << u"12\n"_s << false << us << unreadable;
        QTest::newRow("no-break space inside") << u"1\u00A0000"_s << false << de << unreadable;
        QTest::newRow("decimal 2,25") << u"2,25"_s << true << us << number(2.25);
        // Where the locale groups thousands with "," as well.
        QTest::newRow("1,000 at en_US") << u"1,000"_s << false << us << number(1);
        // The comma is read as a point, so "1,000" is 1.000, or 1, even though en_US would read it
        // as a thousand.
        QTest::newRow("1,000 at de_DE") << u"1,000"_s << false << de << number(1);
        QTest::newRow("1,5 decimal at en_US") << u"1,5"_s << true << us << number(1.5);
        // With each comma taken as a decimal point this has two of them, which is no number.
        // "1,000.5" fails the same way.
        QTest::newRow("12,345,678 at en_US") << u"12,345,678"_s << false << us << unreadable;
        QTest::newRow("1.000.000 at de_DE") << u"1.000.000"_s << false << de << unreadable;
        QTest::newRow("1,00 at en_US") << u"1,00"_s << false << us << number(1);
        QTest::newRow("1,000.5 at en_US") << u"1,000.5"_s << false << us << unreadable;
    }
    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, decimal);
        QFETCH(QString, locale);
        // A default-built QLocale is a copy of the current default, so it has to be taken before
        // setDefault() replaces that.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const SENumberField::Reading reading = SENumberField::read(text, decimal);
        // The default locale is process-wide and QTEST returns from the function on a mismatch, so
        // it is restored before the comparison.
        QLocale::setDefault(before);
        QTEST(reading, "reading");
    }

    // Turning a value back into text. No value gives empty text, and a whole-number field cuts
    // toward zero (2.7 gives 2, -3.9 gives -3), unlike read(), which rounds.
    void formatNumber_data()
    {
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << std::optional<double>() << false << QString();
        QTest::newRow("2.25 decimal") << std::optional<double>(2.25) << true << u"2.25"_s;
        QTest::newRow("2.0 decimal") << std::optional<double>(2.0) << true << u"2"_s;
        QTest::newRow("2.7 whole") << std::optional<double>(2.7) << false << u"2"_s;
        QTest::newRow("-3.9 whole") << std::optional<double>(-3.9) << false << u"-3"_s;
        // The shortest digits that stand for the value, not the full binary expansion of 0.1.
        QTest::newRow("0.1 shortest") << std::optional<double>(0.1) << true << u"0.1"_s;
        // Neither grouping nor an exponent appears. A grouped "10,000" would be read back as 10.
        QTest::newRow("10000") << std::optional<double>(10000) << false << u"10000"_s;
    }
    void formatNumber()
    {
        QFETCH(std::optional<double>, value);
        QFETCH(bool, decimal);
        QTEST(SENumberField::format(value, decimal), "text");
    }

    // Typed text becomes tags: split at commas, trimmed, empties and exact repeats dropped.
    void addedTags_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("word and comma") << QStringList {} << u"red,"_s << QStringList { u"red"_s };
        // The pieces are " a ", " ", "b", "" and " c" with a tab. Trimming leaves two of them
        // empty, and those are dropped.
        QTest::newRow("pasted list") << QStringList {} << u" a , ,b,, c\t"_s << QStringList { u"a"_s, u"b"_s, u"c"_s };
        // The result holds only the new tags, not the ones already there, so a repeat gives an
        // empty list.
        QTest::newRow("exact repeat") << QStringList { u"red"_s } << u"red"_s << QStringList {};
        // Repeats are matched by exact case here, while the suggestions below ignore case: "Red"
        // can be typed next to "red" but wouldn't be suggested.
        QTest::newRow("case differs") << QStringList { u"red"_s } << u"Red"_s << QStringList { u"Red"_s };
        QTest::newRow("only spaces") << QStringList {} << u"   "_s << QStringList {};
        QTest::newRow("space separators")
            << QStringList {} << u"\u00a0red\u3000,\u2009\u00a0"_s << QStringList { u"red"_s };
        QTest::newRow("line break kept") << QStringList {} << u" red\n"_s << QStringList { u"red\n"_s };
    }
    void addedTags()
    {
        QFETCH(QStringList, tags);
        QFETCH(QString, text);
        QTEST(SETagsInput::added(tags, text), "added");
    }

    // Suggestions: not a tag ignoring case; containing the trimmed text ignoring case.
    void suggestions()
    {
        const QStringList offered { u"Design"_s, u"Dev"_s, u"Sales"_s, u"design ops"_s };
        // Without tags or text nothing is filtered, and the offered order is kept.
        QCOMPARE(SETagsInput::matching({}, offered, {}), offered);
        QCOMPARE(SETagsInput::matching({ u"dev"_s }, offered, {}),
            (QStringList { u"Design"_s, u"Sales"_s, u"design ops"_s }));
        // The text is trimmed before the search; with its spaces, " DES " would match nothing.
        // "Dev" drops out because it lacks the "s".
        QCOMPARE(SETagsInput::matching({}, offered, u" DES "_s), (QStringList { u"Design"_s, u"design ops"_s }));
        QCOMPARE(SETagsInput::matching({}, offered, u"\u00a0des\t"_s), (QStringList { u"Design"_s, u"design ops"_s }));
        QCOMPARE(SETagsInput::matching({}, offered, u"zz"_s), QStringList {});
    }

    // The chip's colour table.
    void chipColours()
    {
        const RGB ink = Theme::ink();
        const RGB green = RGB { 0, 0.5, 0 };
        const QColor surface = QColor(Qt::white);
        Chip::Colours c = Chip::colours(std::nullopt, false, false, false);
        // The tolerance is just over half a step of an 8-bit alpha (1/510, about 0.00196), so a
        // value rounded to a byte still passes.
        QVERIFY(std::abs(c.text.alphaF() - 0.8) < 0.002);
        QCOMPARE(c.ground, surface);
        QVERIFY(std::abs(c.outline.alphaF() - 0.3) < 0.002);
        // rgb() leaves the alpha out, so the outline's colour is checked apart from its 0.3
        // opacity.
        QCOMPARE(c.outline.rgb(), QColor::fromRgbF(float(ink.r), float(ink.g), float(ink.b)).rgb());
        // The last argument asks for a dashed outline, which is fainter without a colour: 0.26
        // instead of 0.3.
        c = Chip::colours(std::nullopt, false, false, true);
        QVERIFY(std::abs(c.outline.alphaF() - 0.26) < 0.002);
        QVERIFY(c.dashed);
        c = Chip::colours(green, false, false, true);
        QVERIFY(std::abs(c.outline.alphaF() - 0.6) < 0.002);
        QVERIFY(std::abs(c.text.alphaF() - 1.0) < 0.002);
        // A colour's text reads on the surface (3:1): a light green is deepened
        // until it does, and no further; a colour that reads keeps its own.
        c = Chip::colours(Theme::green(), false, false, false);
        QVERIFY(TextInk::contrast(c.text, surface) >= 3.0);
        // Going 5% back toward the original green already falls below 3:1, which shows that the
        // deepening stopped close to the limit.
        QVERIFY(TextInk::contrast(mix(c.text, toColor(Theme::green()), 0.05), surface) < 3.0);
        QVERIFY(c.text.green() < toColor(Theme::green()).green());
        c = Chip::colours(RGB { 0.1, 0.3, 0.7 }, false, false, false);
        QCOMPARE(c.text.rgb(), toColor(RGB { 0.1, 0.3, 0.7 }).rgb());
        // The second argument turns the deepening off: the same green now comes back unchanged.
        c = Chip::colours(Theme::green(), true, false, false);
        QCOMPARE(c.text.rgb(), toColor(Theme::green()).rgb());
        // Filled: white text on a tint, the surface colour on ink; solid even when dashed.
        c = Chip::colours(green, true, true, true);
        QCOMPARE(c.text, QColor(Qt::white));
        QVERIFY(!c.dashed);
        QVERIFY(std::abs(c.outline.alphaF() - 1.0) < 0.002);
        c = Chip::colours(std::nullopt, true, true, false);
        QCOMPARE(c.text.rgb(), QColor(0x24, 0x24, 0x24).rgb());
        QCOMPARE(c.ground.rgb(), QColor(0xec, 0xec, 0xec).rgb());
    }

    // A popover goes under or beside its anchor and stays inside the bounds.
    void popoverPlacement_data()
    {
        // The popover is 100 by 40 in bounds of 300 by 300, with a gap of 6 to the anchor. Below:
        // x is the anchor's centre 130 - 50 = 80 and y is 50 + 20 + 6 = 76.
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<int>("edge");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("below, centred") << QRect(100, 50, 60, 20) << 0 << QRect(80, 76, 100, 40);
        QTest::newRow("right, centred") << QRect(100, 50, 60, 20) << 1 << QRect(166, 40, 100, 40);
        QTest::newRow("kept from the left") << QRect(0, 50, 20, 20) << 0 << QRect(0, 76, 100, 40);
        // Centring gives 290 - 50 = 240, which would end at 340, so x is pulled back to 300 - 100
        // = 200.
        QTest::newRow("kept from the right") << QRect(280, 50, 20, 20) << 0 << QRect(200, 76, 100, 40);
        // Below the anchor would be y 296, so it moves up to 300 - 40 = 260. It isn't flipped to
        // the other side and may cover the anchor.
        QTest::newRow("kept from the bottom") << QRect(100, 270, 20, 20) << 0 << QRect(60, 260, 100, 40);
    }
    void popoverPlacement()
    {
        QFETCH(QRect, anchor);
        QFETCH(int, edge);
        const auto side = edge == 0 ? TolvaPopover::Edge::bottom : TolvaPopover::Edge::right;
        QTEST(TolvaPopover::place(anchor, QSize(100, 40), side, QRect(0, 0, 300, 300)), "placed");
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// after it, as done below.
TOLVA_TEST_MAIN(TestSERules)
#include "tst_SERules.moc"
