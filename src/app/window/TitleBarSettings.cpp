/*
 * Holds the window buttons' layout and the title bar's double-click action, and tells listeners of
 * changes through changed(). The session's desktop decides where the layout comes from: KDE's is
 * read from kwinrc at construction and again on KWin's reload signal, GNOME's family takes it from
 * the settings portal, and others keep the initial one. The double-click action is taken from the
 * portal on each desktop. Both routes stop at m_fixed, so values given to setOverride() stand
 * against later reports.
 */
#include "app/window/TitleBarSettings.h"

#include "ui/style/PortalSettings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString wmGroup = u"org.gnome.desktop.wm.preferences"_s;
const QString layoutKey = u"button-layout"_s;
const QString doubleClickKey = u"action-double-click-titlebar"_s;

// Never destroyed at exit: the bus connection it listens on may already be gone.
TitleBarSettings*& titleBarInstance()
{
    static TitleBarSettings* settings = nullptr;
    return settings;
}

} // namespace

TitleBarSettings& TitleBarSettings::shared()
{
    TitleBarSettings*& settings = titleBarInstance();
    if (!settings)
        settings = new TitleBarSettings;
    return *settings;
}

void TitleBarSettings::resetForTesting()
{
    // References obtained from shared() earlier dangle after this; the next call builds a new
    // object.
    delete titleBarInstance();
    titleBarInstance() = nullptr;
}

void TitleBarSettings::setOverride(std::optional<QString> buttonLayout, std::optional<QString> doubleClick)
{
    TitleBarSettings& settings = shared();
    // One given value fixes both settings, the absent one at its default. With neither given, both
    // return to their defaults and desktop reports count again.
    settings.m_fixed = buttonLayout || doubleClick;
    settings.m_layout = buttonLayout ? WindowButtonLayout::parse(*buttonLayout) : WindowButtonLayout::fallback();
    settings.m_doubleClick = doubleClick ? doubleClickFrom(*doubleClick) : DoubleClick::ToggleMaximised;
    Q_EMIT settings.changed();
}

TitleBarSettings::DoubleClick TitleBarSettings::doubleClickFrom(const QString& action)
{
    if (action == u"minimize"_s)
        return DoubleClick::Minimise;
    if (action == u"lower"_s)
        return DoubleClick::Lower;
    if (action == u"menu"_s)
        return DoubleClick::Menu;
    if (action == u"none"_s)
        return DoubleClick::None;
    return DoubleClick::ToggleMaximised;
}

TitleBarSettings::Desktop TitleBarSettings::desktopFrom(const QString& currentDesktop)
{
    static const QStringList gnomeFamily { u"GNOME"_s, u"GNOME-Flashback"_s, u"GNOME-Classic"_s, u"Unity"_s,
        u"Budgie"_s, u"Pantheon"_s, u"Cinnamon"_s, u"X-Cinnamon"_s };
    // The variable is a list parted by colons and compared by whole names, whatever their case:
    // "ubuntu:GNOME" counts as GNOME. KDE is tested first, so it wins in a list that names both.
    const QStringList desktops = currentDesktop.split(u':', Qt::SkipEmptyParts);
    const auto names = [&desktops](const QString& name) {
        return std::any_of(desktops.cbegin(), desktops.cend(),
            [&name](const QString& desktop) { return desktop.trimmed().compare(name, Qt::CaseInsensitive) == 0; });
    };
    if (names(u"KDE"_s))
        return Desktop::Kde;
    if (std::any_of(gnomeFamily.cbegin(), gnomeFamily.cend(), names))
        return Desktop::Gnome;
    return Desktop::Other;
}

TitleBarSettings::Desktop TitleBarSettings::sessionDesktop()
{
    return desktopFrom(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

TitleBarSettings::TitleBarSettings()
{
    m_desktop = sessionDesktop();
    if (m_desktop == Desktop::Kde) {
        readKwin();
        // The bus connection needs an application object; without one the layout is read just
        // once. The empty service name accepts the signal from any sender.
        if (QCoreApplication::instance())
            QDBusConnection::sessionBus().connect(
                QString(), u"/KWin"_s, u"org.kde.KWin"_s, u"reloadConfig"_s, this, SLOT(readKwin()));
    }
    // Owned by this object, so the callback that captures `this` goes away with it.
    new PortalSettings(
        wmGroup, { layoutKey, doubleClickKey },
        [this](const QString& key, const QVariant& value) { apply(key, value); }, this);
}

void TitleBarSettings::readKwin()
{
    if (m_fixed)
        return;
    // The system's files first, the user's last: a later key wins.
    QStringList paths = QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation, u"kwinrc"_s);
    // locateAll() lists the file of highest priority first, so the order is turned round.
    std::reverse(paths.begin(), paths.end());
    QList<QByteArray> files;
    for (const QString& path : std::as_const(paths)) {
        QFile file(path);
        // A settings file is small; one that is not is no settings file.
        if (file.open(QIODevice::ReadOnly) && file.size() < 1024 * 1024)
            files.append(file.readAll());
    }
    const WindowButtonLayout layout = WindowButtonLayout::fromKwinrc(files);
    if (layout == m_layout)
        return;
    m_layout = layout;
    Q_EMIT changed();
}

void TitleBarSettings::apply(const QString& key, const QVariant& value)
{
    // Only text counts; any other answer keeps what was there.
    if (m_fixed || value.typeId() != QMetaType::QString)
        return;
    if (key == layoutKey) {
        // Only GNOME's family lays its buttons out by this key; elsewhere a
        // portal answers GNOME's default, or a copy at best (KDE).
        if (m_desktop != Desktop::Gnome)
            return;
        const WindowButtonLayout layout = WindowButtonLayout::parse(value.toString());
        if (layout == m_layout)
            return;
        m_layout = layout;
    } else if (key == doubleClickKey) {
        const DoubleClick action = doubleClickFrom(value.toString());
        if (action == m_doubleClick)
            return;
        m_doubleClick = action;
    } else {
        return;
    }
    // Reached only when a stored value has changed; equal values and unknown keys have returned
    // before.
    Q_EMIT changed();
}
