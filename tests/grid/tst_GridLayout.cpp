#include "GridTestSupport.h"
#include "TestMain.h"

#include "grid/GridLayout.h"
#include "grid/GridLooks.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

class GridLayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void leads();
    void cascade_data();
    void cascade();
    void besideStripes();
    void packLanes_data();
    void packLanes();
    void leadingShares();
    void tiles_data();
    void tiles();
    void tilesKeepDaysApart();
    void eventLooks();
    void blockColours_data();
    void blockColours();
    void cards();
};

namespace {

const RGB surface { 1, 1, 1 };

GridItem item(const QString& key, double from, double to, bool held = false)
{
    GridItem result;
    result.key = key;
    result.from = from;
    result.to = to;
    if (held) {
        CalendarEvent event;
        event.hold = true;
        result.source.value = GridItem::Source::Event { event };
    }
    return result;
}

const GridItem& byKey(const QList<GridItem>& items, const QString& key)
{
    for (const GridItem& item : items)
        if (item.key == key)
            return item;
    qFatal("no item");
}

} // namespace

void GridLayoutTest::leads()
{
    QCOMPARE(GridLayout::lead(0), 0.0);
    QCOMPARE(GridLayout::lead(1), 6.0);
    QCOMPARE(GridLayout::lead(2), 11.0);
    QCOMPARE(GridLayout::lead(2, true), 21.0);
    QCOMPARE(GridLayout::lead(2, false), 11.0);
}

namespace {

/// What one placed item of a cascade shows; what is not set is not checked.
struct Placed {
    /// The item: by its key, or by its position in the result when the key is empty.
    QString key;
    int at = -1;
    std::optional<double> left;
    std::optional<double> right;
    std::optional<double> leftPts;
    std::optional<double> rightPts;
    std::optional<int> z;
    /// Has a border at all; `borderIsSurface` checks it is the surface's colour.
    std::optional<bool> bordered;
    bool borderIsSurface = false;
    std::optional<bool> timeOnly;
    /// Sits in the column (left and leftPts) of the item at this position.
    int columnOf = -1;
};

const GridItem& pick(const QList<GridItem>& placed, const Placed& want)
{
    return want.key.isEmpty() ? placed.at(want.at) : byKey(placed, want.key);
}

} // namespace

void GridLayoutTest::cascade_data()
{
    QTest::addColumn<QList<GridItem>>("items");
    QTest::addColumn<double>("lead");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<Placed>>("expected");

    QTest::newRow("one") << QList<GridItem> { item(u"a"_s, 540, 600) } << 0.0 << 1
                         << QList<Placed> { { .key = u"a"_s,
                                .left = 0.0,
                                .right = 1.0,
                                .leftPts = 0.0,
                                .rightPts = -11.0,
                                .z = 1,
                                .bordered = false } };
    QTest::newRow("group of two") << QList<GridItem> { item(u"b"_s, 555, 600), item(u"a"_s, 540, 600) } << 0.0 << -1
                                  << QList<Placed> {
                                         { .key = u"a"_s,
                                             .left = 0.0,
                                             .right = 0.5,
                                             .leftPts = 0.0,
                                             .rightPts = -5.5,
                                             .z = 1,
                                             .bordered = false },
                                         { .key = u"b"_s,
                                             .left = 0.5,
                                             .right = 1.0,
                                             .leftPts = -5.5,
                                             .rightPts = -11.0,
                                             .z = 2,
                                             .bordered = true,
                                             .borderIsSurface = true },
                                     };
    QTest::newRow("overlay") << QList<GridItem> { item(u"a"_s, 540, 660), item(u"b"_s, 600, 630) } << 6.0 << -1
                             << QList<Placed> {
                                    { .key = u"a"_s, .leftPts = 6.0 },
                                    { .key = u"b"_s,
                                        .left = 0.0,
                                        .right = 1.0,
                                        .leftPts = 14.0,
                                        .rightPts = -11.0,
                                        .z = 2,
                                        .bordered = true,
                                        .borderIsSurface = true },
                                };
    // Only the first item still covers 09:50: the third lies over its column.
    QTest::newRow("three")
        << QList<GridItem> { item(u"a"_s, 540, 600), item(u"b"_s, 560, 580), item(u"c"_s, 590, 630) } << 0.0 << -1
        << QList<Placed> {
               { .key = u"b"_s, .left = 0.5 },
               { .key = u"c"_s, .left = 0.0, .right = 0.5, .leftPts = 8.0, .rightPts = -5.5, .z = 3 },
           };
    // Exactly 30 minutes later starts a new group, laid over the first.
    QTest::newRow("group edges: 30 minutes later") << QList<GridItem> { item(u"a"_s, 540, 660),
        item(u"b"_s, 570, 600) } << 0.0 << -1 << QList<Placed> { { .key = u"b"_s, .right = 1.0, .leftPts = 8.0 } };
    // Starting at the group's end: a new group, and with nothing covering it the full width.
    QTest::newRow("group edges: at the group's end")
        << QList<GridItem> { item(u"a"_s, 540, 560), item(u"b"_s, 560, 600) } << 0.0 << -1
        << QList<Placed> { { .key = u"b"_s, .left = 0.0, .leftPts = 0.0, .bordered = false } };
    // Equal starts: the longer one takes the left column.
    QTest::newRow("group edges: equal starts")
        << QList<GridItem> { item(u"short"_s, 540, 570), item(u"long"_s, 540, 660) } << 0.0 << -1
        << QList<Placed> { { .key = u"long"_s, .left = 0.0 }, { .key = u"short"_s, .left = 0.5 } };
    QTest::newRow("holds together") << QList<GridItem> { item(u"h1"_s, 540, 600, true), item(u"h2"_s, 540, 600, true) }
                                    << 0.0 << -1
                                    << QList<Placed> {
                                           { .at = 1, .bordered = true, .timeOnly = true, .columnOf = 0 },
                                           { .at = 0, .timeOnly = false },
                                       };
    QTest::newRow("hold beside an event")
        << QList<GridItem> { item(u"e"_s, 540, 600), item(u"h"_s, 545, 600, true) } << 0.0 << -1
        << QList<Placed> { { .key = u"h"_s, .right = 1.0, .leftPts = 8.0, .timeOnly = false } };
}

