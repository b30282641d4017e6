// CalendarMenu: rename, the colour palette, hide and show.
#include "app/sidebar/CalendarMenu.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/preferences/PreferencesSection.h"
#include "records/EventColors.h"
#include "ui/style/Color.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

using namespace Qt::StringLiterals;

// Builds the context menu of one calendar and turns its choices into model calls. popup makes the
// menu, has fill add the actions, then shows it; fill draws the icon of each palette colour with
// swatch. The actions capture the calendar's id and a guarded model pointer, not the entry, so a
// choice made after the model is gone does nothing.
QIcon CalendarMenu::swatch(const QString& hex)
{
    const RGB colour = RGB::fromHex(QStringView(hex)).value_or(RGB::fallback());
    QPixmap image(24, 24);
    // With two pixels to a point, the circle spans 1 to 11 points of 12 and keeps a one-point
    // margin for its smoothed edge.
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toColor(colour));
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    painter.end();
    return QIcon(image);
}

void CalendarMenu::fill(
    QMenu* menu, CalendarModel& model, const CalendarEntry& entry, bool hidden, std::function<void()> rename)
{
    QPointer<CalendarModel> target(&model);
    const QString id = entry.id;
    if (rename)
        menu->addAction(u"Rename…"_s, menu, rename);
    QMenu* colours = menu->addMenu(u"Colour"_s);
    for (const auto& [name, hex] : EventColors::calendars()) {
        const QString colour = hex;
        QAction* action = colours->addAction(swatch(colour), name);
        action->setData(colour);
        QObject::connect(action, &QAction::triggered, menu, [target, id, colour] {
            if (target)
                target->calendars().changeCalendar(id, std::nullopt, colour);
        });
    }
    menu->addSeparator();
    // The captured flag is the state at filling time, so the call sends its opposite: a hidden
    // calendar sends false.
    menu->addAction(hidden ? u"Show in Sidebar"_s : u"Hide from Sidebar"_s, menu, [target, id, hidden] {
        if (target)
            target->preferences().hideInSidebar(id, !hidden);
    });
}

void CalendarMenu::popup(QWidget* parent, QPoint at, CalendarModel& model, const CalendarEntry& entry, bool hidden,
    std::function<void()> rename)
{
    // Showing the menu does not wait for a choice, so it has to outlive this function.
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fill(menu, model, entry, hidden, std::move(rename));
    menu->popup(at);
}
