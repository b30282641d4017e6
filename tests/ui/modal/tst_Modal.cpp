#include "PictureTakesSupport.h"
#include "TestMain.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/modal/TolvaModal.h"
#include "ui/modal/TolvaModalBackdrop.h"
#include "ui/modal/TolvaModalBody.h"
#include "ui/modal/TolvaModalMorph.h"
#include "ui/modal/WindowPicture.h"
#include "ui/style/Animator.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include "ImageDifference.h"

#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

FrameClock& modalFrames()
{
    return FrameClock::shared();
}

TolvaModal* question(
    const QString& title, bool centred = false, QWidget* content = nullptr, std::optional<double> width = std::nullopt)
{
    return new TolvaModal(title, std::nullopt, centred, width, content,
        { new TolvaButton(u"Cancel"_s), new TolvaButton(u"Delete"_s, TolvaButtonKind::destructive) });
}

// A window whose back clicks are counted, behind a modal card on a backdrop.
struct Window {
    QWidget window;
    TolvaModal* card = question(u"Delete the event?"_s);
    TolvaModalBackdrop* backdrop;
    int backs = 0;
    int underneath = 0;

    Window()
    {
        window.resize(600, 400);
        backdrop = new TolvaModalBackdrop(card, true, &window);
        QObject::connect(backdrop, &TolvaModalBackdrop::back, [this] { ++backs; });
        window.show();
    }

    QRect cardFrame() const { return { card->mapTo(&window, QPoint(0, 0)), card->size() }; }

    // A click at a window point, delivered to whatever takes mouse events there.
    void clickAt(QPoint point)
    {
        QWidget* target = window.childAt(point);
        if (!target) {
            ++underneath;
            return;
        }
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, point));
    }
};

// A view of one flat colour, as a stand-in for what a window shows beneath a modal.
class Flat : public QWidget {
public:
    QColor colour = Qt::darkCyan;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

// A window with a view of its own under a morph card on a backdrop that a
// picture of the window stands in for.
struct Covered {
    QWidget window;
    Flat* view = new Flat;
    WindowPicture* picture = nullptr;
    TolvaModalMorph* morph = new TolvaModalMorph(question(u"Move the meeting?"_s), 0);
    TolvaModalBackdrop* backdrop = nullptr;
    std::unique_ptr<PictureTakes> taken;

    Covered()
    {
        window.resize(600, 400);
        view->setParent(&window);
        view->setGeometry(window.rect());
        picture = new WindowPicture(&window);
        taken = std::make_unique<PictureTakes>(picture);
        backdrop = new TolvaModalBackdrop(morph, true, &window);
        backdrop->setStandIn(picture);
        window.show();
    }