void GridLayoutTest::cascade()
{
    QFETCH(QList<GridItem>, items);
    QFETCH(double, lead);
    QFETCH(int, count);
    QFETCH(QList<Placed>, expected);
    const QList<GridItem> placed = GridLayout::cascade(items, surface, lead);
    if (count >= 0)
        QCOMPARE(placed.size(), count);
    for (const Placed& want : expected) {
        const GridItem& got = pick(placed, want);
        if (want.columnOf >= 0) {
            QCOMPARE(got.left, placed[want.columnOf].left);
            QCOMPARE(got.leftPts, placed[want.columnOf].leftPts);
        }
        if (want.left)
            QCOMPARE(got.left, *want.left);
        if (want.right)
            QCOMPARE(got.right, *want.right);
        if (want.leftPts)
            QCOMPARE(got.leftPts, *want.leftPts);
        if (want.rightPts)
            QCOMPARE(got.rightPts, *want.rightPts);
        if (want.z)
            QCOMPARE(got.z, *want.z);
        if (want.timeOnly)
            QCOMPARE(got.timeOnly, *want.timeOnly);
        if (want.bordered)
            QCOMPARE(got.border.has_value(), *want.bordered);
        if (want.borderIsSurface)
            QCOMPARE(*got.border, surface);
    }
}

void GridLayoutTest::besideStripes()
{
    GridSnapshot shot;
    GridStripe stripe;
    stripe.day = 2;
    stripe.lane = 0;
    shot.stripes.append(stripe);
    stripe.lane = 2;
    shot.stripes.append(stripe);
    shot.lanes.insert(2, 1);
    shot.lanes.insert(4, 2);
    QCOMPARE(GridLayout::besideStripes(shot, 2, true), GridLayout::lead(3, true));
    QCOMPARE(GridLayout::besideStripes(shot, 4, false), GridLayout::lead(2));
    QCOMPARE(GridLayout::besideStripes(shot, 5, false), 0.0);
}

void GridLayoutTest::packLanes_data()
{
    QTest::addColumn<QList<GridLayout::Span>>("spans");
    QTest::addColumn<QList<int>>("lanes");
    QTest::newRow("empty") << QList<GridLayout::Span> {} << QList<int> {};
    QTest::newRow("first fit") << QList<GridLayout::Span> { { 0, 60 }, { 30, 90 }, { 60, 120 } }
                               << QList<int> { 0, 1, 0 };
    QTest::newRow("stripe sub-lanes") << QList<GridLayout::Span> { { 540, 720 }, { 600, 660 }, { 660, 780 } }
                                      << QList<int> { 0, 1, 1 };
}

