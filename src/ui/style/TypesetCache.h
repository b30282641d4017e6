#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

/// One-line plain texts laid out once per font (and, cut to a room, per
/// room), for painters that draw the same texts frame after frame: a frame
/// that draws them again shapes nothing. Forgets everything when it holds
/// `capacity` texts. A line it hands out is valid until the next call.
class TypesetCache {
public:
    /// A laid-out text and its advance.
    struct Line {
        QStaticText text;
        double width = 0;
    };

    explicit TypesetCache(int capacity = 4096);
    /// The UI thread's cache for texts that outlive the widget drawing them
    /// (rows built again for the same record).
    static TypesetCache& shared();

    /// `text` whole in `font`.
    const Line& line(const QString& text, const QFont& font);
    /// `text` in `font`, cut with an ellipsis to `room` when it is wider.
    const Line& cut(const QString& text, const QFont& font, double room);
    /// Draws `line` at `left`, centred on the height of `band` as one line of `font`.
    static void draw(QPainter& painter, const Line& line, const QFont& font, double left, const QRectF& band);

private:
    struct Key {
        QString text;
        QFont font;
        double room; ///< < 0: whole
        bool operator==(const Key& other) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) { return qHashMulti(seed, key.text, key.font, key.room); }
    const Line& lay(Key key, const QFont& font, const QString& shown);

    int m_capacity;
    QHash<Key, Line> m_lines;
};
