/*
 * Turns the SVG picture built into the program into one icon holding a pixmap for each listed
 * size. The icon is drawn afresh from the paths at each size, so no pixmap is a scaled copy of
 * another, and a failure at one size gives up the whole icon.
 */
#include "app/AppIcon.h"

#include "ui/icons/SVGPath.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

QImage AppIcon::render(const QByteArray& svg, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    bool drew = false;
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == u"svg"_s) {
            const QStringList box = attributes.value(u"viewBox"_s).toString().split(u' ', Qt::SkipEmptyParts);
            if (box.size() == 4 && box.at(2).toDouble() > 0 && box.at(3).toDouble() > 0) {
                // Painter calls apply to a point in reverse order, so the origin is shifted in
                // picture units before scaling. With the box "10 0 100 100" at size 50, the point
                // (110, 100) moves to (100, 100) and lands on (50, 50).
                painter.scale(size / box.at(2).toDouble(), size / box.at(3).toDouble());
                painter.translate(-box.at(0).toDouble(), -box.at(1).toDouble());
            }
        } else if (reader.name() == u"path"_s) {
            const QColor fill = QColor::fromString(attributes.value(u"fill"_s));
            painter.fillPath(SVGPath::parse(attributes.value(u"d"_s)), fill.isValid() ? fill : QColor(Qt::black));
            drew = true;
        }
    }
    painter.end();
    if (reader.hasError() || !drew)
        return {};
    return image;
}

QIcon AppIcon::icon()
{
    QFile file(u":/tolva/app/tolva.svg"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray svg = file.readAll();
    QIcon icon;
    for (const int size : { 16, 24, 32, 48, 64, 128, 256 }) {
        const QImage image = render(svg, size);
        if (image.isNull())
            return {};
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