    // The whole window drawn at `offset` in a picture of its size.
    QImage frame(QPoint offset = {})
    {
        QImage image(window.size() + QSize(offset.x(), offset.y()), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        window.render(&image, offset);
        return image.copy(QRect(offset, window.size()));
    }

    // Steps the clock until the modal stands still.
    void settleMovement()
    {
        for (int i = 0; i < 600 && (backdrop->contentScale() != 1 || morph->moving()); ++i)
            advance(FrameClock::frameInterval);
    }

    // Runs the clock and the turns after it.
    void advance(double seconds)
    {
        modalFrames().advance(seconds);
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestModal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        modalFrames().setManual(true);
        modalFrames().reset();
        Motion::setReducedOverride(false);
        Animator::setAnimationsEnabled(true);
    }
    void cleanup() { Motion::setReducedOverride(std::nullopt); }

    // Widths: 351, 273 centred, a given width as given; insets 20 above and below, 20 between rows.
    void cardLayout()
    {
        std::unique_ptr<TolvaModal> plain(question(u"Title"_s));
        std::unique_ptr<TolvaModal> centred(question(u"Title"_s, true));
        std::unique_ptr<TolvaModal> given(question(u"Title"_s, true, nullptr, 400));
        QCOMPARE(plain->sizeHint().width(), 351);
        QCOMPARE(centred->sizeHint().width(), 273);
        QCOMPARE(given->sizeHint().width(), 400);
        plain->resize(plain->sizeHint());
        plain->show();
        const int title = plain->titleLabel()->height();
        QCOMPARE(plain->height(), 20 + title + 20 + 32 + 20);
        QCOMPARE(plain->titleLabel()->y(), 20);
        // Buttons at the trailing edge, 7 apart, in order.
        QWidget* cancel = plain->buttons()[0];
        QWidget* remove = plain->buttons()[1];
        QCOMPARE(remove->geometry().right(), 351 - 15 - 1);
        QCOMPARE(remove->x() - cancel->geometry().right() - 1, 7);
    }

    // A long title wraps and the card grows; a subtitle adds a line 8 below.
    void cardGrows()
    {
        const QString longTitle = u"A title long enough to need several lines in a card of this width"_s;
        std::unique_ptr<TolvaModal> wrapped(question(longTitle));
        std::unique_ptr<TolvaModal> single(question(u"Short"_s));
        QVERIFY(wrapped->idealHeight() > single->idealHeight());
        TolvaModal subtitled(u"Title"_s, u"Subtitle"_s, false, std::nullopt, nullptr, { new TolvaButton(u"OK"_s) });
        subtitled.resize(subtitled.sizeHint());
        subtitled.show();
        QCOMPARE(subtitled.subtitleLabel()->y() - subtitled.titleLabel()->geometry().bottom() - 1, 8);
    }

    // The body's rule spans the full width even in a centred card.
    void bodyRule()
    {
        auto* body = new TolvaModalBody(u"The event will be removed for everyone."_s);
        TolvaModal card(u"Delete?"_s, std::nullopt, true, std::nullopt, body, { new TolvaButton(u"OK"_s) });
        card.resize(card.sizeHint());
        card.show();
        QCOMPARE(body->width(), 273 - 30);
        QCOMPARE(body->textLabel()->y(), 21);
    }

    // A click on the dim goes back once; a click on the card never does.
    void backdropClicks()
    {
        Window w;
        modalFrames().advance(1);
        QVERIFY(w.backdrop->shown());
        QCOMPARE(w.backdrop->dimOpacity(), 1.0);
        QCOMPARE(w.backdrop->contentOpacity(), 1.0);
        QCOMPARE(w.cardFrame().center(), QRect(0, 0, 600, 400).center());
        w.clickAt(QPoint(10, 10));
        QCOMPARE(w.backs, 1);
        w.clickAt(w.cardFrame().topLeft() + QPoint(5, 5));
        QCOMPARE(w.backs, 1);
    }

    // Once closing has begun, the dim swallows clicks without going back; once faded it lets them through.
    void closingBackdropIsDisarmed()
    {
        Window w;
        modalFrames().advance(1);
        w.backdrop->setPresented(false);
        QVERIFY(!w.backdrop->armed());
        w.clickAt(QPoint(10, 10));
        w.clickAt(w.cardFrame().center());
        QCOMPARE(w.backs, 0);
        QCOMPARE(w.underneath, 0);
        modalFrames().advance(Motion::modalOutSeconds + 0.05);
        QCOMPARE(w.backdrop->dimOpacity(), 0.0);
        QCOMPARE(w.backdrop->contentOpacity(), 0.0);
        QCOMPARE(w.backdrop->contentScale(), 0.97);
        w.clickAt(QPoint(10, 10));
        QCOMPARE(w.backs, 0);
        QCOMPARE(w.underneath, 1);
        // Presented again, it takes clicks and goes back again.
        w.backdrop->setPresented(true);
        modalFrames().advance(1);
        QCOMPARE(w.backdrop->contentScale(), 1.0);
        w.clickAt(QPoint(10, 10));
        QCOMPARE(w.backs, 1);
    }

    // Entry: from 0.94 and transparent; under reduced motion the content only fades.
    void entryAnimation()
    {
        {
            Window w;
            QCOMPARE(w.backdrop->contentOpacity(), 0.0);
            modalFrames().advance(0.05);
            QVERIFY(w.backdrop->contentScale() > 0.94 && w.backdrop->contentScale() < 1.0);
            QVERIFY(w.backdrop->dimOpacity() > 0 && w.backdrop->dimOpacity() < 1);
        }
        Motion::setReducedOverride(true);
        QWidget window;
        window.resize(300, 300);
        TolvaModalBackdrop backdrop(question(u"Quiet"_s), false, &window);
        window.show();
        QCOMPARE(backdrop.contentScale(), 1.0);
        QCOMPARE(backdrop.dimOpacity(), 0.0); // first shown not presented: stays invisible
        backdrop.setPresented(true);
        QCOMPARE(backdrop.contentScale(), 1.0);
    }

    // The morph takes its first size at once, springs to later ones, and ignores the same size.
    void morphSizes()
    {
        TolvaModalMorph morph;
        QCOMPARE(morph.cardSize(), QSizeF(0, 0));
        morph.setContent(question(u"First"_s), 0);
        const QSizeF first = morph.cardSize();
        QCOMPARE(first.width(), 351.0);
        QVERIFY(first.height() > 0);
        // Cards inside draw no card of their own but keep their size.
        QVERIFY(TolvaModal::cardDrawn(morph.content()));

        morph.setContent(question(u"Wider"_s, false, nullptr, 420), 1, Motion::crossFade());
        QCOMPARE(morph.cardSize(), first);
        QCOMPARE(morph.targetSize().width(), 420.0);
        modalFrames().advance(0.1);
        QVERIFY(morph.cardSize().width() > 351 && morph.cardSize().width() < 425);
        modalFrames().advance(2);
        QCOMPARE(morph.cardSize().width(), 420.0);
        morph.resizeTo(QSizeF(420, morph.cardSize().height()));
        QVERIFY(!QTest::currentTestFailed());

        Motion::setReducedOverride(true);
        morph.setContent(question(u"Narrow"_s, true), 2, Motion::crossFade());
        QCOMPARE(morph.cardSize().width(), 273.0);
    }

    // Swapping in a new version keeps the old view until the cross-fade ends.
    void morphCrossFade()
    {
        TolvaModalMorph morph;
        QPointer<QWidget> old = question(u"Old"_s);
        morph.setContent(old, 0);
        morph.setContent(question(u"New"_s), 1, Motion::crossFade());
        QVERIFY(old);
        modalFrames().advance(0.3);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old);

        // A swap without an animation in the middle of a cross-fade ends it at once.
        QPointer<QWidget> fading = morph.content();
        morph.setContent(question(u"Third"_s), 2, Motion::crossFade());
        modalFrames().advance(0.05);
        morph.setContent(question(u"Fourth"_s), 3);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!fading);
        modalFrames().advance(1);
        QCOMPARE(morph.version(), 3);
    }

