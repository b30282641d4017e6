// The sign-in screen's widgets: what each step shows, the sheet's Cancel,
// Return, the cached card, and renders of every step in both appearances.

#include "SignInTestSupport.h"
#include "TestMain.h"

#include "app/signin/ConnectCard.h"
#include "app/signin/ConnectField.h"
#include "app/signin/ConnectView.h"
#include "app/signin/GoogleMark.h"
#include "app/signin/SignInButton.h"
#include "app/signin/SignInPalette.h"
#include "app/signin/TextLink.h"
#include "ui/style/ColorScheme.h"

#include "TestArtefacts.h"
#include <QApplication>
#include <QDir>
#include <QScrollArea>

using namespace connectstep;

// Drives a live ConnectView through its controller and through simulated key and mouse events,
// then checks the widgets, the shared model and the requests that reached the fake server. The
// fixture base supplies m_model, m_server and m_questions, and makeView turns them into a shown
// view that each test owns for its own duration. Changes reach the widgets through the event loop,
// so tests settle or wait between acting and checking. Other tests use the palette, the button and
// the card painting directly, without a view.
Q_DECLARE_METATYPE(ConnectStep)

namespace {

// The order of the links is kept, so comparing this list checks their sequence as well as their
// wording.
QStringList titles(const QList<TextLink*>& links)
{
    QStringList list;
    for (const TextLink* link : links)
        list.append(link->text());
    return list;
}

} // namespace

// Qt Test runs each private slot as a test, apart from the _data slot, which only feeds rows.
// makeView therefore sits in the plain private section, where it is not taken for one.
class TestConnectView : public SignInSuite {
    Q_OBJECT

private:
    std::unique_ptr<ConnectView> makeView(bool inSheet)
    {
        // The view gets a raw pointer while the fixture keeps ownership of the model, so a view
        // must not outlive the test that made it.
        auto view = std::make_unique<ConnectView>(m_model.get(), inSheet);
        view->controller().setQuestions(&m_questions);
        view->resize(720, 640);
        view->show();
        settle(20);
        return view;
    }

private Q_SLOTS:
    // Qt Test pairs this with the test of the same name by the _data suffix; rename both together
    // or the rows are lost.
    void eachStepShowsItsRowsAndLinks_data()
    {
        // Storing a ConnectStep in a column needs the metatype declaration at the top.
        QTest::addColumn<ConnectStep>("step");
        QTest::addColumn<bool>("selfHosted");
        QTest::addColumn<int>("fields");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<bool>("orLine");
        // Each step is wrapped in ConnectStep because a cell's type must match its column's type
        // exactly; a bare SignIn would be rejected when the row is built.
        QTest::newRow("sign in") << ConnectStep(SignIn {}) << false << 2
                                 << QStringList { u"Sign Up"_s, u"Self-Hosted"_s } << true;
        QTest::newRow("sign in, self-hosted") << ConnectStep(SignIn {}) << true << 3
                                              << QStringList { u"Sign Up"_s, u"Self-Hosted"_s, u"Admin Key"_s } << true;
        QTest::newRow("key, self-hosted") << ConnectStep(Key {}) << true << 2 << QStringList { u"Back"_s } << false;
        QTest::newRow("sign up") << ConnectStep(SignUp {}) << false << 4
                                 << QStringList { u"Sign In"_s, u"Self-Hosted"_s } << true;
        QTest::newRow("verify, self-hosted")
            << ConnectStep(Verify { u"a@b.c"_s }) << true << 1 << QStringList { u"Send Again"_s, u"Back"_s } << false;
        QTest::newRow("user name") << ConnectStep(Username { u"t"_s, u"a@b.c"_s }) << false << 1
                                   << QStringList { u"Back"_s } << false;
        QTest::newRow("calendar") << ConnectStep(connectstep::Calendar {}) << false << 0 << QStringList { u"Skip"_s }
                                  << false;
    }
    void eachStepShowsItsRowsAndLinks()
    {
        QFETCH(ConnectStep, step);
        QFETCH(bool, selfHosted);
        QFETCH(int, fields);
        QFETCH(QStringList, links);
        QFETCH(bool, orLine);
        auto view = makeView(false);
        // This is a toggle, not a setter, so it relies on the fresh view starting with
        // self-hosting off. It comes before go and has to survive the step change: sign-in then
        // shows 3 fields instead of 2.
        if (selfHosted)
            view->controller().toggleSelfHosted();
        view->controller().go(step);
        settle(20);
        QCOMPARE(view->fields().size(), fields);
        QCOMPARE(titles(view->links()), links);
        Q_UNUSED(orLine)
    }

