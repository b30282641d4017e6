// The desktop's window-button layout text (GNOME's "button-layout", as the
// settings portal hands it over) over arbitrary bytes. Beyond the sanitizers:
// no button twice, and every shown button has a place inside the window.

#include "app/window/WindowButtonLayout.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const WindowButtonLayout layout = WindowButtonLayout::parse(fuzz::text(data, size));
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