    // While the modal comes in, the window beneath is drawn from one picture,
    // exactly as the live window would look; shortly after rest the live window is back.
    void standsInWhileMoving()
    {
        Covered c;
        c.advance(0.1);
        QVERIFY(c.backdrop->covering());
        const QImage covered = c.frame();
        QCOMPARE(c.taken->count(), 1);
        QCOMPARE(imagetest::largestDifference(covered, c.frame()), 0);
        QCOMPARE(c.taken->count(), 1);
        // The same frame drawn live.
        c.backdrop->setStandIn(nullptr);
        QVERIFY(!c.picture->covering());
        QCOMPARE(imagetest::largestDifference(covered, c.frame()), 0);

        c.backdrop->setStandIn(c.picture);
        QVERIFY(c.backdrop->covering());
        c.settleMovement();
        QVERIFY(c.backdrop->covering());
        c.advance(TolvaModalBackdrop::restSeconds + FrameClock::frameInterval);
        QVERIFY(!c.backdrop->covering());
    }

    // The picture carries the dim, so it stays right under the layer: raised
    // over a view placed since, the layer takes the picture along, which then
    // shows that view under the dim too.
    void pictureStaysUnderTheLayer()
    {
        Covered c;
        QCOMPARE(c.window.children().indexOf(c.picture) + 1, c.window.children().indexOf(c.backdrop));
        c.advance(0.1);
        c.frame();
        auto* sheet = new Flat;
        sheet->colour = Qt::darkYellow;
        sheet->setParent(&c.window);
        sheet->setGeometry(0, 0, 50, 50);
        sheet->show();
        c.backdrop->raise();
        QCOMPARE(c.window.children().indexOf(c.picture) + 1, c.window.children().indexOf(c.backdrop));
        QVERIFY(c.backdrop->covering());
        const QImage covered = c.frame();
        QCOMPARE(c.taken->count(), 2);
        c.backdrop->setStandIn(nullptr);
        QCOMPARE(imagetest::largestDifference(covered, c.frame()), 0);
    }

