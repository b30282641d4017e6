#include "TestMain.h"
#include "ui/controls/TolvaFloatingCard.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaPalette.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// A plain ground that counts the presses it receives.
class Recorder : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;
    QColor ground = Qt::white;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), ground); }
};

// A stage with a ground, and content in front of it that wears the card.
struct TolvaFloatingCardStage {
    QWidget window;
    Recorder* behind = new Recorder(&window);
    Recorder* content = new Recorder(&window);
    TolvaFloatingCardShape* card = nullptr;

    TolvaFloatingCardStage(bool dark, std::optional<PaletteColour> fill)
    {
        window.resize(200, 200);
        ColorScheme::setDark(&window, dark);
        behind->setGeometry(0, 0, 200, 200);
        behind->ground = dark ? QColor(u"#242424"_s) : QColor(Qt::white);
        content->setGeometry(50, 50, 100, 60);
        content->setAttribute(Qt::WA_NoSystemBackground);
        content->ground = Qt::transparent;
        card = tolvaFloatingCard(content, fill);
    }

    QImage image() { return window.grab().toImage(); }
};

} // namespace

class TestTolvaFloatingCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Light: the palette's white card, lifted by a shadow below it.
    void lightCard()
    {
        TolvaFloatingCardStage stage(false, std::nullopt);
        const QImage image = stage.image();
        QCOMPARE(image.pixelColor(100, 80).name(), u"#ffffff"_s);
        QCOMPARE(stage.card->geometry(), QRect(38, 38, 124, 84));
        const QColor shadow = image.pixelColor(100, 113);
        QVERIFY2(shadow.lightness() < 255, qPrintable(shadow.name()));
    }

    // Dark: the dark card colour and no visible shadow.
    void darkCard()
    {
        TolvaFloatingCardStage stage(true, std::nullopt);
        const QImage image = stage.image();
        QCOMPARE(image.pixelColor(100, 80).name(), u"#1f1f1f"_s);
        QCOMPARE(image.pixelColor(100, 113).name(), u"#242424"_s);
    }

    // A given fill replaces the palette's colour.
    void fill()
    {
        TolvaFloatingCardStage stage(false, QColor(u"#82372e"_s));
        QCOMPARE(stage.image().pixelColor(100, 80).name(), u"#82372e"_s);
    }

    // A token fill is read in the card's scheme and follows a switch.
    void tokenFill()
    {
        TolvaFloatingCardStage stage(true, &TolvaPalette::dayOn);
        QCOMPARE(stage.image().pixelColor(100, 80).name(), u"#82372e"_s);
        ColorScheme::setDark(&stage.window, false);
        QCOMPARE(stage.image().pixelColor(100, 80).name(), u"#ea8e8e"_s);
    }

    // The card never takes a press: beside the content it reaches the ground behind.
    void clicksPassThrough()
    {
        TolvaFloatingCardStage stage(false, std::nullopt);
        stage.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        // Through the window, so the press is routed to the widget under the point.
        QWindow* window = stage.window.windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(45, 45)); // on the card, beside the content
        QCOMPARE(stage.behind->presses, 1);
        QCOMPARE(stage.content->presses, 0);
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 80)); // on the content
        QCOMPARE(stage.content->presses, 1);
        QCOMPARE(stage.behind->presses, 1);
    }

    // The card follows its content.
    void followsContent()
    {
        TolvaFloatingCardStage stage(false, std::nullopt);
        stage.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        stage.content->setGeometry(10, 20, 50, 40);
        QCOMPARE(stage.card->geometry(), QRect(-2, 8, 74, 64));
        stage.content->hide();
        QVERIFY(stage.card->isHidden());
    }
};

TOLVA_TEST_MAIN(TestTolvaFloatingCard)
#include "tst_TolvaFloatingCard.moc"
