/*
 * Turns a desktop's description of its title row into two ordered lists of buttons, and those
 * lists into pixel positions. GNOME's names and KWin's letters go through separate parsers with
 * the same rules: the first mention of a button wins, known other pieces are skipped, and unknown
 * ones count as junk. Junk brings the fallback only when no button was found at all. fromKwinrc()
 * merely picks the two values out of the files and hands them to parseKwin().
 */
#include "app/window/WindowButtonLayout.h"

#include <QStringList>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

std::optional<WindowButtonLayout::Button> buttonNamed(QStringView name)
{
    // The match is exact, case included: "Close" is no button and counts as junk.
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
    // An empty name counts as known, so ":" means a row without buttons and does not bring the
    // fallback.
    return name.isEmpty() || name == u"appmenu" || name == u"icon" || name == u"menu" || name == u"spacer";
}

std::optional<WindowButtonLayout::Button> kwinButton(QChar letter)
{
    if (letter == u'X')
        return WindowButtonLayout::Button::Close;
    if (letter == u'I')
        return WindowButtonLayout::Button::Minimise;
    if (letter == u'A')
        return WindowButtonLayout::Button::Zoom;
    return std::nullopt;
}

// KWin's other buttons and its spacer.
bool kwinOther(QChar letter)
{
    return QStringView(u"MSHFBLN_").contains(letter);
}

// The value of a line "Key=value" (or "Key[$i]=value": the immutable mark)
// when it holds `key`.
std::optional<QString> kwinValue(QStringView line, QStringView key)
{
    // Only the first "=" splits the line. "ButtonsOnLeft[$i]=MS" gives "MS" for ButtonsOnLeft,
    // while "ButtonsOnLeft[de]=MS" gives nothing. A key with nothing after the "=" gives an empty
    // text, not none, so it still replaces the default.
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    QStringView name = line.left(equals).trimmed();
    // A key in brackets of another kind is a translation of it.
    if (const qsizetype bracket = name.indexOf(u'['); bracket >= 0) {
        if (!name.mid(bracket).startsWith(u"[$"))
            return std::nullopt;
        name = name.left(bracket).trimmed();
    }
    if (name != key)
        return std::nullopt;
    return line.mid(equals + 1).trimmed().toString();
}

} // namespace

WindowButtonLayout WindowButtonLayout::parse(const QString& text)
{
    WindowButtonLayout layout;
    const qsizetype colon = text.indexOf(u':');
    const QStringView all(text);
    // Without a colon all names belong to the leading side.
    const QStringView sides[2] = { colon < 0 ? all : all.left(colon), colon < 0 ? QStringView() : all.mid(colon + 1) };
    bool junk = false;
    for (int side = 0; side < 2; ++side) {
        QList<Button>& list = side == 0 ? layout.leading : layout.trailing;
        for (QStringView name : sides[side].split(u',')) {
            name = name.trimmed();
            if (const std::optional<Button> button = buttonNamed(name)) {
                // has() looks at both sides, so "close:minimize,close" keeps close on the leading
                // side only.
                if (!layout.has(*button))
                    list << *button;
            } else if (!knownOther(name)) {
                junk = true;
            }
        }
    }
    // "foo:close" keeps its close button; "foo:bar" gives the fallback; "appmenu:" stays empty.
    if (junk && layout.leading.isEmpty() && layout.trailing.isEmpty())
        return fallback();
    return layout;
}

WindowButtonLayout WindowButtonLayout::parseKwin(QStringView left, QStringView right)
{
    WindowButtonLayout layout;
    bool junk = false;
    for (int side = 0; side < 2; ++side) {
        QList<Button>& list = side == 0 ? layout.leading : layout.trailing;
        for (const QChar letter : side == 0 ? left : right) {
            if (const std::optional<Button> button = kwinButton(letter)) {
                if (!layout.has(*button))
                    list << *button;
            } else if (!kwinOther(letter) && !letter.isSpace()) {
                junk = true;
            }
        }
    }
    if (junk && layout.leading.isEmpty() && layout.trailing.isEmpty())
        return fallback();
    return layout;
}

WindowButtonLayout WindowButtonLayout::fromKwinrc(const QList<QByteArray>& files)
{
    QString left = u"MS"_s;
    QString right = u"HIAX"_s;
    // Files are read in order and each found key overwrites the value so far, so the last file
    // holding a key wins, separately for each side.
    for (const QByteArray& file : files) {
        // Each file starts outside the group, whatever group the one before ended in.
        bool inGroup = false;
        const QString text = QString::fromUtf8(file);
        for (QStringView line : QStringView(text).split(u'\n')) {
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            if (line.startsWith(u'[')) {
                // "[org.kde.kdecoration2]", maybe with "[$i]" after it.
                inGroup = line == u"[org.kde.kdecoration2]" || line.startsWith(u"[org.kde.kdecoration2][$");
                continue;
            }
            if (!inGroup)
                continue;
            if (std::optional<QString> value = kwinValue(line, u"ButtonsOnLeft"))
                left = std::move(*value);
            else if (std::optional<QString> value = kwinValue(line, u"ButtonsOnRight"))
                right = std::move(*value);
        }
    }
    return parseKwin(left, right);
}

WindowButtonLayout WindowButtonLayout::fallback()
{
    return { { Button::Close, Button::Minimise, Button::Zoom }, {} };
}

double WindowButtonLayout::room(qsizetype count)
{
    if (count <= 0)
        return 0;
    // Three buttons take 22 + 72 + 12 = 106 pixels.
    return 2.0 * edge + double(count) * size + double(count - 1) * gap;
}

int WindowButtonLayout::x(Button button, int width) const
{
    // On the leading side the second button (i = 1) is at 11 + 30 = 41.
    if (const qsizetype i = leading.indexOf(button); i >= 0)
        return edge + int(i) * (size + gap);
    if (const qsizetype i = trailing.indexOf(button); i >= 0)
        return width - int(room(trailing.size())) + edge + int(i) * (size + gap);
    return -1;
}
