/*
 * Finds a legible shade of an ink by stepping it toward black or white until the contrast
 * suffices, and remembers the answers per thread, so no lock is needed.
 */
#include "ui/style/Color.h"

#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace {

QColor readableShade(const QColor& ink, const QColor& ground, double ratio);

} // namespace

QColor readableOn(const QColor& ink, const QColor& ground, double ratio)
{
    // Rows paint the same few inks on the same few grounds frame after frame.
    thread_local QHash<std::pair<quint64, double>, QColor> found;
    // The ink's 32 bits fill the upper half and the ground's the lower; the ratio stays separate,
    // since it changes the answer too.
    const std::pair<quint64, double> key((quint64(ink.rgba()) << 32) | ground.rgb(), ratio);
    if (const auto known = found.constFind(key); known != found.cend())
        return *known;
    // The bound keeps many different colours from growing the table without end; dropped shades
    // are simply worked out again.
    if (found.size() > 256)
        found.clear();
    const QColor shade = readableShade(ink, ground, ratio);
    found.insert(key, shade);
    return shade;
}

namespace {

QColor readableShade(const QColor& ink, const QColor& ground, double ratio)
{
    const QColor opaque = ink.toRgb();
    const bool lightGround = TextInk::luminance(ground) > 0.18;
    const QColor toward = lightGround ? QColor(Qt::black) : QColor(Qt::white);
    // In hundredths of the way: the first shade that reads.
    for (int step = 0; step <= 100; ++step) {
        QColor shade = mix(opaque, toward, step / 100.0);
        shade.setAlpha(255);
        if (TextInk::contrast(shade, ground) >= ratio)
            return shade;
    }
    // Even the far end misses the ratio, so the strongest shade there is has to do.
    return toward;
}

} // namespace

QColor dangerText(bool dark)
{
    return readableOn(toColor(Theme::danger()), TolvaPalette(dark).card());
}
