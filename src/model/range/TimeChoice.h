#pragma once

#include <QString>

#include <functional>

/// One entry of the menu for a picked time: an action (title, key, possibly
/// empty, and what it does), a section header or a separator.
struct TimeChoice {
    enum class Kind { Action, Header, Separator };
    Kind kind = Kind::Action;
    QString title;
    QString key;
    std::function<void()> run;

    static TimeChoice action(QString title, QString key, std::function<void()> run)
    {
        return { Kind::Action, std::move(title), std::move(key), std::move(run) };
    }
    static TimeChoice header(QString title) { return { Kind::Header, std::move(title), {}, {} }; }
    static TimeChoice separator() { return { Kind::Separator, {}, {}, {} }; }

    /// Whether a key's text is typing: not empty, and no character of it is a
    /// control character or one of the private-use characters that stand for
    /// function and arrow keys (U+F700 to U+F8FF).
    static bool typed(const QString& text);
    /// Typing that is more than white space (a lone space is typed, not printable).
    static bool printable(const QString& text);
};
