/*
 * Reads a small SVG resource into coloured paths once and paints them scaled to any frame, either
 * through the static paint or as a widget of its own. Without a usable image nothing is drawn.
 */
#include "app/signin/GoogleMark.h"

#include "ui/icons/SVGPath.h"

#include <QColor>
#include <QFile>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QXmlStreamReader>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

struct Mark {
    QRectF viewBox;
    QList<std::pair<QColor, QPainterPath>> shapes;
};

// Reads the filled paths of the image; a missing or unreadable file gives none.
Mark readMark()
{
    Mark mark;
    QFile file(u":/tolva/signin/GoogleG.svg"_s);
    if (!file.open(QIODevice::ReadOnly))
        return mark;
    QXmlStreamReader xml(&file);
    // readNextStartElement also returns false at a closing tag, so atEnd decides when to stop.
    // This visits elements at any depth; malformed XML ends the loop and keeps the shapes read so
    // far.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"svg"_s) {
            const QStringList box = xml.attributes().value(u"viewBox"_s).toString().split(u' ', Qt::SkipEmptyParts);
            if (box.size() == 4)
                mark.viewBox = QRectF(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble());
        } else if (xml.name() == u"path"_s) {
            const QColor fill = QColor::fromString(xml.attributes().value(u"fill"_s).toString());
            const QPainterPath path = SVGPath::parse(xml.attributes().value(u"d"_s));
            // A path without a fill of its own, or with "none", has no valid colour and is left
            // out.
            if (fill.isValid())
                mark.shapes.append({ fill, path });
        }
    }
    return mark;
}

// Read on first use and kept for the rest of the run, a failed read included.
const Mark& mark()
{
    static const Mark read = readMark();
    return read;
}

} // namespace

GoogleMark::GoogleMark(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(16, 16);
}

// A valid view box has a width and height above zero, which paint needs for its divisions.
bool GoogleMark::loaded()
{
    return !mark().shapes.isEmpty() && mark().viewBox.isValid();
}

void GoogleMark::paint(QPainter& painter, const QRectF& frame)
{
    if (!loaded())
        return;
    const Mark& image = mark();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Points pass through these three steps from last to first: the view box's corner moves to the
    // origin, the size is scaled, and the result moves to the frame. A box 48 wide in a frame 16
    // wide scales by 1/3.
    painter.translate(frame.topLeft());
    painter.scale(frame.width() / image.viewBox.width(), frame.height() / image.viewBox.height());
    painter.translate(-image.viewBox.topLeft());
    for (const auto& [fill, path] : image.shapes) {
        painter.setBrush(fill);
        painter.drawPath(path);
    }
    painter.restore();
}

void GoogleMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()));
}
