#pragma once

// What the end-to-end suites share: a home of their own for the program,
// showing the window, finding and clicking widgets, keeping pictures, signing
// in to the demo account through the window's sign-in screen, and finding the
// demo's events on the grid and wheeling them into view.

#include "TestArtefacts.h"

#include "app/OVCalendarApp.h"
#include "app/panel/EventPanel.h"
#include "app/panel/PanelOverlay.h"
#include "app/signin/ConnectField.h"
#include "app/signin/ConnectView.h"
#include "app/signin/SignInButton.h"
#include "app/signin/TextLink.h"
#include "app/window/ContentView.h"
#include "base/Clock.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/LayerDump.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/FakeServer.h"
#include "model/core/CalendarModel.h"
#include "shared/AppProfile.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/PaintCheck.h"
#include "ui/style/TextInk.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

namespace endtoend {

/// The wall clock at a time of day of its own: today at `time` when made,
/// running on from there, with the system's timers. Scenes drawn on it show
/// the same past and the same current hour whenever they are run; the
/// servers count from it too (FakeServer::setClock).
class PinnedClock final : public Clock {
public:
    explicit PinnedClock(QTime time)
        : m_start(QDateTime(QDate::currentDate(), time).toUTC())
    {
        m_running.start();
    }

    QDateTime now() const override { return m_start.addMSecs(m_running.elapsed()); }
    std::unique_ptr<ClockTimer> schedule(std::chrono::milliseconds delay, std::function<void()> action) override
    {
        return Clock::system().schedule(delay, std::move(action));
    }

private:
    QDateTime m_start;
    QElapsedTimer m_running;
};

/// The home the program sees: every XDG folder and the settings inside it.
inline QTemporaryDir& home()
{
    static QTemporaryDir folder;
    return folder;
}

/// The Tuesday of the week the model shows, where the demo account's week is
/// put whatever weekday the suite runs on (today when the week has none).
inline QDate demoDay(const CalendarModel& model)
{
    for (const QDateTime& day : model.days()) {
        if (day.toLocalTime().date().dayOfWeek() == Qt::Tuesday)
            return day.toLocalTime().date();
    }
    return QDate::currentDate();
}

/// Before the application exists: the program's folders, settings and keys
/// all land in the temporary home, and no session bus answers, so the keys go
/// to the keys file and nothing of the developer's is touched.
inline void useOwnHome()
{
    QTemporaryDir& folder = home();
    if (!folder.isValid())
        qFatal("no temporary home");
    const auto put = [&](const char* name, const QString& sub) {
        const QString path = folder.filePath(sub);
        QDir().mkpath(path);
        qputenv(name, path.toUtf8());
    };
    put("HOME", QStringLiteral("home"));
    put("XDG_CONFIG_HOME", QStringLiteral("config"));
    put("XDG_DATA_HOME", QStringLiteral("data"));
    put("XDG_CACHE_HOME", QStringLiteral("cache"));
    put("XDG_STATE_HOME", QStringLiteral("state"));
    put("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder.filePath(QStringLiteral("no-bus")).toUtf8());
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    // Headless, the window shows on a screen of a desktop's size (the
    // offscreen platform's own is 800 by 600, smaller than the default window).
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        const QString config = folder.filePath(QStringLiteral("screen.json"));
        QFile screen(config);
        if (screen.open(QIODevice::WriteOnly | QIODevice::Truncate))
            screen.write(R"({"screens": [{"name": "offscreen", "x": 0, "y": 0, "width": 1600, "height": 1000,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screen.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    }
    AppProfile::setBundleId(AppProfile::mainBundleId());
    // As the program does: the page previews are web views, which share GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

/// Shows the application's window after the launch, as the program does, and
/// waits until it is on screen and active. Failures are the test's.
inline void showWindow(OVCalendarApp& app)
{
    app.delegate().launchFinished();
    app.showWindow();
    MainWindow& window = app.window();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

template <typename T> T* withText(const QList<T*>& widgets, const QString& text)
{
    const auto found
        = std::find_if(widgets.begin(), widgets.end(), [&](const T* widget) { return widget->text() == text; });
    return found == widgets.end() ? nullptr : *found;
}

inline void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

/// Whether a picture holds more than one colour.
inline bool varied(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

/// Where a picture of the dark scheme shows a light grey ground, as Qt's
/// own widgets have (a menu, a list, a field of Qt's look): a block of
/// `side` by `side` pixels, none of them darker than #c0c0c0 nor of a
/// colour (the design system's light grounds belong to the light scheme).
inline std::optional<QRect> lightGround(const QImage& picture, int side = 16)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const int w = pixels.width();
    const int h = pixels.height();
    if (w < side || h < side)
        return std::nullopt;
    // Summed areas of the light grey pixels: a block is light when it holds side² of them.
    std::vector<int> sums(size_t(w + 1) * size_t(h + 1), 0);
    const auto at = [&](int x, int y) -> int& { return sums[size_t(y) * size_t(w + 1) + size_t(x)]; };
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        int row = 0;
        for (int x = 0; x < w; ++x) {
            const int r = qRed(line[x]);
            const int g = qGreen(line[x]);
            const int b = qBlue(line[x]);
            const int low = std::min({ r, g, b });
            row += low >= 0xc0 && std::max({ r, g, b }) - low <= 16 ? 1 : 0;
            at(x + 1, y + 1) = at(x + 1, y) + row;
        }
    }
    for (int y = side; y <= h; ++y)
        for (int x = side; x <= w; ++x)
            if (at(x, y) - at(x - side, y) - at(x, y - side) + at(x - side, y - side) == side * side)
                return QRect(x - side, y - side, side, side);
    return std::nullopt;
}

/// What a kept picture of `widget` shows wrong: texts that do not read
/// against their ground (TextInk), and in the dark scheme a light ground
/// of Qt's own look. Empty when all is well.
inline QStringList pictureFaults(QWidget& widget, const QImage& image, std::optional<bool> dark = std::nullopt)
{
    QStringList faults;
    const bool darkScheme = dark.value_or(ColorScheme::isDark(&widget));
    // The texts the canvas and the month view draw as pictures are read too.
    const bool reads = TextInk::readsPictures();
    TextInk::setReadsPictures(true);
    const QList<TextInk::Finding> found = TextInk::check(&widget, image);
    TextInk::setReadsPictures(reads);
    for (const TextInk::Finding& finding : found)
        faults.append(finding.describe());
    // The inspector's card floats inside the window, whole.
    if (const InspectorPanel* panel = Inspector::shared().panel();
        panel && panel->isVisible() && panel->window() == &widget) {
        const QRectF card = Inspector::shared().cardInWindow();
        if (!QRectF(widget.rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(card))
            faults.append(QStringLiteral("the inspector's card %1,%2 %3x%4 runs past the window's edge (%5x%6)")
                              .arg(card.x())
                              .arg(card.y())
                              .arg(card.width())
                              .arg(card.height())
                              .arg(widget.width())
                              .arg(widget.height()));
        // And what it shows stays across the card: a line wider than the card would run past it.
        if (const QWidget* content = panel->content(); content && content->isVisible()) {
            const QRectF shown(QPointF(content->mapTo(&widget, QPoint(0, 0))), QSizeF(content->size()));
            if (shown.left() < card.left() - 0.5 || shown.right() > card.right() + 0.5)
                faults.append(QStringLiteral("the inspector's content %1,%2 %3x%4 runs past its card %5,%6 %7x%8")
                                  .arg(shown.x())
                                  .arg(shown.y())
                                  .arg(shown.width())
                                  .arg(shown.height())
                                  .arg(card.x())
                                  .arg(card.y())
                                  .arg(card.width())
                                  .arg(card.height()));
        }
    }
    if (darkScheme)
        if (const std::optional<QRect> light = lightGround(image))
            faults.append(QStringLiteral("a light ground of Qt's own look at %1,%2 in the dark scheme")
                              .arg(light->x())
                              .arg(light->y()));
    return faults;
}

/// Saves a picture of `widget`; an empty picture, or one of a single colour,
/// is a failure, whose reason comes back (empty when all went well), and so
/// is a text in it that cannot be read or, in the dark scheme, a light
/// ground of Qt's own look (pictureFaults).
inline QString keepPicture(QWidget& widget, const QString& name)
{
    // A scene pictured is what its frames left on screen, and that is the
    // scene painted from nothing (a finding fails the test under the check).
    if (PaintCheck::on())
        PaintCheck::checkWindows();
    const QImage image = widget.grab().toImage();
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return QStringLiteral("the picture of %1 is empty").arg(name);
    if (!Artefacts::keep(image, name))
        return QStringLiteral("cannot write %1").arg(name);
    if (!varied(image))
        return QStringLiteral("the picture %1 is all one colour").arg(name);
    const QStringList faults = pictureFaults(widget, image);
    return faults.isEmpty() ? QString() : name + QStringLiteral(":\n  ") + faults.join(QStringLiteral("\n  "));
}

/// Signs in to the demo account at `server` through the window's sign-in
/// screen ("Self-Hosted", then server, login and password) and waits for the
/// first load. Failures are the test's; check `QTest::currentTestFailed()`.
inline void signIn(ContentView& content, CalendarModel& model, const FakeServer& server, const DemoServer& demo)
{
    const QString selfHosted = QStringLiteral("Self-Hosted");
    ConnectView* connect = content.connectView();
    QVERIFY(connect);
    QTRY_VERIFY(withText(connect->links(), selfHosted));
    click(withText(connect->links(), selfHosted));
    QTRY_VERIFY_WITH_TIMEOUT(connect->fields().size() == 3, 5'000);
    ConnectField* serverField = nullptr;
    ConnectField* loginField = nullptr;
    ConnectField* passwordField = nullptr;
    for (ConnectField* field : connect->fields()) {
        if (field->placeholderText() == QStringLiteral("calendar.example.com"))
            serverField = field;
        else if (field->isSecure())
            passwordField = field;
        else
            loginField = field;
    }
    QVERIFY(serverField && loginField && passwordField);
    QTRY_VERIFY(serverField->isVisible());
    click(serverField);
    QTest::keyClick(serverField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(serverField, server.origin().toString());
    click(loginField);
    QTest::keyClicks(loginField, demo.account().username);
    click(passwordField);
    QTest::keyClicks(passwordField, demo.account().password);
    SignInButton* button = withText(connect->buttons(), QStringLiteral("Sign In"));
    QVERIFY(button);
    QTRY_VERIFY(button->isEnabled());
    click(button);
    QTRY_VERIFY_WITH_TIMEOUT(model.connection().has_value(), 20'000);
    QTRY_VERIFY_WITH_TIMEOUT(!content.signInShown(), 10'000);
    QTRY_VERIFY_WITH_TIMEOUT(model.loadedRange() && !model.loading(), 30'000);
    QVERIFY2(!model.error(), qPrintable(model.error().value_or(QString())));
}

inline void collectTexts(const LayerDump& layer, QStringList& texts)
{
    if (!layer.text.isEmpty() && !layer.hidden)
        texts.append(layer.text);
    for (const LayerDump& sub : layer.sublayers)
        collectTexts(sub, texts);
}

/// The titles of `titles` that no shown layer of the canvas draws.
inline QStringList missingTitles(CalendarCanvas& canvas, const QStringList& titles)
{
    QStringList texts;
    collectTexts(canvas.rootLayer()->dump(), texts);
    QStringList missing;
    for (const QString& title : titles)
        if (std::none_of(texts.begin(), texts.end(), [&](const QString& text) { return text.contains(title); }))
            missing.append(title);
    return missing;
}

/// The timed event with the server's id `eventId` in the canvas's last picture.
inline const GridItem* timedEvent(const CalendarCanvas& canvas, const QString& eventId)
{
    const auto& shown = canvas.snapshot().events;
    const auto item = std::find_if(shown.begin(), shown.end(), [&](const GridItem& event) {
        return event.role == GridItem::Role::Event && event.ref && event.ref->eventId == eventId;
    });
    return item == shown.end() ? nullptr : &*item;
}

/// Where the canvas lays that event out (view coordinates), none when the picture lacks it.
inline std::optional<QRectF> eventFrame(const CalendarCanvas& canvas, const QString& eventId)
{
    const GridItem* item = timedEvent(canvas, eventId);
    if (!item)
        return std::nullopt;
    return canvas.viewRect(canvas.frameOf(*item));
}

/// Turns the mouse wheel over the canvas, as a person would, until the event
/// and `below` points under it lie in the body's middle; false when it never does.
/// The first scroll follows the time of day, so the event may start anywhere.
inline bool wheelIntoView(CalendarCanvas& canvas, const QString& eventId, double below = 0)
{
    const auto placed = [&] {
        const std::optional<QRectF> frame = eventFrame(canvas, eventId);
        if (!frame)
            return false;
        const double centre = frame->center().y();
        return centre > canvas.height() * 0.3 && centre + below < canvas.height() - 20;
    };
    for (int notch = 0; notch < 120 && eventFrame(canvas, eventId) && !placed(); ++notch) {
        const int towardEarlier = eventFrame(canvas, eventId)->center().y() <= canvas.height() * 0.3 ? 1 : -1;
        const QPointF at(canvas.width() / 2.0, canvas.height() / 2.0);
        QWheelEvent wheel(at, canvas.mapToGlobal(at), QPoint(), QPoint(0, 120 * towardEarlier), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas, &wheel);
        QTest::qWait(80);
    }
    if (!QTest::qWaitFor(placed, 5'000))
        return false;
    QTest::qWait(300); // the scroll settles
    return true;
}

/// The labels the application made that would take text for markup: every
/// label of ours is plain text (or says otherwise on purpose); Qt's own
/// tooltip label and dialogs are not ours. "class 'objectName': text" each.
inline QStringList autoTextLabels()
{
    QStringList found;
    for (QWidget* widget : QApplication::allWidgets()) {
        const auto* label = qobject_cast<QLabel*>(widget);
        if (!label || label->textFormat() != Qt::AutoText)
            continue;
        if (QByteArray(label->metaObject()->className()) == "QTipLabel")
            continue;
        bool insideDialog = false;
        for (QWidget* up = label->parentWidget(); up && !insideDialog; up = up->parentWidget())
            for (const char* own : { "QFileDialog", "QMessageBox", "QInputDialog", "QColorDialog", "QFontDialog" })
                insideDialog = insideDialog || up->inherits(own);
        if (insideDialog)
            continue;
        found.append(QString::fromLatin1(label->metaObject()->className()) + QStringLiteral(" '") + label->objectName()
            + QStringLiteral("': ") + label->text().left(40));
    }
    return found;
}

} // namespace endtoend