void GridLayoutTest::packLanes()
{
    QFETCH(QList<GridLayout::Span>, spans);
    QFETCH(QList<int>, lanes);
    QCOMPARE(GridLayout::packLanes(spans), lanes);
}

void GridLayoutTest::leadingShares()
{
    QCOMPARE(GridLayout::leadingShares(1), QList<double> { 1 });
    QCOMPARE(GridLayout::leadingShares(2), (QList<double> { 0.75, 0.25 }));
    QCOMPARE(GridLayout::leadingShares(3), (QList<double> { 0.5, 0.25, 0.25 }));
    const QList<double> six = GridLayout::leadingShares(6);
    QCOMPARE(six.size(), 6);
    QCOMPARE(six[0], 1 - 0.12 * 5);
    QCOMPARE(six[5], 0.12);
}

using Shares = QHash<QString, std::pair<double, double>>;

void GridLayoutTest::tiles_data()
{
    QTest::addColumn<QList<GridLayout::Slot>>("slots");
    QTest::addColumn<Shares>("shares");
    QTest::newRow("two overlapping") << QList<GridLayout::Slot> { { u"a"_s, 540, 600, 0 }, { u"b"_s, 570, 630, 0 } }
                                     << Shares { { u"a"_s, { 0, 0.75 } }, { u"b"_s, { 0.75, 0.25 } } };
    QTest::newRow("three at once") << QList<GridLayout::Slot> {
        { u"a"_s, 540, 600, 0 }, { u"b"_s, 540, 600, 0 }, { u"c"_s, 540, 600, 0 }
    } << Shares { { u"a"_s, { 0, 1.0 / 3 } }, { u"b"_s, { 1.0 / 3, 1.0 / 3 } }, { u"c"_s, { 2.0 / 3, 1.0 / 3 } } };
    QTest::newRow("one run of two lanes")
        << QList<GridLayout::Slot> { { u"a"_s, 540, 600, 0 }, { u"b"_s, 570, 660, 0 }, { u"c"_s, 630, 720, 0 } }
        << Shares { { u"a"_s, { 0, 0.75 } }, { u"b"_s, { 0.75, 0.25 } }, { u"c"_s, { 0, 0.75 } } };
    QTest::newRow("touching") << QList<GridLayout::Slot> { { u"a"_s, 540, 600, 0 }, { u"b"_s, 600, 660, 0 } }
                              << Shares {};
    QTest::newRow("ranks take columns") << QList<GridLayout::Slot> {
        { u"r3"_s, 540, 600, 3 }, { u"r1"_s, 570, 630, 1 }, { u"r1b"_s, 840, 900, 1 }, { u"r2"_s, 960, 1020, 2 }
    } << Shares { { u"r1"_s, { 0, 0.75 } }, { u"r3"_s, { 0.75, 0.25 } }, { u"r1b"_s, { 0, 0.75 } } };
    QTest::newRow("three ranks") << QList<GridLayout::Slot> {
        { u"a"_s, 540, 600, 0 }, { u"b"_s, 550, 600, 1 }, { u"c"_s, 560, 600, 2 }
    } << Shares { { u"a"_s, { 0, 0.5 } }, { u"b"_s, { 0.5, 0.25 } }, { u"c"_s, { 0.75, 0.25 } } };
}

