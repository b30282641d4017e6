/*
 * Asks Qt for the desktop portal's theme through the environment, then finds out over D-Bus
 * whether a portal is there to show file dialogs. preferPortal has to run before the application
 * object reads the variable, and settle after it; the answer comes later through the event loop.
 * Every call works on one static state, which the queries read without waiting.
 */
#include "platform/DesktopFileChooser.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QString>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcChooser, "com.tolva.platform.chooser", QtWarningMsg)

namespace {

const char kThemeVariable[] = "QT_QPA_PLATFORMTHEME";
const QString kPortalTheme = u"xdgdesktopportal"_s;

struct ChooserState {
    QString theme;
    bool themeSet = false;
    std::optional<bool> answer;
    int round = 0;
};

ChooserState& chooserState()
{
    static ChooserState state;
    return state;
}

// The theme Qt reads: the first of a list of names.
QString namedTheme(const QString& value)
{
    // Only the first name counts: "xdgdesktopportal:gtk3" gives "xdgdesktopportal", so a user's
    // list led by the portal's theme makes settle ask the bus too.
    return value.section(u':', 0, 0).trimmed();
}

} // namespace

void DesktopFileChooser::preferPortal()
{
    ChooserState& state = chooserState();
    state.theme = namedTheme(qEnvironmentVariable(kThemeVariable));
    if (!state.theme.isEmpty())
        return;
    state.theme = kPortalTheme;
    state.themeSet = true;
    qputenv(kThemeVariable, kPortalTheme.toLatin1());
}

void DesktopFileChooser::settle(const QDBusConnection& bus)
{
    ChooserState& state = chooserState();
    if (state.themeSet) {
        // Only a value preferPortal wrote is removed. state.theme keeps the name, so portalTheme
        // still answers once the variable is gone.
        qunsetenv(kThemeVariable);
        state.themeSet = false;
    }
    if (!portalTheme())
        return;
    if (!bus.isConnected()) {
        state.answer = false;
        return;
    }
    // The portal's chooser says its version; a portal without one, or no
    // portal, answers an error.
    QDBusMessage ask = QDBusMessage::createMethodCall(u"org.freedesktop.portal.Desktop"_s,
        u"/org/freedesktop/portal/desktop"_s, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    ask << u"org.freedesktop.portal.FileChooser"_s << u"version"_s;
    // Numbers each question, so a late reply to an earlier settle can't overwrite the answer to
    // the current one.
    const int round = ++state.round;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask, 25000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [round](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        ChooserState& state = chooserState();
        if (round != state.round)
            return;
        const QDBusPendingReply<QDBusVariant> reply = *call;
        state.answer = !reply.isError();
        if (reply.isError())
            qCDebug(lcChooser) << "no file chooser of the desktop portal:" << reply.error().name();
        else
            qCDebug(lcChooser) << "files are chosen in the desktop portal's chooser";
    });
}

bool DesktopFileChooser::portalTheme()
{
    return chooserState().theme == kPortalTheme;
}

std::optional<bool> DesktopFileChooser::portalChooser()
{
    return chooserState().answer;
}

bool DesktopFileChooser::platformDialogs()
{
    return !portalTheme() || chooserState().answer.value_or(false);
}

void DesktopFileChooser::resetForTesting()
{
    ChooserState& state = chooserState();
    if (state.themeSet)
        qunsetenv(kThemeVariable);
    // The count outlives the reset: with question 1 still waiting it becomes 2, and the next
    // settle asks as 3. Back at 0, the next question would be 1 again and the old reply would
    // match it.
    const int round = state.round;
    state = ChooserState {};
    state.round = round + 1;
}
