#include "PathText.h"
#include "TestMain.h"
#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/icons/SVGPath.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Renders an icon filled in black on transparent at `size` pixels.
QImage filled(const Icon& icon, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    IconView::paint(painter, icon, QRectF(0, 0, size, size), Qt::black);
    return image;
}

int inkedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128;
    return count;
}

} // namespace

class TestIcon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every built-in literal reads to its end and draws something; no two differ only by name.
    void catalogueParsesToTheEnd()
    {
        QCOMPARE(Icon::catalogue().size(), size_t(37));
        QSet<QString> names;
        for (const Icon::Entry& entry : Icon::catalogue()) {
            bool complete = false;
            const QPainterPath path = SVGPath::parse(QByteArrayView(entry.pathData), &complete);
            QVERIFY2(complete, entry.name);
            QVERIFY2(path.elementCount() > 1, entry.name);
            QCOMPARE(entry.icon().path.elementCount(), path.elementCount());
            names.insert(QString::fromLatin1(entry.name));
        }
        QCOMPARE(names.size(), 37);
    }

    // Each outline stays inside its own view box.
    void catalogueFitsItsBoxes()
    {
        for (const Icon::Entry& entry : Icon::catalogue()) {
            const Icon& icon = entry.icon();
            const QRectF bounds = icon.path.boundingRect();
            QVERIFY2(QRectF(0, 0, icon.box, icon.box).adjusted(-0.01, -0.01, 0.01, 0.01).contains(bounds), entry.name);
        }
    }

    void ownIconExtents_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("box");
        QTest::addColumn<QRectF>("extent");
        QTest::newRow("edit") << u"edit"_s << 24.0 << QRectF(QPointF(2.625, 0.5), QPointF(23.5, 21.375));
        QTest::newRow("structures") << u"structures"_s << 24.0
                                    << QRectF(QPointF(2.625, 2.625), QPointF(21.375, 21.375));
        QTest::newRow("layers") << u"layers"_s << 24.0 << QRectF(QPointF(2, 2), QPointF(22, 19));
        QTest::newRow("gearFill") << u"gearFill"_s << 10.0 << QRectF(0, 0, 10, 10);
        // Drawn 7 units high from the origin, moved 2.5 down to sit centred.
        QTest::newRow("checksFill") << u"checksFill"_s << 12.0 << QRectF(QPointF(0, 2.5), QPointF(12, 9.5));
        QTest::newRow("plusLine") << u"plusLine"_s << 18.0 << QRectF(QPointF(3.75, 3.75), QPointF(14.25, 14.25));
        QTest::newRow("searchLine") << u"searchLine"_s << 15.0 << QRectF(QPointF(2.5, 2.5), QPointF(12.5, 12.5));
    }

    void ownIconExtents()
    {
        QFETCH(QString, name);
        QFETCH(double, box);
        QFETCH(QRectF, extent);
        const auto& entries = Icon::catalogue();
        const auto entry = std::find_if(
            entries.begin(), entries.end(), [&](const Icon::Entry& e) { return QLatin1StringView(e.name) == name; });
        QVERIFY(entry != entries.end());
        const Icon& icon = entry->icon();
        QCOMPARE(icon.box, box);
        const QRectF bounds = icon.path.boundingRect();
        QVERIFY2(std::abs(bounds.left() - extent.left()) < 0.01 && std::abs(bounds.top() - extent.top()) < 0.01
                && std::abs(bounds.right() - extent.right()) < 0.01
                && std::abs(bounds.bottom() - extent.bottom()) < 0.01,
            qPrintable(u"%1,%2 %3,%4"_s.arg(bounds.left()).arg(bounds.top()).arg(bounds.right()).arg(bounds.bottom())));
    }

    // Equal text and box give equal icons that hash alike; a different box does not.
    void equality()
    {
        const Icon a(QStringView(u"M0 0L10 10"), 24);
        const Icon b(QStringView(u"M0,0 L10,10"), 24);
        const Icon c(QStringView(u"M0 0L10 10"), 18);
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(!(a == c));
        QVERIFY(!(Icon::plus() == Icon::plusBold()));
        QVERIFY(&Icon::trash() == &Icon::trash());
    }

    // An offset moves every point, control points included, and keeps the box.
    void offset()
    {
        const Icon icon(QByteArrayView("M0 0L5 7C1 1 2 2 3 3"), 10, 0, 1.5);
        QCOMPARE(icon.box, 10.0);
        QCOMPARE(pathText(icon.path), u"M0,1.5 L5,8.5 C1,2.5;2,3.5;3,4.5"_s);
    }

    // Fitting keeps the aspect and centres the view box in the rectangle.
    void fitting()
    {
        const IconShape shape { Icon(QStringView(u"M0 0L256 256")) };
        QCOMPARE(pathText(shape.path(QRectF(0, 0, 40, 20))), u"M10,0 L30,20"_s);
        QCOMPARE(pathText(shape.path(QRectF(5, 10, 20, 40))), u"M5,20 L25,40"_s);
        const IconShape gear { Icon::gearFill() };
        QCOMPARE(gear.transform(QRectF(0, 0, 14, 14)).m11(), 1.4);
    }

    void lineWidthScalesWithTheIcon()
    {
        QCOMPARE(LineIconView::lineWidth(Icon::plusLine(), 18, 1.8), 1.8);
        QCOMPARE(LineIconView::lineWidth(Icon::plusLine(), 36, 1.8), 3.6);
    }

    // Open strokes fill nothing; a gear's hole winds against its rim and stays empty.
    void filling()
    {
        QCOMPARE(inkedPixels(filled(Icon::plusLine(), 36)), 0);
        const QImage gear = filled(Icon::gearLine(), 36);
        QVERIFY(qAlpha(gear.pixel(18, 18)) < 20); // the hole
        QVERIFY(qAlpha(gear.pixel(18, 28)) > 235); // the body between hole and rim
        const QImage solid = filled(Icon::gearFill(), 40);
        QVERIFY(qAlpha(solid.pixel(20, 20)) < 20);
        QVERIFY(qAlpha(solid.pixel(20, 30)) > 235);
    }

    // Views size themselves to their icon and paint in the caller's colour.
    void views()
    {
        IconView view(Icon::trash(), 24);
        QCOMPARE(view.sizeHint(), QSize(24, 24));
        view.setColor(QColor(Qt::red));
        view.resize(24, 24);
        const QImage image = view.grab().toImage();
        bool red = false;
        for (int y = 0; y < image.height() && !red; ++y)
            for (int x = 0; x < image.width() && !red; ++x)
                red = image.pixelColor(x, y) == QColor(Qt::red);
        QVERIFY(red);
    }
};

TOLVA_TEST_MAIN(TestIcon)
#include "tst_Icon.moc"
