// The desktop's window-button layout over arbitrary bytes: GNOME's
// "button-layout" text, as the settings portal hands it over, or KWin's
// settings files (the first byte picks: "0" GNOME's, any other KWin's, the
// rest split into a system's and a user's file at the first NUL). Beyond the
// sanitizers: no button twice, and every shown button has a place inside the
// window.

#include "app/window/WindowButtonLayout.h"

#include "FuzzSupport.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
    WindowButtonLayout layout;
    if (data[0] == '0') {
        layout = WindowButtonLayout::parse(QString::fromUtf8(rest));
    } else {
        const qsizetype nul = rest.indexOf('\0');
        layout = WindowButtonLayout::fromKwinrc(
            nul < 0 ? QList<QByteArray> { rest } : QList<QByteArray> { rest.left(nul), rest.mid(nul + 1) });
    }
    if (layout.leading.size() + layout.trailing.size() > 3)
        fuzz::broken("no button is laid out twice");
    constexpr int width = 400;
    for (const WindowButtonLayout::Button button :
        { WindowButtonLayout::Button::Close, WindowButtonLayout::Button::Minimise, WindowButtonLayout::Button::Zoom }) {
        const int x = layout.x(button, width);
        if (layout.has(button) != (x >= 0))
            fuzz::broken("a button has a place exactly when the layout shows it");
        if (x >= 0 && x + WindowButtonLayout::size > width)
            fuzz::broken("a shown button lies inside the window");
    }
    return 0;
}
