// tolva-icon-png SVG PNG SIZE: draws the application's icon picture as a PNG of
// SIZE pixels square, for the desktop's icon theme folders (run by the build).

#include "app/AppIcon.h"

#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: tolva-icon-png SVG PNG SIZE\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tolva-icon-png: cannot read %s\n", argv[1]);
        return 1;
    }
    const int size = std::atoi(argv[3]);
    if (size <= 0 || size > 4096) {
        std::fprintf(stderr, "tolva-icon-png: %s is not a size\n", argv[3]);
        return 2;
    }
    const QImage image = AppIcon::render(file.readAll(), size);
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "tolva-icon-png: cannot draw %s\n", argv[2]);
        return 1;
    }
    return 0;
}
