#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/LayerSpares.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestLayerSpares : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    void sparesByGroup()
    {
        const QHash<QString, QString> groups { { u"a"_s, u"s|1"_s }, { u"b"_s, u"s|1"_s }, { u"c"_s, u"t|2"_s } };
        const auto spares = LayerSpares::spares({ u"b"_s, u"a"_s, u"c"_s, u"d"_s }, groups, { u"c"_s });
        QCOMPARE(spares.size(), size_t(1));
        QCOMPARE(spares.at(u"s|1"_s), (QList<QString> { u"b"_s, u"a"_s }));
    }

    // The best overlap wins, the pool's order breaks ties, and nothing overlapping needs `anyway`.
    void takeSpare()
    {
        const QHash<QString, LayerSpares::Span> spans {
            { u"a"_s, { 600, 660 } },
            { u"b"_s, { 640, 700 } },
            { u"c"_s, { 650, 710 } },
        };
        LayerSpares::Groups spares { { u"g"_s, { u"a"_s, u"b"_s, u"c"_s, u"x"_s } } };
        QCOMPARE(LayerSpares::takeSpare(spares, u"g"_s, 640, 700, spans, false), std::optional(u"b"_s));
        // a and c now overlap 650..660 and 650..660 equally: the first in order.
        QCOMPARE(LayerSpares::takeSpare(spares, u"g"_s, 650, 660, spans, false), std::optional(u"a"_s));
        QVERIFY(!LayerSpares::takeSpare(spares, u"g"_s, 800, 900, spans, false));
        QCOMPARE(LayerSpares::takeSpare(spares, u"g"_s, 800, 900, spans, true), std::optional(u"c"_s));
        QCOMPARE(LayerSpares::takeSpare(spares, u"g"_s, 800, 900, spans, true), std::optional(u"x"_s));
        QVERIFY(!LayerSpares::takeSpare(spares, u"g"_s, 800, 900, spans, true));
        QVERIFY(!LayerSpares::takeSpare(spares, u"missing"_s, 0, 10, spans, true));
    }
};

TOLVA_TEST_MAIN(TestLayerSpares)
#include "tst_LayerSpares.moc"
