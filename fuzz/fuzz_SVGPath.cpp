// SVG path data over arbitrary bytes, as icon outlines arrive from files.
// The sanitizers catch crashes and undefined behaviour (a non-finite number
// cast to an integer in the arc code, say); beyond that the byte and the text
// readers must give the same path and stop at the same place.

#include "ui/icons/SVGPath.h"

#include "FuzzSupport.h"

#include <QByteArrayView>
#include <QPainterPath>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bool bytesComplete = false;
    const QPainterPath fromBytes = SVGPath::parse(bytes, &bytesComplete);
    if (!isAscii(bytes))
        return 0;
    bool textComplete = false;
    const QString text = QString::fromLatin1(bytes);
    const QPainterPath fromText = SVGPath::parse(QStringView(text), &textComplete);
    if (bytesComplete != textComplete)
        fuzz::broken("the byte and text readers stop at different places");
    if (fromBytes.elementCount() != fromText.elementCount())
        fuzz::broken("the byte and text readers give different paths");
    for (int i = 0; i < fromBytes.elementCount(); ++i) {
        const QPainterPath::Element a = fromBytes.elementAt(i);
        const QPainterPath::Element b = fromText.elementAt(i);
        if (a.type != b.type || !(a.x == b.x || (a.x != a.x && b.x != b.x))
            || !(a.y == b.y || (a.y != a.y && b.y != b.y)))
            fuzz::broken("the byte and text readers give different points");
    }
    return 0;
}
