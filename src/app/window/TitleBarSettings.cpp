#include "app/window/TitleBarSettings.h"

#include "ui/style/PortalSettings.h"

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
    delete titleBarInstance();
    titleBarInstance() = nullptr;
}

void TitleBarSettings::setOverride(std::optional<QString> buttonLayout, std::optional<QString> doubleClick)
{
    TitleBarSettings& settings = shared();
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

TitleBarSettings::TitleBarSettings()
{
    new PortalSettings(
        wmGroup, { layoutKey, doubleClickKey },
        [this](const QString& key, const QVariant& value) { apply(key, value); }, this);
}

void TitleBarSettings::apply(const QString& key, const QVariant& value)
{
    // Only text counts; any other answer keeps what was there.
    if (m_fixed || value.typeId() != QMetaType::QString)
        return;
    if (key == layoutKey) {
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
    Q_EMIT changed();
}
