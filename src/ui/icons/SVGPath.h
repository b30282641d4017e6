#pragma once

#include <QByteArrayView>
#include <QPainterPath>
#include <QStringView>

/// Reads SVG 1.1 path data (M L H V C S Q T A Z, absolute and relative, with
/// implicit repetition) into a path. It never fails: at the first thing it
/// cannot read it stops and returns every complete command before it.
class SVGPath {
public:
    SVGPath() = delete;

    /// `complete`, when given, tells whether the text was read to its end.
    static QPainterPath parse(QStringView text, bool* complete = nullptr);
    /// The same, over UTF-8 (in practice ASCII) bytes.
    static QPainterPath parse(QByteArrayView bytes, bool* complete = nullptr);
};
