#include "app/window/WindowButtonLayout.h"

#include <QStringList>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

std::optional<WindowButtonLayout::Button> buttonNamed(QStringView name)
{
    if (name == u"close")
        return WindowButtonLayout::Button::Close;
    if (name == u"minimize")
        return WindowButtonLayout::Button::Minimise;
    if (name == u"maximize")
        return WindowButtonLayout::Button::Zoom;
    return std::nullopt;
}

// The desktop's other title-bar pieces: they hold no window button.
bool knownOther(QStringView name)
{
    return name.isEmpty() || name == u"appmenu" || name == u"icon" || name == u"menu" || name == u"spacer";
}

} // namespace

WindowButtonLayout WindowButtonLayout::parse(const QString& text)
{
    WindowButtonLayout layout;
    const qsizetype colon = text.indexOf(u':');
    const QStringView all(text);
    const QStringView sides[2] = { colon < 0 ? all : all.left(colon), colon < 0 ? QStringView() : all.mid(colon + 1) };
    bool junk = false;
    for (int side = 0; side < 2; ++side) {
        QList<Button>& list = side == 0 ? layout.leading : layout.trailing;
        for (QStringView name : sides[side].split(u',')) {
            name = name.trimmed();
            if (const std::optional<Button> button = buttonNamed(name)) {
                if (!layout.has(*button))
                    list << *button;
            } else if (!knownOther(name)) {
                junk = true;
            }
        }
    }
    if (junk && layout.leading.isEmpty() && layout.trailing.isEmpty())
        return fallback();
    return layout;
}

WindowButtonLayout WindowButtonLayout::fallback()
{
    return { {}, { Button::Minimise, Button::Zoom, Button::Close } };
}

double WindowButtonLayout::room(qsizetype count)
{
    if (count <= 0)
        return 0;
    return 2.0 * edge + double(count) * size + double(count - 1) * gap;
}

int WindowButtonLayout::x(Button button, int width) const
{
    if (const qsizetype i = leading.indexOf(button); i >= 0)
        return edge + int(i) * (size + gap);
    if (const qsizetype i = trailing.indexOf(button); i >= 0)
        return width - int(room(trailing.size())) + edge + int(i) * (size + gap);
    return -1;
}
