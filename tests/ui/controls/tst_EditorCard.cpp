#include "TestMain.h"
#include "ui/controls/EditorCard.h"
#include "ui/controls/EditorCardShadow.h"
#include "ui/style/ColorScheme.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// A window holding a filled card of two labels, 40 in from its edges.
struct CardStage {
    QWidget window;
    EditorCard* card = new EditorCard(true);
    QLabel* first = new QLabel(u"First row"_s);
    QLabel* second = new QLabel(u"Second row"_s);
    explicit CardStage(bool dark = false)
    {
        ColorScheme::setDark(&window, dark);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(40, 40, 40, 40);
        card->addWidget(first);
        card->addWidget(second);
        layout->addWidget(card);
        window.resize(300, 260);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

/// The regions the card is asked to paint.
class CardPaints : public QObject {
public:
    explicit CardPaints(QWidget* card) { card->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

/// Paints what is dirty in `window`, as its next frame would.
void cardFrame(QWidget& window)
{
    QEvent request(QEvent::UpdateRequest);
    QApplication::sendEvent(&window, &request);
}

} // namespace

class TestEditorCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A filled card's shadow lies beside it in its parent, just under it, as
    // large as the card and the shadow's reach, taking no clicks, and follows
    // its place and visibility; an unfilled card has none.
    void shadowFollowsTheCard()
    {
        CardStage stage;
        auto* shadow = qobject_cast<EditorCardShadow*>(stage.card->shadow());
        QVERIFY(shadow);
        QCOMPARE(shadow->parentWidget(), &stage.window);
        const QObjectList& siblings = stage.window.children();
        QCOMPARE(siblings.indexOf(shadow) + 1, siblings.indexOf(stage.card));
        const int m = EditorCardShadow::margin();
        QVERIFY(m > 0);
        QCOMPARE(shadow->geometry(), stage.card->geometry().adjusted(-m, -m, m, m));
        QVERIFY(shadow->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(shadow->isVisible());

        stage.window.resize(360, 300);
        QTRY_COMPARE(shadow->geometry(), stage.card->geometry().adjusted(-m, -m, m, m));
        stage.card->hide();
        QVERIFY(!shadow->isVisible());
        stage.card->show();
        QVERIFY(shadow->isVisible());

        QWidget holder;
        auto* plain = new EditorCard(false, &holder);
        QVERIFY(!plain->shadow());
        plain->setParent(nullptr);
        plain->setParent(&holder);
        QVERIFY(!plain->shadow());
    }

    // A card moved to another parent takes a new shadow there; a card that
    // goes takes its shadow with it.
    void shadowGoesWithTheCard()
    {
        CardStage stage;
        const QPointer<QWidget> first = stage.card->shadow();
        QWidget other;
        stage.card->setParent(&other);
        QVERIFY(!first);
        QVERIFY(stage.card->shadow());
        QCOMPARE(stage.card->shadow()->parentWidget(), &other);
        const QPointer<QWidget> second = stage.card->shadow();
        delete stage.card;
        QVERIFY(!second);
    }

    // The shadow darkens the ground just outside the card in the light
    // scheme and nothing in the dark one.
    void shadowOnlyInLight_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void shadowOnlyInLight()
    {
        QFETCH(bool, dark);
        CardStage stage(dark);
        auto* shadow = qobject_cast<EditorCardShadow*>(stage.card->shadow());
        QVERIFY(shadow);
        QCOMPARE(shadow->casts(), !dark);
        const QImage shot = stage.window.grab().toImage();
        const QRect card = stage.card->geometry();
        const QPoint beside(card.center().x(), card.top() - 2);
        const QPoint far(card.center().x(), 5);
        QCOMPARE(shot.pixelColor(beside) != shot.pixelColor(far), !dark);
    }

    // A change inside the card repaints the changed row only, not the whole
    // card (as an effect over the card would, drawing it whole again into a
    // picture on every change).
    void changeInsideRepaintsItsRowOnly()
    {
        CardStage stage;
        cardFrame(stage.window);
        CardPaints paints(stage.card);
        stage.second->setText(u"Second row, changed"_s);
        cardFrame(stage.window);
        QVERIFY(!paints.painted.isEmpty());
        QVERIFY2(stage.second->geometry().contains(paints.painted.boundingRect()),
            qPrintable(u"painted %1,%2 %3x%4"_s.arg(paints.painted.boundingRect().x())
                           .arg(paints.painted.boundingRect().y())
                           .arg(paints.painted.boundingRect().width())
                           .arg(paints.painted.boundingRect().height())));
    }
};

TOLVA_TEST_MAIN(TestEditorCard)
#include "tst_EditorCard.moc"