    // Without animations, or under reduced motion with nothing to spring, the live window is drawn throughout.
    void stillModalNeverCovers()
    {
        Animator::setAnimationsEnabled(false);
        Covered c;
        QVERIFY(!c.backdrop->covering());
        c.morph->setContent(question(u"Another"_s), 1, Motion::crossFade());
        c.backdrop->setPresented(false);
        QVERIFY(!c.backdrop->covering());
        QCOMPARE(c.frame().pixelColor(5, 5), QColor(Qt::darkCyan));
        QCOMPARE(c.taken->count(), 0);
    }

    // A change beneath reaches the frames: told of it, on a resize, and once live again in any case.
    void changesBeneathShow()
    {
        Covered c;
        c.advance(0.05);
        const QPoint corner(5, 5);
        const QColor before = c.frame().pixelColor(corner);
        c.view->colour = Qt::darkRed;
        c.view->update();
        c.picture->invalidate();
        const QColor told = c.frame().pixelColor(corner);
        QCOMPARE(c.taken->count(), 2);
        QVERIFY(told.red() > before.red());

        c.view->colour = Qt::darkGreen;
        c.window.resize(640, 420);
        c.view->setGeometry(c.window.rect());
        QCOMPARE(c.picture->size(), QSize(640, 420));
        const QImage resized = c.frame();
        QCOMPARE(c.taken->count(), 3);
        QVERIFY(resized.pixelColor(630, 415).green() > resized.pixelColor(630, 415).red());

        // Not told: the live window brings it.
        c.view->colour = Qt::darkBlue;
        c.advance(2);
        QVERIFY(!c.backdrop->covering());
        const QColor rest = c.frame().pixelColor(corner);
        QVERIFY(rest.blue() > rest.green());
    }

    // Live, the picture follows what the window draws (wherever it is drawn
    // to), so the next movement covers with it without rendering the views again.
    void liveFramesKeepThePicture()
    {
        Covered c;
        c.advance(3);
        QVERIFY(!c.backdrop->covering());
        const int taken = c.taken->count();
        c.view->colour = Qt::darkMagenta;
        const QPoint offset(30, 20);
        c.frame(offset);
        QVERIFY(c.picture->current());
        const QImage live = c.frame();

        c.morph->setContent(
            question(u"A longer title that wraps onto a second line of the card"_s), 1, Motion::crossFade());
        QVERIFY(c.backdrop->covering());
        const QImage covered = c.frame();
        QCOMPARE(c.taken->count(), taken);
        QCOMPARE(covered.pixelColor(5, 5), live.pixelColor(5, 5));

        // Told of a change while live, the picture is taken again when it next covers.
        c.advance(3);
        c.frame();
        c.picture->invalidate();
        c.backdrop->setPresented(false);
        c.frame();
        QCOMPARE(c.taken->count(), taken + 1);
    }

