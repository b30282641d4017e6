#include "TestMain.h"
#include "ui/style/TypesetCache.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

class TestTypesetCache : public QObject {
    Q_OBJECT

private:
    static QFont typesetFont(int pixels)
    {
        QFont font = QGuiApplication::font();
        font.setPixelSize(pixels);
        return font;
    }

private Q_SLOTS:
    // A whole text is laid out as it stands, with its advance; a cut one as
    // the font's own elision to the room, whatever the room.
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("room");
        QTest::newRow("whole") << u"Client 12 · Room 4"_s << -1.0;
        QTest::newRow("fits") << u"Client 12"_s << 400.0;
        QTest::newRow("cut") << u"A rather long name of a booking's guest"_s << 60.0;
        QTest::newRow("no room") << u"Anything"_s << 0.0;
        QTest::newRow("empty") << QString() << 30.0;
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(double, room);
        TypesetCache cache;
        const QFont font = typesetFont(13);
        const QFontMetricsF metrics(font);
        const TypesetCache::Line& line = room < 0 ? cache.line(text, font) : cache.cut(text, font, room);
        const QString shown = room < 0 ? text : metrics.elidedText(text, Qt::ElideRight, room);
        QCOMPARE(line.text.text(), shown);
        QCOMPARE(line.width, metrics.horizontalAdvance(shown));
    }

    // The same text in another font, or cut to another room, is laid out of
    // its own; the same again is the one laid out before.
    void keptPerFontAndRoom()
    {
        TypesetCache cache;
        const QString text = u"Member 1234 · Room 7"_s;
        const TypesetCache::Line* small = &cache.line(text, typesetFont(12));
        QCOMPARE(&cache.line(text, typesetFont(12)), small);
        const double smallWidth = small->width;
        QVERIFY(cache.line(text, typesetFont(20)).width > smallWidth);
        const QString narrow = cache.cut(text, typesetFont(12), 40).text.text();
        const QString wide = cache.cut(text, typesetFont(12), 400).text.text();
        QVERIFY(narrow != wide);
    }

    // A full cache starts again rather than growing without end.
    void forgetsWhenFull()
    {
        TypesetCache cache(3);
        const QFont font = typesetFont(12);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(cache.line(QString::number(i), font).text.text(), QString::number(i));
        QCOMPARE(cache.line(u"9"_s, font).text.text(), u"9"_s);
    }
};

TOLVA_TEST_MAIN(TestTypesetCache)
#include "tst_TypesetCache.moc"
