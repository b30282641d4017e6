// The window's one modal on a stepped clock: its states, replacements and the
// answers of its questions.

#include "PictureTakesSupport.h"
#include "TestArtefacts.h"
#include "TestMain.h"

#include "app/modal/WindowModal.h"
#include "model/core/CalendarModel.h"
#include "ui/modal/TolvaModal.h"
#include "ui/modal/TolvaModalBackdrop.h"
#include "ui/modal/TolvaModalMorph.h"
#include "ui/modal/WindowPicture.h"
#include "ui/style/Animator.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int unset = -2;
constexpr int none = -1;

/// The modal as the questions a scope asks through: its own behaviour, apart from any scope.
Questions& asked()
{
    return WindowModal::shared();
}

/// The model the cards' scopes belong to, signed out.
CalendarModel* scopesModel()
{
    static CalendarModel* model = new CalendarModel;
    return model;
}

/// A live scope for the cards shown: the model's.
ServerScope shownOn()
{
    return ServerScope::of(scopesModel());
}

// Asks and keeps the answer (-1 for none) so a test can act in between.
QCoro::Task<void> windowModalAskInto(QList<ModalButton> buttons, std::shared_ptr<int> into, bool centred = false)
{
    const QString title = u"Question"_s;
    QCoro::Task<std::optional<int>> asking = asked().ask(title, std::nullopt, std::nullopt, centred, buttons);
    const std::optional<int> answer = co_await std::move(asking);
    *into = answer.value_or(none);
}

QCoro::Task<void> askDeleteInto(std::shared_ptr<int> into)
{
    const QString title = u"Delete it?"_s;
    QCoro::Task<bool> asking = WindowModal::shared().askDelete(title, std::nullopt);
    const bool yes = co_await std::move(asking);
    *into = yes ? 1 : 0;
}

