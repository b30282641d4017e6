#pragma once

// Minimal placeholders for pieces that are built in their own files elsewhere:
// the drawing layer classes (text, boxes, labels, header cells, outlines,
// emblems), the box look, the grid edit value and the window-width animator. Each keeps only what the
// canvas's layout reads and writes, under the name the real piece has, so this
// file can be deleted once those land.

#include "canvas/CanvasHit.h"
#include "canvas/Drag.h"
#include "canvas/Held.h"
#include "canvas/Layer.h"
#include "grid/GridSnapshot.h"
#include "records/EventRef.h"
#include "ui/style/Color.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Theme.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QPainter>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// Kept in their own namespace so they never collide with the real classes of
// the same names while both are in the library.
namespace canvas_interim {

/// A line of text.
class TextLayer : public Layer {
public:
    static std::shared_ptr<TextLayer> make() { return std::shared_ptr<TextLayer>(new TextLayer); }

    const QString& text() const { return m_text; }
    void setText(const QString& text)
    {
        if (text == m_text)
            return;
        m_text = text;
        setNeedsDisplay();
    }
    void setTextColor(const QColor& colour)
    {
        if (colour == m_colour)
            return;
        m_colour = colour;
        setNeedsDisplay();
    }
    void setFontSize(double size)
    {
        if (size == m_size)
            return;
        m_size = size;
        setNeedsDisplay();
    }
    void setAlignment(Qt::Alignment alignment)
    {
        if (alignment == m_alignment)
            return;
        m_alignment = alignment;
        setNeedsDisplay();
    }
    void setContentsScale(double) { }

    /// Holds text redraws for a while (window resizes, panel slides).
    static void holdRedraw(double seconds)
    {
        held() = true;
        FrameClock& clock = FrameClock::shared();
        if (release())
            clock.cancel(release());
        release() = clock.schedule(seconds, [] {
            held() = false;
            release() = 0;
        });
    }
    static bool& held()
    {
        static bool value = false;
        return value;
    }

    void draw(QPainter& painter) const override
    {
        if (m_text.isEmpty())
            return;
        QFont font = painter.font();
        font.setPointSizeF(m_size);
        painter.setFont(font);
        painter.setPen(m_colour);
        painter.drawText(QRectF(QPointF(0, 0), frame().size()), int(m_alignment | Qt::AlignVCenter), m_text);
    }
    QString dumpText() const override { return m_text; }

protected:
    TextLayer() = default;

private:
    static FrameClock::Id& release()
    {
        static FrameClock::Id value = 0;
        return value;
    }

    QString m_text;
    QColor m_colour = Qt::black;
    double m_size = 11;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

/// A timed or all-day event box: a rounded fill with its title.
class BoxLayer : public Layer {
public:
    static std::shared_ptr<BoxLayer> make() { return std::shared_ptr<BoxLayer>(new BoxLayer); }

    void setTitle(const QString& title, const QColor& colour)
    {
        if (title == m_title && colour == m_titleColour)
            return;
        m_title = title;
        m_titleColour = colour;
        setNeedsDisplay();
    }
    void configureAllDay(const AllDayItem& item, const QRectF& frame, double /*scale*/)
    {
        setFrame(frame);
        setFillColor(toColor(item.fill, item.alpha));
        setCornerRadius(4);
        setTitle(item.event.title, toColor(item.text));
    }

    void draw(QPainter& painter) const override
    {
        if (m_title.isEmpty())
            return;
        QFont font = painter.font();
        font.setPointSizeF(9);
        painter.setFont(font);
        painter.setPen(m_titleColour);
        painter.drawText(
            QRectF(QPointF(6, 2), frame().size() - QSizeF(8, 2)), int(Qt::AlignLeft | Qt::AlignTop), m_title);
    }
    QString dumpText() const override { return m_title; }

protected:
    BoxLayer() = default;

private:
    QString m_title;
    QColor m_titleColour;
};

/// A day's header cell: weekday and day of the month.
class DateLayer : public Layer {
public:
    static std::shared_ptr<DateLayer> make() { return std::shared_ptr<DateLayer>(new DateLayer); }

    void configure(const QDate& date, bool today, bool past, bool dark, double /*scale*/, bool narrow)
    {
        const QString text = QLocale().dayName(date.dayOfWeek(), narrow ? QLocale::NarrowFormat : QLocale::ShortFormat)
            + u' ' + QString::number(date.day());
        const QColor colour = today ? ovNow() : toColor(dark ? Theme::inkDark() : Theme::ink(), past ? 0.45 : 0.85);
        if (text == m_text && colour == m_colour)
            return;
        m_text = text;
        m_colour = colour;
        setNeedsDisplay();
    }
    void draw(QPainter& painter) const override
    {
        QFont font = painter.font();
        font.setPointSizeF(10);
        painter.setFont(font);
        painter.setPen(m_colour);
        painter.drawText(QRectF(QPointF(0, 0), frame().size()), Qt::AlignCenter, m_text);
    }
    QString dumpText() const override { return m_text; }

protected:
    DateLayer() = default;

private:
    QString m_text;
    QColor m_colour;
};

/// The name of a structure's block.
class LabelLayer : public Layer {
public:
    static std::shared_ptr<LabelLayer> make() { return std::shared_ptr<LabelLayer>(new LabelLayer); }

    void configure(const GridItem& item, const QRectF& box, double /*scale*/, bool /*hovered*/, bool /*dark*/)
    {
        setFrame(QRectF(box.left(), box.top() - 14, box.width(), 14));
        m_text = item.title;
    }
    QString dumpText() const override { return m_text; }

private:
    QString m_text;

public:
protected:
    LabelLayer() = default;
};

/// The outline of a span of a structure's time.
class OutlineLayer : public Layer {
public:
    static std::shared_ptr<OutlineLayer> make() { return std::shared_ptr<OutlineLayer>(new OutlineLayer); }

protected:
    OutlineLayer() = default;
};

/// The bubble naming a structure above its block.
class EmblemLayer : public Layer {
public:
    static std::shared_ptr<EmblemLayer> make() { return std::shared_ptr<EmblemLayer>(new EmblemLayer); }

protected:
    EmblemLayer() = default;
};

/// What a timed box was last configured with; a box is touched only when it changes.
struct BoxLook {
    QRectF frame;
    QString title;
    RGB fill;
    double alpha = 1;
    bool dark = false;
    bool hovered = false;
    bool selected = false;
    int z = 0;
    bool stripes = false;

    friend bool operator==(const BoxLook&, const BoxLook&) = default;
};

} // namespace canvas_interim

using canvas_interim::BoxLayer;
using canvas_interim::BoxLook;
using canvas_interim::DateLayer;
using canvas_interim::EmblemLayer;
using canvas_interim::LabelLayer;
using canvas_interim::OutlineLayer;
using canvas_interim::TextLayer;

/// One change of an event's time made on the grid.
struct GridEdit {
    EventRef ref;
    QDateTime start;
    QDateTime end;
};

/// The application's window-width animator: whether the application itself
/// is changing the main window's width right now.
class WindowWidth {
public:
    static WindowWidth& shared()
    {
        static WindowWidth value;
        return value;
    }
    bool moving = false;
};