void GridLayoutTest::tiles()
{
    QFETCH(QList<GridLayout::Slot>, slots);
    QFETCH(Shares, shares);
    const QHash<QString, GridLayout::Share> result = GridLayout::tiles(slots);
    QCOMPARE(result.size(), shares.size());
    for (auto it = shares.cbegin(); it != shares.cend(); ++it) {
        QVERIFY2(result.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(result[it.key()].lead, it->first);
        QCOMPARE(result[it.key()].width, it->second);
    }
}

void GridLayoutTest::tilesKeepDaysApart()
{
    // One ends at midnight, the next starts then on the following day: neither overlaps the other.
    const auto result = GridLayout::tiles({ { u"a"_s, 1380, 1440, 0 }, { u"b"_s, 1440, 1500, 1 } });
    QVERIFY(result.isEmpty());
}

void GridLayoutTest::eventLooks()
{
    const RGB red { 1, 0, 0 };
    const gridlooks::EventLook light = gridlooks::eventLook(red, red, false, RGB::white());
    QCOMPARE(light.fill, (RGB { 1, 0.76, 0.76 }));
    QCOMPARE(light.text, (RGB { 0.55, 0, 0 }));
    // 1 − 0.68 is not exactly 0.32 in binary.
    QCOMPARE(light.bar.r, 1.0);
    QCOMPARE(light.bar.g, 0.32);
    QCOMPARE(light.bar.b, 0.32);
    const RGB strip { 0.2, 0.4, 0.6 };
    QCOMPARE(gridlooks::eventLook(red, strip, true, RGB::black()).bar, strip);
    // A grey comes back from the richer form unchanged, and its text, the
    // grey mixed toward black, reads on its fill (7.1:1): it stays so.
    const RGB grey { 0.5, 0.5, 0.5 };
    const gridlooks::EventLook greyLook = gridlooks::eventLook(grey, std::nullopt, false, RGB::white());
    QCOMPARE(greyLook.fill, grey.mixed(0.24, RGB::white()));
    QCOMPARE(greyLook.text, grey.mixed(0.55, RGB::black()));
    // The light text, 55 % of the richer colour and 45 % black, reads on its
    // fill for the lightest colours too (white's: 3.35:1, a yellow's 3.45:1):
    // it is kept as it is.
    for (const RGB& light : { RGB::white(), RGB { 1, 1, 0 }, RGB { 0.6, 1, 1 }, RGB { 0.9, 0.9, 0.6 } }) {
        const gridlooks::EventLook look = gridlooks::eventLook(light, std::nullopt, false, RGB::white());
        const RGB richer = look.fill.mixed(1 / 0.24, RGB::white());
        QVERIFY(std::abs(look.text.r - richer.r * 0.55) < 1e-9);
        QVERIFY(std::abs(look.text.g - richer.g * 0.55) < 1e-9);
        QVERIFY(std::abs(look.text.b - richer.b * 0.55) < 1e-9);
    }
    // In the dark scheme the text reads on its fill as it is.
    const RGB blue { 0.231, 0.51, 0.965 };
    const RGB surface = *RGB::fromHex(QStringView(u"#242424"));
    const gridlooks::EventLook dark = gridlooks::eventLook(blue, std::nullopt, true, surface);
    QCOMPARE(dark.text, blue.mixed(0.4, RGB::white()));
    // A selected event's white title and times read on its colour itself
    // (3.7:1); a colour they would not read on is deepened until they do.
    QCOMPARE(gridlooks::selectedFill(blue), blue);
    const RGB green = *RGB::fromHex(QStringView(u"#10b981"));
    const RGB deepened = gridlooks::selectedFill(green);
    QVERIFY(RGB::contrast(RGB::white(), green) < RGB::readableRatio);
    QVERIFY(RGB::contrast(RGB::white(), deepened) >= RGB::readableRatio);
    QVERIFY(RGB::contrast(RGB::white(), deepened.mixed(0.97, green)) < RGB::readableRatio + 0.05);
    // A past one is dimmed on purpose, its text at no less than 2:1.
    for (const bool isDark : { false, true }) {
        const RGB ground = isDark ? surface : RGB::white();
        const gridlooks::EventLook past
            = gridlooks::pastLook(gridlooks::eventLook(blue, std::nullopt, isDark, ground), isDark, ground);
        const double ratio = RGB::contrast(past.text, past.fill);
        QVERIFY2(ratio >= 2.0, qPrintable(QString::number(ratio)));
        // Receding behind an edit, a past event takes the stronger fade, not
        // both: as strong a recede as its dimming or stronger leaves it its
        // own look; a milder one leaves it what, faded so, is the past's weight.
        const gridlooks::EventLook own = gridlooks::eventLook(blue, std::nullopt, isDark, ground);
        const gridlooks::EventLook deep = gridlooks::recededPastLook(own, isDark, ground, 0.28);
        QCOMPARE(deep.fill, own.fill);
        QCOMPARE(deep.text, own.text);
        const gridlooks::EventLook mild = gridlooks::recededPastLook(own, isDark, ground, 0.8);
        QCOMPARE(mild.fill, gridlooks::pastLook(own, isDark, ground, gridlooks::pastWeight / 0.8).fill);
        if (!isDark) {
            const RGB shown = mild.fill.mixed(0.8, ground);
            QVERIFY(std::abs(shown.r - past.fill.r) < 1e-9 && std::abs(shown.b - past.fill.b) < 1e-9);
        }
        // Its texts then fade no further than keeps them at 2:1 on the faded fill.
        const double floor = gridlooks::recededInkFloor(own.text, own.fill, 1, ground, 0.28);
        const RGB faded = own.fill.mixed(0.28, ground);
        QVERIFY(floor > 0.28);
        QVERIFY(RGB::contrast(own.text.mixed(gridlooks::eventTimeAlpha * floor, faded), faded) >= 2.0);
        QVERIFY(RGB::contrast(own.text.mixed(gridlooks::eventTimeAlpha * (floor - 0.05), faded), faded) < 2.0);
        QCOMPARE(gridlooks::recededInkFloor(own.text, own.fill, 1, ground, 1), 0.0);
    }
}

// A structure's block keeps its style's colours wherever its text reads on
// its fill (3:1); below, the one that changes (a coloured text, or a fill
// under white) goes no further than it takes: a hundredth less would not read.
void GridLayoutTest::blockColours_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("changed");
    const auto row = [](const char* name, EventStyle style, bool dark, const QString& base, bool changed) {
        QTest::newRow(name) << int(style) << dark << base << changed;
    };
    row("soft light, sky (2.3:1)", EventStyle::Soft, false, u"#0ea5e9"_s, true);
    row("soft light, yellow (1.7:1)", EventStyle::Soft, false, u"#eab308"_s, true);
    row("soft light, blue", EventStyle::Soft, false, u"#3366cc"_s, false);
    row("soft dark, yellow", EventStyle::Soft, true, u"#eab308"_s, false);
    row("white light, yellow", EventStyle::White, false, u"#eab308"_s, true);
    row("white dark, blue", EventStyle::White, true, u"#3366cc"_s, false);
    row("classic light, yellow", EventStyle::Classic, false, u"#eab308"_s, true);
    row("classic light, blue", EventStyle::Classic, false, u"#3366cc"_s, false);
    row("classic dark, yellow", EventStyle::Classic, true, u"#eab308"_s, true);
    row("classic dark, blue", EventStyle::Classic, true, u"#3366cc"_s, false);
    row("filled light, sky", EventStyle::Filled, false, u"#0ea5e9"_s, true);
    row("filled dark, yellow", EventStyle::Filled, true, u"#eab308"_s, true);
}

