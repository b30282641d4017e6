/*
 * Checks the small values the calendar model passes around: enums and their texts, text-size
 * metrics, the appearance, selection and draft keys, and a few plain records. Most checks are
 * table-driven, as Qt Test runs them: a function ending in _data fills a table, and the function
 * of the same name runs once per row, fetching the columns by name. A column's name and type must
 * therefore agree in both functions. The profile tests store a setting first and then ask for the
 * value derived from it.
 */
#include "ModelTestSupport.h"
#include "TestMain.h"

#include "model/core/StructureLayer.h"
#include "model/core/ViewOptions.h"
#include "model/grid/DraftPreview.h"
#include "model/grid/EditState.h"
#include "model/grid/Selection.h"
#include "model/structures/SlotCount.h"

namespace {

// Turns a parsed value back into its text and passes a failed parse on as nullopt. The common
// return type lets rawValues() keep the result of six different enums in one variable.
template <typename E> std::optional<QString> rawBack(const std::optional<E>& value)
{
    if (!value)
        return std::nullopt;
    return toString(*value);
}

} // namespace

class TestModelValues : public ModelSuite {
    Q_OBJECT

private Q_SLOTS:

    // Seconds as keys write them: the shortest text that reads back exactly,
    // with a point; whole seconds (the usual case) take a shorter way to the
    // same text.
    void secondsTexts_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << u"0.0"_s;
        // -0.0 == 0.0 holds for doubles, so only the text can show that the sign survived. A
        // conversion through an integer would lose it.
        QTest::newRow("negative zero") << -0.0 << u"-0.0"_s;
        QTest::newRow("whole") << 1797289200.0 << u"1797289200.0"_s;
        QTest::newRow("negative whole") << -86400.0 << u"-86400.0"_s;
        QTest::newRow("one digit") << 7.0 << u"7.0"_s;
        QTest::newRow("half") << 1797289200.5 << u"1797289200.5"_s;
        QTest::newRow("milliseconds") << 1.25 << u"1.25"_s;
        QTest::newRow("negative fraction") << -0.001 << u"-0.001"_s;
        QTest::newRow("largest whole taken the short way") << 1e15 << u"1000000000000000.0"_s;
        // Above 2^53, about 9.007e15, a double no longer holds every whole number. The text must
        // still be plain digits with a point, not exponent form.
        QTest::newRow("beyond it") << 1e16 << u"10000000000000000.0"_s;
    }
    void secondsTexts()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(Selection::secondsText(seconds), text);
    }

    // Raw values read back exactly, case-sensitively; unknown texts give nothing.
    void rawValues_data()
    {
        // The kind selects the enum that parses raw; known says whether the parse should succeed.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("known");
        for (const char* raw : { "classic", "soft", "white", "filled" })
            QTest::addRow("style %s", raw) << u"style"_s << QString::fromLatin1(raw) << true;
        // Differs from the accepted "classic" only in its capital, so a case-insensitive lookup
        // would fail here.
        QTest::newRow("style Classic") << u"style"_s << u"Classic"_s << false;
        for (const char* raw : { "calendar", "overlay", "pinned" })
            QTest::addRow("context %s", raw) << u"context"_s << QString::fromLatin1(raw) << true;
        for (const char* raw : { "stripes", "marquee" })
            QTest::addRow("display %s", raw) << u"display"_s << QString::fromLatin1(raw) << true;
        QTest::newRow("display Stripes") << u"display"_s << u"Stripes"_s << false;
        for (const char* raw : { "automatic", "light", "dark" })
            QTest::addRow("appearance %s", raw) << u"appearance"_s << QString::fromLatin1(raw) << true;
        QTest::newRow("appearance Dark") << u"appearance"_s << u"Dark"_s << false;
        for (const char* raw : { "links", "bookings", "settings", "configure" })
            QTest::addRow("sheet %s", raw) << u"sheet"_s << QString::fromLatin1(raw) << true;
        for (const char* raw : { "structure", "page", "poll" })
            QTest::addRow("view %s", raw) << u"view"_s << QString::fromLatin1(raw) << true;
        QTest::newRow("view empty") << u"view"_s << u""_s << false;
    }
    void rawValues()
    {
        QFETCH(QString, kind);
        QFETCH(QString, raw);
        QFETCH(bool, known);
        std::optional<QString> back;
        // The last branch takes every kind not named before it, so "view" lands there, and so
        // would a misspelt kind. A new enum needs a branch of its own.
        if (kind == u"style"_s)
            back = rawBack(fromString<EventStyle>(raw));
        else if (kind == u"context"_s)
            back = rawBack(fromString<StyleContext>(raw));
        else if (kind == u"display"_s)
            back = rawBack(fromString<StructureDisplay>(raw));
        else if (kind == u"appearance"_s)
            back = rawBack(fromString<AppAppearance>(raw));
        else if (kind == u"sheet"_s)
            back = rawBack(fromString<Sheet>(raw));
        else
            back = rawBack(fromString<EditView>(raw));
        // QCOMPARE leaves the function when it fails, so the dereference below is reached only
        // with a value present.
        QCOMPARE(back.has_value(), known);
        if (known)
            QCOMPARE(*back, raw);
    }

    // Titles and the order of cases as menus offer them.
    void titlesAndCases()
    {
        QCOMPARE(title(EventStyle::Classic), u"Classic"_s);
        QCOMPARE(title(StyleContext::Calendar), u"on Calendar"_s);
        QCOMPARE(title(StyleContext::Overlay), u"in ⌘ Overlay"_s);
        QCOMPARE(title(StyleContext::Pinned), u"in Pinned Overlay"_s);
        QCOMPARE(title(StructureDisplay::Marquee), u"Marquee"_s);
        QCOMPARE(title(AppAppearance::Automatic), u"Automatic"_s);
        // The title shown is not the case name: Structure reads "Availability" and Page reads
        // "Bookable Slots".
        QCOMPARE(title(EditView::Structure), u"Availability"_s);
        QCOMPARE(title(EditView::Page), u"Bookable Slots"_s);
        QCOMPARE(title(EditView::Poll), u"Poll"_s);
        QCOMPARE(title(EventTextSize::Standard), u"Default"_s);
        QCOMPARE(title(EventTextSize::Larger), u"Larger"_s);
        // The extra parentheses around the list keep its commas from splitting the macro's
        // argument.
        QVERIFY(allCases<EventStyle>()
            == (QList<EventStyle> { EventStyle::Classic, EventStyle::Soft, EventStyle::White, EventStyle::Filled }));
        QVERIFY(allCases<EditView>() == (QList<EditView> { EditView::Structure, EditView::Page, EditView::Poll }));
        QVERIFY(defaultStyle(StyleContext::Calendar) == EventStyle::Soft);
        QVERIFY(defaultStyle(StyleContext::Overlay) == EventStyle::Filled);
        QVERIFY(defaultStyle(StyleContext::Pinned) == EventStyle::Filled);
    }

    // Text-size metrics by raw value.
    void textSizeMetrics_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("titleLine");
        QTest::addColumn<double>("timeLine");
        QTest::newRow("standard") << 0 << 0.0 << 14.0 << 12.0;
        // The line heights do not simply add the step: a step of 2 raises 14 and 12 by 3, to 17
        // and 15, and a step of 4 raises them by 5, to 19 and 17.
        QTest::newRow("large") << 1 << 2.0 << 17.0 << 15.0;
        QTest::newRow("larger") << 2 << 4.0 << 19.0 << 17.0;
    }
    void textSizeMetrics()
    {
        QFETCH(int, raw);
        // The optional is dereferenced unchecked, so rows may hold only the raw values 0 to 2; 3
        // is the first one past the end, as checked below.
        const EventTextSize size = *eventTextSizeFromRaw(raw);
        // QTEST compares with the named column of the current row, which is why these three
        // columns are not fetched.
        QTEST(eventTextSize::step(size), "step");
        QTEST(eventTextSize::titleLine(size), "titleLine");
        QTEST(eventTextSize::timeLine(size), "timeLine");
        QVERIFY(!eventTextSizeFromRaw(3));
        QVERIFY(EventTextSize::Standard < EventTextSize::Large);
    }

    // The process-wide text size comes from the profile once.
    void currentTextSize_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: not stored
        QTest::addColumn<int>("raw");
        QTest::newRow("missing") << QVariant() << 0;
        QTest::newRow("larger") << QVariant(2) << 2;
        // A stored number outside 0 to 2 is not clamped to the nearest size: 7 gives 0, the
        // standard size, and not 2.
        QTest::newRow("seven") << QVariant(7) << 0;
        QTest::newRow("minus one") << QVariant(-1) << 0;
    }
    void currentTextSize()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, raw);
        // Stored before current() is asked, because the profile is read once. An invalid variant
        // writes nothing, so the "missing" row tests an absent key.
        if (stored.isValid())
            m_env.settings().set(u"eventTextSize"_s, stored);
        QCOMPARE(rawValue(eventTextSize::current()), raw);
    }

    // The saved appearance, and what is applied: always dark.
    void savedAppearance_data()
    {
        QTest::addColumn<QString>("stored"); // empty: not stored
        QTest::addColumn<QString>("saved");
        QTest::newRow("missing") << u""_s << u"automatic"_s;
        // The lookup is case-sensitive here too, so the capitalised text counts as unknown and
        // falls back to automatic.
        QTest::newRow("Dark capitalised") << u"Dark"_s << u"automatic"_s;
        QTest::newRow("light") << u"light"_s << u"light"_s;
    }
    void savedAppearance()
    {
        QFETCH(QString, stored);
        if (!stored.isEmpty())
            m_env.settings().set(u"appearance"_s, stored);
        QTEST(toString(appAppearance::saved()), "saved");
        // Holds in each row, so a saved "light" is kept as the user's choice yet does not change
        // what is applied.
        QVERIFY(appAppearance::effective(appAppearance::saved()) == AppAppearance::Dark);
    }

    // Both editors carry the id "x", so they differ only in being a workspace or a resource: the
    // kind must take part in the comparison. Two links editors made separately are equal.
    void fullScreenEditorEquality()
    {
        QVERIFY(FullScreenEditor::workspace(WorkspaceStore::Editing::workspace(u"x"_s))
            != FullScreenEditor::workspace(WorkspaceStore::Editing::resource(u"x"_s)));
        QVERIFY(FullScreenEditor::links() == FullScreenEditor::links());
    }

    // The draft key writes seconds as the shortest exact decimal with a fraction.
    void draftKey_data()
    {
        QTest::addColumn<qint64>("startMs");
        QTest::addColumn<qint64>("endMs");
        QTest::addColumn<QString>("key");
        QTest::newRow("epoch hour") << qint64(0) << qint64(3600000) << u"draft:0.0-3600.0"_s;
        QTest::newRow("half a second") << qint64(500) << qint64(3600000) << u"draft:0.5-3600.0"_s;
        // A hyphen is both the separator and the minus sign: -1500 ms gives -1.5, then the
        // separator, then 0.0. Splitting such a key at its first hyphen would misread it.
        QTest::newRow("before 1970") << qint64(-1500) << qint64(0) << u"draft:-1.5-0.0"_s;
        // 1797415200123 ms is 1797415200.123 s, so the milliseconds must come through without
        // rounding noise even at this size.
        QTest::newRow("a December day") << qint64(1797411600000) << qint64(1797415200123)
                                        << u"draft:1797411600.0-1797415200.123"_s;
    }
    void draftKey()
    {
        QFETCH(qint64, startMs);
        QFETCH(qint64, endMs);
        QFETCH(QString, key);
        const auto start = QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC);
        const auto end = QDateTime::fromMSecsSinceEpoch(endMs, Qt::UTC);
        const Selection selection = Selection::draft(start, end, QRectF(1, 2, 3, 4));
        QCOMPARE(selection.key, key);
        QVERIFY(selection.isDraft());
        // A draft is recognisable from the bare key as well, without the selection that holds it.
        QVERIFY(Selection::isDraftKey(selection.key));
        QCOMPARE(selection.rect, QRectF(1, 2, 3, 4));
        QCOMPARE(selection.start(), start);
    }

    // Selections compare by key and frame, not by item.
    void selectionEquality()
    {
        CalendarEvent event;
        event.title = u"A"_s;
        // The same key and frame around two different kinds of item, an event and a structure,
        // must still compare equal.
        const Selection asEvent { u"k"_s, Selection::Event { event }, QRectF(0, 0, 10, 10) };
        const Selection asListing { u"k"_s, Selection::Structure { u"s"_s, {}, std::nullopt }, QRectF(0, 0, 10, 10) };
        QVERIFY(asEvent == asListing);
        Selection moved = asEvent;
        // One point sideways is enough to make the copy unequal, although its key and item are
        // unchanged.
        moved.rect.translate(1, 0);
        QVERIFY(!(moved == asEvent));
    }

    // Fields left out of the braces take their defaults, so adding or reordering members in these
    // records can change what the initialisers here mean.
    void recordDefaultsAndEquality()
    {
        const EditState edit { u"S"_s };
        QVERIFY(edit.view == EditView::Structure);
        QVERIFY(!edit.pageId && !edit.pollId);

        const QDateTime t = ModelEnvironment::start();
        DraftPreview a { u"Lunch"_s, t, t.addSecs(3600) };
        QCOMPARE(a.visibility, u"default"_s);
        a.guests = { u"a@x"_s, u"b@x"_s };
        DraftPreview b = a;
        // The same two guests in the other order: the lists are compared in order, so the previews
        // differ.
        b.guests = { u"b@x"_s, u"a@x"_s };
        QVERIFY(!(a == b));

        const SlotCount none { 0 };
        QVERIFY(!none.lengths);

        Structure structure;
        structure.id = u"s1"_s;
        structure.color = u"#238be6"_s;
        StructureLayer layer { structure, {}, {} };
        QCOMPARE(layer.id(), u"s1"_s);
        QVERIFY(layer.rgb());
        // rgb() follows the color the layer holds now: the same layer goes from a value to none
        // once the text is no color.
        layer.structure.color = u"nope"_s;
        QVERIFY(!layer.rgb());
    }

    // Only the two narrow classes force a day count, 1 for compact and 4 for small; the wider ones
    // give nothing. Raw value 2 is medium, while 4 and -1 lie outside the range and give no class.
    void widthClasses()
    {
        using W = CalendarModel::WidthClass;
        QCOMPARE(CalendarModel::forcedDays(W::Compact), std::optional(1));
        QCOMPARE(CalendarModel::forcedDays(W::Small), std::optional(4));
        QVERIFY(!CalendarModel::forcedDays(W::Medium));
        QVERIFY(!CalendarModel::forcedDays(W::Regular));
        QVERIFY(W::Small < W::Medium);
        QVERIFY(CalendarModel::widthClassFromRaw(2) == W::Medium);
        QVERIFY(!CalendarModel::widthClassFromRaw(4));
        QVERIFY(!CalendarModel::widthClassFromRaw(-1));
    }
};

// The moc output is included below the class because Q_OBJECT stands in a source file; without it
// the class would lack its meta-object code and not link.
TOLVA_TEST_GUILESS_MAIN(TestModelValues)
#include "tst_ModelValues.moc"
