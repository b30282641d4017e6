#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

/// Which window buttons the title row shows, on which side and in which
/// order, as the desktop lays them out. GNOME's text is its "button-layout"
/// ("appmenu:minimize,maximize,close"): the names before the colon go on the
/// leading (left) side, those after it on the trailing side, each in its
/// order. Names other than the three buttons ("appmenu", "icon", "menu",
/// "spacer") take no place here; a button named twice counts once, where it
/// first appears. KDE's are KWin's two rows of letters (see parseKwin).
struct WindowButtonLayout {
    enum class Button { Close, Minimise, Zoom };

    QList<Button> leading;
    QList<Button> trailing;

    /// The title row's geometry: round buttons of `size` pixels, `gap` apart,
    /// `edge` from the window's side and centred in the 46-pixel row.
    static constexpr int size = 24;
    static constexpr int gap = 6;
    static constexpr int edge = 11;

    /// Reads the desktop's text. Text that names no button and nothing the
    /// desktop knows either (junk) gives the fallback; an empty side is none.
    static WindowButtonLayout parse(const QString& text);
    /// Reads KWin's letters for the left and the right side ("MS", "HIAX"):
    /// "I" minimise, "A" maximise, "X" close. KWin's other buttons ("M" menu,
    /// "S" on all desktops, "H" help, "F" keep above, "B" keep below, "L"
    /// shade, "N" application menu) and "_" (a spacer) take no place here;
    /// otherwise the rules of GNOME's text.
    static WindowButtonLayout parseKwin(QStringView left, QStringView right);
    /// KWin's settings (the text of its "kwinrc" files, the system's first and
    /// the user's last, a later file's key winning): the keys "ButtonsOnLeft"
    /// and "ButtonsOnRight" of the group "[org.kde.kdecoration2]", with KWin's
    /// own default for a key that no file holds ("MS" and "HIAX").
    static WindowButtonLayout fromKwinrc(const QList<QByteArray>& files);
    /// Without a desktop that says: close, minimise and zoom, in that order,
    /// on the leading side.
    static WindowButtonLayout fallback();
    /// The room a side of `count` buttons takes in the row: the buttons, the
    /// gaps between them and an edge margin on both sides; none for no button.
    static double room(qsizetype count);
    /// The x of a button in a window `width` wide; -1 when the layout lacks it.
    int x(Button button, int width) const;
    bool has(Button button) const { return leading.contains(button) || trailing.contains(button); }

    friend bool operator==(const WindowButtonLayout&, const WindowButtonLayout&) = default;
};