void GridLayoutTest::blockColours()
{
    QFETCH(int, style);
    QFETCH(bool, dark);
    QFETCH(QString, base);
    QFETCH(bool, changed);
    const RGB colour = *RGB::fromHex(QStringView(base));
    const RGB darkSurface = *RGB::fromHex(QStringView(u"#242424"));
    const RGB& white = RGB::white();
    // The style's own colours.
    RGB fill;
    RGB text = white;
    switch (EventStyle(style)) {
    case EventStyle::Classic:
        fill = dark ? colour.mixed(0.78, darkSurface) : colour;
        break;
    case EventStyle::Soft:
        fill = dark ? colour.mixed(0.24, darkSurface) : colour.mixed(0.17, white);
        text = dark ? colour.mixed(0.65, white) : colour;
        break;
    case EventStyle::White:
        fill = dark ? *RGB::fromHex(QStringView(u"#262626")) : white;
        text = dark ? colour.mixed(0.65, white) : colour;
        break;
    case EventStyle::Filled:
        fill = dark ? colour.mixed(0.82, darkSurface) : colour;
        break;
    }
    const auto [shownFill, shownText] = gridlooks::blockColours(colour, EventStyle(style), dark, darkSurface);
    // As drawn: whole 8-bit channels.
    const auto drawn = [](const RGB& c) {
        const auto channel = [](double v) { return std::round(std::clamp(v, 0.0, 1.0) * 255) / 255; };
        return RGB { channel(c.r), channel(c.g), channel(c.b) };
    };
    const double ratio = RGB::contrast(drawn(shownText), drawn(shownFill));
    QVERIFY2(ratio >= RGB::readableRatio, qPrintable(QString::number(ratio)));
    QCOMPARE(RGB::contrast(text, fill) < RGB::readableRatio, changed);
    if (!changed) {
        QCOMPARE(shownFill, fill);
        QCOMPARE(shownText, text);
        return;
    }
    // Only one of the two moves: the text where it is coloured, else the fill under white.
    const bool textMoves = text != white;
    const RGB& from = textMoves ? text : fill;
    const RGB& to = textMoves ? shownText : shownFill;
    QCOMPARE(textMoves ? shownFill : shownText, textMoves ? fill : white);
    const RGB& toward = (textMoves ? fill : white).relativeLuminance() > 0.18 ? RGB::black() : white;
    int step = 0;
    while (step <= 100 && !(from.mixed(1 - step / 100.0, toward) == to))
        ++step;
    QVERIFY2(step > 0 && step <= 100, qPrintable(to.hex()));
    const RGB less = from.mixed(1 - (step - 1) / 100.0, toward);
    QVERIFY(
        RGB::contrast(drawn(textMoves ? less : white), drawn(textMoves ? fill : less)) < RGB::readableRatio + 0.005);
}