    // A resting picture keeps its memory ready at the window's size, and
    // readies it again once a resize of the window has ended; covering from
    // it shows the window as it is.
    void restingPictureStaysReady()
    {
        QWidget window;
        window.resize(300, 200);
        auto* view = new Flat;
        view->setParent(&window);
        view->setGeometry(window.rect());
        auto* picture = new WindowPicture(&window);
        window.show();
        picture->hide();
        QVERIFY(!picture->ready());
        picture->prepare();
        QVERIFY(picture->ready());

        window.resize(420, 260);
        view->setGeometry(window.rect());
        QVERIFY(!picture->ready());
        QTRY_VERIFY(picture->ready());

        view->colour = Qt::darkMagenta;
        picture->show();
        picture->setCovering(true);
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        window.render(&image);
        QCOMPARE(image.pixelColor(410, 250), QColor(Qt::darkMagenta));
    }

    // A new view cross-fading in, or the card springing to a new size, covers
    // again; one movement right after another keeps covering.
    void replacementStandsIn()
    {
        Covered c;
        c.advance(3);
        QVERIFY(!c.backdrop->covering());
        QSignalSpy moves(c.morph, &TolvaModalMorph::movingChanged);
        c.morph->setContent(
            question(u"A longer title that wraps onto a second line of the card"_s), 1, Motion::crossFade());
        QVERIFY(c.backdrop->covering());
        QCOMPARE(moves.count(), 1);
        c.settleMovement();
        QCOMPARE(moves.count(), 2);
        QCOMPARE(moves.last().first().toBool(), false);
        QVERIFY(c.backdrop->covering());
        c.morph->setContent(question(u"Short"_s), 2, Motion::crossFade());
        c.advance(TolvaModalBackdrop::restSeconds);
        QVERIFY(c.backdrop->covering());

        // Closing fades over the picture too; with the layer gone the live window is back.
        c.backdrop->setPresented(false);
        c.advance(1);
        QVERIFY(!c.backdrop->covering());
        c.backdrop->setPresented(true);
        QVERIFY(c.backdrop->covering());
        delete c.backdrop;
        QVERIFY(!c.picture->covering());
        QCOMPARE(c.frame().pixelColor(5, 5), QColor(Qt::darkCyan));
    }

    // A card's fill and shadow depend on the scheme and on an enclosing card frame.
    void cardLook()
    {
        TolvaModal card(u"Look"_s, { new TolvaButton(u"OK"_s) });
        ColorScheme::setDark(&card, true);
        card.resize(card.sizeHint());
        QImage dark = card.grab().toImage();
        QCOMPARE(dark.pixelColor(175, 10).name(), u"#1f1f1f"_s);
        QVERIFY(card.graphicsEffect()->isEnabled()); // the dark card's shadow
        ColorScheme::setDark(&card, false);
        QImage light = card.grab().toImage();
        QCOMPARE(light.pixelColor(175, 10).name(), u"#ffffff"_s);
        QVERIFY(!card.graphicsEffect()->isEnabled());

        // Inside a card frame it draws neither fill nor shadow.
        QWidget frame;
        ColorScheme::setDark(&frame, true);
        TolvaModal::setCardDrawn(&frame, true);
        auto* inner = new TolvaModal(u"Look"_s, { new TolvaButton(u"OK"_s) }, &frame);
        inner->resize(inner->sizeHint());
        QImage drawn(inner->size(), QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        inner->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(drawn.pixelColor(175, 10).alpha(), 0);
        QVERIFY(!inner->graphicsEffect()->isEnabled());
        QCOMPARE(inner->sizeHint(), card.sizeHint());
    }
};

TOLVA_TEST_MAIN(TestModal)
#include "tst_Modal.moc"