    void thePaletteFollowsTheAppearance()
    {
        const SignInPalette light(false);
        const SignInPalette dark(true);
        QCOMPARE(light.button().name(), u"#fbe5bf"_s);
        QCOMPARE(light.buttonHover().name(), u"#f6d9a8"_s);
        QCOMPARE(dark.field().name(), u"#2b2b2b"_s);
        QCOMPARE(dark.primary().name(), u"#82372e"_s);
        QCOMPARE(light.orLine().alphaF(), 1.0f);
        // The alpha is stored as a rounded integer, so 0.33 does not come back exactly and needs a
        // tolerance; 1.0 does, and is compared directly above.
        QVERIFY(qAbs(dark.orLine().alphaF() - 0.33f) < 0.01f);
    }

    void aDisabledButtonNeitherLightsNorShrinks()
    {
        SignInButton button(u"Sign In"_s, false);
        button.resize(120, 32);
        button.show();
        button.setEnabled(false);
        // The checks run between press and release, while the button is held, since that is when
        // an enabled one lights up.
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(60, 16));
        QVERIFY(!button.highlighted());
        // The expected colour comes from the palette for this same button, so the check holds in
        // either appearance.
        QCOMPARE(button.groundColour(), SignInPalette::of(&button).button());
        QCOMPARE(button.drawnScale(), 1.0);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 16));

        button.setEnabled(true);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(60, 16));
        QVERIFY(button.highlighted());
        QCOMPARE(button.groundColour(), SignInPalette::of(&button).buttonHover());
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 16));
    }

    void secretFieldsAreMasked()
    {
        auto view = makeView(false);
        const QList<ConnectField*> fields = view->fields();
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields[0]->echoMode(), QLineEdit::Normal);
        QCOMPARE(fields[1]->echoMode(), QLineEdit::Password);
        QVERIFY(fields[1]->inputMethodHints().testFlag(Qt::ImhSensitiveData));
        QVERIFY(!fields[0]->inputMethodHints().testFlag(Qt::ImhSensitiveData));
    }

    void typingFollowsTheStateAndReturnPressesTheButton()
    {
        auto view = makeView(false);
        view->controller().setText(&ConnectState::address, m_server.origin().toString());
        const QList<ConnectField*> fields = view->fields();
        QTest::keyClicks(fields[0], u"ann"_s);
        QCOMPARE(view->controller().state().login, u"ann"_s);
        // Return in the login field (no action of its own) presses "Sign In", disabled without a password.
        QTest::keyClick(fields[0], Qt::Key_Return);
        // An absent request can't be waited for, so this allows time for a wrongly sent one to
        // arrive before the check.
        settle(50);
        QVERIFY(m_server.requestsTo(u"/auth/login"_s).isEmpty());
        QTest::keyClicks(fields[1], u"pw"_s);
        QVERIFY(view->buttons().last()->isEnabled());
        QTest::keyClick(fields[0], Qt::Key_Return);
        QVERIFY(waitFor([&] { return m_model->connection().has_value(); }));
    }

    void theSheetCancelsOnEscape()
    {
        // Set first so that the check after Escape sees a real change from shown to not shown.
        m_model->setConnectShown(true);
        auto sheet = makeView(true);
        QCOMPARE(titles(sheet->links()).last(), u"Cancel"_s);
        sheet->activateWindow();
        sheet->fields().first()->setFocus();
        QTest::keyClick(sheet->fields().first(), Qt::Key_Escape);
        QVERIFY(!m_model->connectShown());
        QVERIFY(!sheet->controller().isShowing());

        auto full = makeView(false);
        QVERIFY(!titles(full->links()).contains(u"Cancel"_s));
    }

    void theCardKeepsItsWidthAndGrowsWithItsContent()
    {
        auto view = makeView(false);
        ConnectCard* card = view->card();
        QCOMPARE(card->cardRect().width(), ConnectCard::width);
        QVERIFY(card->cardRect().height() >= ConnectCard::minimumHeight);
        const int before = card->cardRect().height();
        // The reply must be in place before logIn sends its request. The text is 32 characters
        // repeated 12 times, 384 in all, enough to wrap over several lines at the card's fixed
        // width.
        m_server.on(u"POST"_s, u"/auth/login"_s,
            FakeServer::Reply::error(400, QString(u"A long message from the server. "_s).repeated(12)));
        view->controller().setText(&ConnectState::address, m_server.origin().toString());
        view->controller().setText(&ConnectState::login, u"ann"_s);
        view->controller().setText(&ConnectState::password, u"pw"_s);
        view->controller().logIn();
        QVERIFY(waitFor([&] { return view->controller().state().error.has_value(); }));
        // The error is in the state before the card has been laid out again, so the height is read
        // only after this pause.
        settle(50);
        QCOMPARE(card->cardRect().width(), ConnectCard::width);
        QVERIFY(card->cardRect().height() > before);
    }

    void theCardGroundIsPaintedOncePerSizeAndAppearance()
    {
        auto view = makeView(false);
        ConnectCard* card = view->card();
        // Grabbing forces a paint, so that there is a ground image to read.
        card->grab();
        // A copy held here keeps the first image's data, so a new one never
        // takes its key.
        const QImage ground = card->groundImage();
        QVERIFY(!ground.isNull());
        card->grab();
        card->repaint();
        QCOMPARE(card->groundImage().cacheKey(), ground.cacheKey());
        // Flips whatever appearance the view started in, so the test doesn't depend on the
        // system's setting.
        ColorScheme::setDark(view.get(), !ColorScheme::isDark(view.get()));
        card->grab();
        QVERIFY(!card->groundImage().isNull());
        QVERIFY(card->groundImage().cacheKey() != ground.cacheKey());
    }

    void theDarkCardIsSoftened()
    {
        // Dark: the edge of the card fades over a few pixels; light: it is sharp.
        const QSize size(ConnectCard::width, ConnectCard::minimumHeight);
        const int pad = ConnectCard::margin();
        const auto alphaAcross = [&](bool dark) {
            const QImage ground = ConnectCard::paintGround(size, dark, 1);
            QList<int> alphas;
            // Takes seven samples across the left edge: index 2 is x = pad - 1, the last pixel
            // outside the card, index 3 is x = pad, the first inside, and index 6 is x = pad + 3.
            for (int x = pad - 3; x <= pad + 3; ++x)
                alphas.append(qAlpha(ground.pixel(x, pad + size.height() / 2 - 40)));
            return alphas;
        };
        const QList<int> light = alphaAcross(false);
        const QList<int> dark = alphaAcross(true);
        QCOMPARE(light.last(), 255);
        QVERIFY(light[2] < 40);
        // The first pixel inside must be partly transparent, neither nearly clear nor nearly
        // solid; the value is printed on failure.
        QVERIFY2(dark[3] > 20 && dark[3] < 230, qPrintable(QString::number(dark[3])));
        QVERIFY(GoogleMark::loaded());
    }

    void rendersOfEveryStep()
    {
        const QList<std::pair<QString, ConnectStep>> steps { { u"signin"_s, SignIn {} }, { u"key"_s, Key {} },
            { u"signup"_s, SignUp {} }, { u"verify"_s, Verify { u"ann@example.org"_s } },
            { u"username"_s, Username { u"t"_s, u"ann@example.org"_s } }, { u"calendar"_s, connectstep::Calendar {} } };
        for (const bool dark : { false, true }) {
            for (const bool sheet : { false, true }) {
                auto view = makeView(sheet);
                ColorScheme::setDark(view.get(), dark);
                // Toggled once per view, outside the step loop; inside it, self-hosting would flip
                // at every step.
                view->controller().toggleSelfHosted();
                for (const auto& [name, step] : steps) {
                    view->controller().go(step);
                    // The new rows' size reaches the scroll area one layout at a time.
                    for (int i = 0; i < 8; ++i) {
                        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                        QCoreApplication::processEvents();
                    }
                    // Polls for up to two seconds until the card has reached the height its
                    // content asks for, so that no render catches it half laid out.
                    QTRY_COMPARE_WITH_TIMEOUT(view->card()->height(), view->card()->sizeHint().height(), 2000);
                    const QImage image = view->grab().toImage();
                    QVERIFY(!image.isNull());
                    // Step, container and appearance all go into the name, as in
                    // signin-key-sheet-dark.png, so the 24 renders (6 steps, 2 containers, 2
                    // appearances) don't overwrite one another.
                    QVERIFY(Artefacts::keep(image,
                        u"signin-%1-%2-%3.png"_s.arg(
                            name, sheet ? u"sheet"_s : u"window"_s, dark ? u"dark"_s : u"light"_s)));
                }
            }
        }
    }
};

// The moc include that follows must stay after the class: Q_OBJECT is used in a .cpp file, so its
// generated code has to be compiled here or the link fails.
TOLVA_TEST_MAIN(TestConnectView)
#include "tst_ConnectView.moc"