QList<ModalButton> twoButtons()
{
    return { ModalButton(u"Cancel"_s), ModalButton(u"Go"_s, ModalButtonKind::primary, true) };
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestWindowModal : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;

private Q_SLOTS:
    void init()
    {
        Animator::setAnimationsEnabled(false);
        FrameClock::shared().setManual(true);
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(u"main"_s);
        m_window->resize(800, 600);
    }

    void cleanup()
    {
        WindowModal::resetShared();
        m_window.reset();
        FrameClock::shared().reset();
        FrameClock::shared().setManual(false);
    }

    // Closed → Open → Closing → Closed, on the clock: the panel goes 0.15 s after hide.
    void states()
    {
        WindowModal& modal = WindowModal::shared();
        QCOMPARE(modal.state(), WindowModal::State::Closed);
        auto* label = new QLabel(u"Hi"_s);
        QVERIFY(modal.show(
            shownOn(), [] {}, label));
        QCOMPARE(modal.state(), WindowModal::State::Open);
        QCOMPARE(modal.overlay()->parentWidget(), m_window.get());
        QCOMPARE(modal.overlay()->geometry(), m_window->rect());
        QCOMPARE(modal.content(), label);
        modal.hide();
        QCOMPARE(modal.state(), WindowModal::State::Closing);
        QVERIFY(!modal.shown());
        QVERIFY(!modal.isUp());
        QPointer<QWidget> overlay = modal.overlay();
        // Hiding twice starts one closing.
        FrameClock::shared().advance(0.1);
        modal.hide();
        FrameClock::shared().advance(0.06);
        QCOMPARE(modal.state(), WindowModal::State::Closed);
        QVERIFY(!overlay);
    }

    // A card and a text question belong to the scope they were shown on: the
    // end of that scope takes them down (a card that replaced one stays), and
    // an ended scope shows nothing.
    void cardsGoWithTheirScope()
    {
        WindowModal& modal = WindowModal::shared();
        const ServerScope first = ServerScope::open(scopesModel(), std::nullopt);
        const ServerScope second = ServerScope::open(scopesModel(), std::nullopt);
        QVERIFY(modal.show(
            first, [] {}, new QLabel(u"One"_s)));
        QVERIFY(modal.show(
            second, [] {}, new QLabel(u"Two"_s)));
        first.end();
        QVERIFY(modal.isUp());
        second.end();
        QVERIFY(!modal.isUp());
        QPointer<QLabel> late = new QLabel(u"Late"_s);
        QVERIFY(!modal.show(
            first, [] {}, late));
        QVERIFY(!late);
        FrameClock::shared().advance(1);

        const ServerScope asking = ServerScope::open(scopesModel(), std::nullopt);
        auto typed = std::make_shared<std::optional<std::optional<QString>>>();
        [](ServerScope scope, std::shared_ptr<std::optional<std::optional<QString>>> into) -> QCoro::Task<void> {
            QCoro::Task<std::optional<QString>> asking
                = WindowModal::shared().askText(scope, u"Rename"_s, std::nullopt, u"Title"_s, u"Old"_s, u"Rename"_s);
            *into = co_await std::move(asking);
        }(asking, typed);
        QVERIFY(modal.isUp());
        asking.end();
        settle();
        QVERIFY(!modal.isUp());
        QVERIFY(typed->has_value());
        QCOMPARE(**typed, std::nullopt);
    }

    // A show within the exit keeps the panel; a replacement raises the version by one
    // and runs the old content's dismissal once.
    void replaceAndReturn()
    {
        WindowModal& modal = WindowModal::shared();
        int backs = 0;
        modal.show(
            shownOn(), [&backs] { ++backs; }, new QLabel(u"One"_s));
        QPointer<QWidget> overlay = modal.overlay();
        const int version = modal.version();
        modal.hide();
        // Escape during the exit does nothing.
        modal.goBack();
        QCOMPARE(backs, 0);
        FrameClock::shared().advance(0.1);
        auto* two = new QLabel(u"Two"_s);
        modal.show(
            shownOn(), [&backs] { backs += 10; }, two);
        QCOMPARE(modal.state(), WindowModal::State::Open);
        QCOMPARE(modal.overlay(), overlay.data());
        QCOMPARE(modal.version(), version + 1);
        QVERIFY(modal.shown());
        QVERIFY(!modal.overlay()->testAttribute(Qt::WA_TransparentForMouseEvents));
        FrameClock::shared().advance(0.5);
        QCOMPARE(modal.state(), WindowModal::State::Open);
        QCOMPARE(modal.content(), two);
        modal.goBack();
        QCOMPARE(backs, 10);
    }

    // Without a window "main" nothing shows and questions answer none at once.
    void noWindow()
    {
        m_window->setObjectName(u"other"_s);
        WindowModal& modal = WindowModal::shared();
        QPointer<QLabel> label = new QLabel;
        QVERIFY(!modal.show(
            shownOn(), [] {}, label));
        QVERIFY(!label);
        QCOMPARE(modal.state(), WindowModal::State::Closed);
        auto answer = std::make_shared<int>(unset);
        windowModalAskInto(twoButtons(), answer);
        QCOMPARE(*answer, none);
        auto deleted = std::make_shared<int>(unset);
        askDeleteInto(deleted);
        QCOMPARE(*deleted, 0);
    }

    // Each way a question ends, and what it answers.
    void answers_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("expected");
        QTest::newRow("first button") << u"press0"_s << 0;
        QTest::newRow("second button") << u"press1"_s << 1;
        QTest::newRow("two quick clicks") << u"press1press0"_s << 1;
        QTest::newRow("escape") << u"escape"_s << none;
        QTest::newRow("dim") << u"dim"_s << none;
        QTest::newRow("hide") << u"hide"_s << none;
        QTest::newRow("return") << u"return"_s << 1;
        QTest::newRow("replaced") << u"replace"_s << none;
    }
    void answers()
    {
        QFETCH(QString, end);
        QFETCH(int, expected);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        WindowModal& modal = WindowModal::shared();
        auto answer = std::make_shared<int>(unset);
        windowModalAskInto(twoButtons(), answer);
        QCOMPARE(modal.questionTitle(), u"Question"_s);
        if (end == u"press0"_s) {
            modal.pressButton(0);
        } else if (end == u"press1"_s) {
            modal.pressButton(1);
        } else if (end == u"press1press0"_s) {
            modal.pressButton(1);
            modal.pressButton(0);
        } else if (end == u"escape"_s) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (end == u"dim"_s) {
            QTest::mouseClick(modal.backdrop(), Qt::LeftButton, {}, QPoint(5, 5));
        } else if (end == u"hide"_s) {
            modal.hide();
        } else if (end == u"return"_s) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (end == u"replace"_s) {
            modal.show(
                shownOn(), [] {}, new QLabel);
            QVERIFY(modal.isUp());
        }
        settle();
        QCOMPARE(*answer, expected);
        // The caller hears once: nothing later changes the answer.
        modal.goBack();
        settle();
        QCOMPARE(*answer, expected);
    }

    // Return presses only a default button; a question without one ignores it.
    void returnWithoutDefault()
    {
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        auto answer = std::make_shared<int>(unset);
        askDeleteInto(answer);
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QCOMPARE(*answer, unset);
        QVERIFY(WindowModal::shared().isUp());
        WindowModal::shared().pressButton(1);
        settle();
        QCOMPARE(*answer, 1);
    }

    // "Cancel", Escape and a second question all answer false.
    void askDelete()
    {
        WindowModal& modal = WindowModal::shared();
        auto answer = std::make_shared<int>(unset);
        askDeleteInto(answer);
        auto* card = qobject_cast<TolvaModal*>(modal.content());
        QVERIFY(card);
        QVERIFY(card->centred());
        QCOMPARE(card->cardWidth(), 273.0);
        modal.pressButton(0);
        settle();
        QCOMPARE(*answer, 0);
        askDeleteInto(answer);
        auto other = std::make_shared<int>(unset);
        windowModalAskInto(twoButtons(), other);
        settle();
        QCOMPARE(*answer, 0);
        QCOMPARE(modal.questionButtons().size(), 2);
        QCOMPARE(modal.questionButtons()[1].title, u"Go"_s);
    }

    // A second ask while the first is up: the first answers none, the second normally.
    void secondAsk()
    {
        WindowModal& modal = WindowModal::shared();
        auto first = std::make_shared<int>(unset);
        auto second = std::make_shared<int>(unset);
        windowModalAskInto(twoButtons(), first);
        const int version = modal.version();
        windowModalAskInto({ ModalButton(u"A"_s), ModalButton(u"B"_s), ModalButton(u"C"_s) }, second);
        QCOMPARE(modal.version(), version + 1);
        settle();
        QCOMPARE(*first, none);
        QCOMPARE(*second, unset);
        modal.pressButton(2);
        settle();
        QCOMPARE(*second, 2);
        FrameClock::shared().advance(0.2);
        QCOMPARE(modal.state(), WindowModal::State::Closed);
    }

    void widths_data()
    {
        QTest::addColumn<QList<double>>("titles");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<double>("width");
        QTest::newRow("short, left") << QList<double> { 38.2, 41.0 } << false << 351.0;
        QTest::newRow("short, centred") << QList<double> { 38.2, 41.0 } << true << 273.0;
        QTest::newRow("four wide") << QList<double> { 100, 100, 100, 100 } << false << 531.0;
        QTest::newRow("none") << QList<double> {} << false << 351.0;
        QTest::newRow("rounded up") << QList<double> { 300.2 } << true << 351.0;
    }
    void widths()
    {
        QFETCH(QList<double>, titles);
        QFETCH(bool, centred);
        QFETCH(double, width);
        QList<ModalButton> buttons;
        for (qsizetype i = 0; i < titles.size(); ++i)
            buttons.append(ModalButton(QString::number(i)));
        const auto measure = [&titles](const QString& title) { return titles[title.toInt()]; };
        QCOMPARE(WindowModal::width(buttons, centred, measure), width);
    }

    // Tab stays inside the modal and the focus goes back when it closes.
    void focus()
    {
        auto* field = new QLineEdit(m_window.get());
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        auto answer = std::make_shared<int>(unset);
        windowModalAskInto(twoButtons(), answer);
        QWidget* overlay = WindowModal::shared().overlay();
        QVERIFY(overlay->isAncestorOf(QApplication::focusWidget()));
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(overlay->isAncestorOf(QApplication::focusWidget()));
        }
        WindowModal::shared().goBack();
        QCOMPARE(QApplication::focusWidget(), field);
    }

    // The window's picture comes with the first modal, lies right under it,
    // covers while the modal comes in and goes, and is live again after; it
    // rests a while after the last modal, and the next one takes it again.
    void pictureUnderTheModal()
    {
        m_window->show();
        WindowModal& modal = WindowModal::shared();
        QVERIFY(!modal.picture());
        Animator::setAnimationsEnabled(true);
        auto answer = std::make_shared<int>(unset);
        windowModalAskInto(twoButtons(), answer);
        QPointer<WindowPicture> picture = modal.picture();
        QVERIFY(picture);
        QCOMPARE(picture->parentWidget(), m_window.get());
        QCOMPARE(picture->geometry(), m_window->rect());
        QVERIFY(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
        const QObjectList& children = m_window->children();
        QCOMPARE(children.indexOf(picture.data()) + 1, children.indexOf(modal.overlay()));
        QVERIFY(picture->covering());
        FrameClock::shared().advance(0.1);
        QVERIFY(picture->covering());
        FrameClock::shared().advance(3);
        settle();
        QVERIFY(!picture->covering());
        modal.pressButton(1);
        QVERIFY(picture->covering());
        FrameClock::shared().advance(1);
        settle();
        QCOMPARE(*answer, 1);
        QCOMPARE(modal.state(), WindowModal::State::Closed);
        QVERIFY(!picture->covering());
        QVERIFY(picture->isVisible());
        QVERIFY(modal.keepsPicture());

        // Resting, it is hidden; the next modal shows it and takes the picture again.
        modal.dropPicture();
        QVERIFY(!picture->isVisible());
        windowModalAskInto(twoButtons(), answer);
        QCOMPARE(modal.picture(), picture.data());
        QVERIFY(picture->isVisible());
        QVERIFY(picture->covering());
        QVERIFY(!modal.keepsPicture());
        PictureTakes takes(picture.data());
        m_window->grab();
        QCOMPARE(takes.count(), 1);
        // Never while a modal is up.
        modal.dropPicture();
        QVERIFY(picture->isVisible());
    }

    // A question over the window, dark and light, kept as pictures.
    void screenshots()
    {
        for (const bool dark : { true, false }) {
            ColorScheme::setDark(m_window.get(), dark);
            m_window->show();
            auto answer = std::make_shared<int>(unset);
            QList<ModalButton> buttons { ModalButton(u"Cancel"_s), ModalButton(u"Discard"_s),
                ModalButton(u"Save"_s, ModalButtonKind::primary, true) };
            const QString title = u"Save new event?"_s;
            const QString message = u"The new event has not been saved yet."_s;
            asked().ask(title, std::nullopt, message, false, buttons);
            FrameClock::shared().advance(1);
            settle();
            const QImage image = m_window->grab().toImage();
            QVERIFY(!image.isNull());
            QVERIFY(Artefacts::keep(image, u"modal-question-%1.png"_s.arg(dark ? u"dark"_s : u"light"_s)));
            WindowModal::shared().hide();
            FrameClock::shared().advance(1);
            settle();
        }
    }
};

TOLVA_TEST_MAIN(TestWindowModal)
#include "tst_WindowModal.moc"