void GridLayoutTest::cards()
{
    const RGB blue { 0, 0, 1 };
    const gridlooks::CardLook on = gridlooks::card(blue, false, true, false, RGB::white());
    // The vivid colour itself, on which its white start reads (8:1), its end
    // time at 0.65 (3.9:1).
    QCOMPARE(on.fill, blue.vivid());
    QCOMPARE(on.fillAlpha, 1.0);
    QCOMPARE(on.style.start, RGB::white());
    QCOMPARE(on.style.endAlpha, 0.65);
    // A vivid colour its white start would not read on (a green's, 1.9:1) is
    // deepened until it does; its end time, dimmed on purpose, reads at 2:1.
    const RGB green = *RGB::fromHex(QStringView(u"#10b981"));
    const gridlooks::CardLook deep = gridlooks::card(green, false, true, false, RGB::white());
    QVERIFY(RGB::contrast(RGB::white(), green.vivid()) < RGB::readableRatio);
    QVERIFY(RGB::contrast(RGB::white(), deep.fill) >= RGB::readableRatio);
    const auto endReads = [](const gridlooks::CardLook& card, const RGB& ground) {
        const RGB shown = card.fill.mixed(card.fillAlpha, ground);
        return RGB::contrast(card.style.end.mixed(card.style.endAlpha, shown), shown) >= RGB::dimmedRatio;
    };
    QVERIFY(deep.style.endAlpha >= 0.65);
    QVERIFY(endReads(deep, RGB::white()));
    // A card that is not on: its start at 0.45 reads (3.3:1); its end, at
    // 0.25 under 2:1 (1.8:1), is raised to the least that reads, 0.29.
    const gridlooks::CardLook off = gridlooks::card(blue, false, false, true, RGB::white());
    QCOMPARE(off.fill, *RGB::fromHex(QStringView(u"#f1f3f5")));
    QCOMPARE(off.style.borderAlpha, 0.35);
    QCOMPARE(off.style.startAlpha, 0.45);
    QCOMPARE(off.style.endAlpha, 0.29);
    QVERIFY(off.style.dashed);
    const gridlooks::CardLook darkOff = gridlooks::card(blue, true, false, true, RGB::black());
    QCOMPARE(darkOff.style.startAlpha, 0.38);
    QCOMPARE(darkOff.style.endAlpha, 0.22);
    // In the dark: 66 % of its colour and 34 % black, laid at 0.7 so that
    // what lies under it shows through.
    const gridlooks::CardLook dark = gridlooks::card(blue, true, true, false, RGB::black());
    QCOMPARE(dark.fill, blue.mixed(0.66, RGB::black()));
    QCOMPARE(dark.fillAlpha, 0.7);
    QCOMPARE(dark.style.border, RGB::white());
    QCOMPARE(dark.style.borderAlpha, 0.48);
    // Half as strong as its start, the end time reads on the fill as it shows (over 3:1).
    const RGB teal = *RGB::fromHex(QStringView(u"#1a85b5"));
    const RGB surface = *RGB::fromHex(QStringView(u"#242424"));
    for (const RGB& colour : { blue, teal, *RGB::fromHex(QStringView(u"#b8473f")) }) {
        const gridlooks::CardLook card = gridlooks::card(colour, true, true, false, surface);
        QCOMPARE(card.style.endAlpha, 0.5);
        QVERIFY(endReads(card, surface));
    }
}

TOLVA_TEST_GUILESS_MAIN(GridLayoutTest)
#include "tst_GridLayout.moc"
