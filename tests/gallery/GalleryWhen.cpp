/*
 * Builds one page showing how an event's time is entered: the phrase field, the day, time and zone
 * fields with their drop-downs, the repeat menu with its custom form, and the scope question. The
 * samples hang on a fixed now and start in one calendar, so the page looks the same on any day.
 * Drop-down contents are created directly and laid out beside their fields, and the menu is shown
 * as a picture.
 */
#include "GalleryWhen.h"

#include "app/when/CustomRepeat.h"
#include "app/when/DayField.h"
#include "app/when/MonthPicker.h"
#include "app/when/PhraseField.h"
#include "app/when/RepeatMenu.h"
#include "app/when/TimeField.h"
#include "app/when/ZoneField.h"
#include "phrase/EventPhrase.h"
#include "phrase/WhenTyping.h"
#include "ui/controls/TolvaButton.h"
#include "ui/modal/TolvaModal.h"
#include "ui/style/ColorScheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A fixed zone and locale keep times and day names independent of the machine.
Calendar galleryCalendar()
{
    Calendar calendar;
    calendar.zone = QTimeZone(QByteArrayLiteral("Europe/Berlin"));
    calendar.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return calendar;
}

// A field with its drop-down's content laid out beside it, as the open
// drop-down shows it (the gallery draws widgets, not windows).
QWidget* withDrop(QWidget* field, QWidget* drop)
{
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(field, 0, Qt::AlignTop);
    line->addWidget(drop, 0, Qt::AlignTop);
    line->addStretch();
    return box;
}

// The repeat menu's items, drawn as the open menu shows them.
class MenuPicture : public QLabel {
public:
    explicit MenuPicture(QMenu* menu)
    {
        // The menu is never opened, so it must be polished and sized by hand before it is grabbed.
        // The result is a still picture whose items cannot be chosen.
        menu->ensurePolished();
        menu->adjustSize();
        setPixmap(menu->grab());
        setFixedSize(menu->size());
    }
};

} // namespace

QWidget* GalleryWhen::section(bool dark)
{
    auto* box = new QWidget;
    box->setFixedWidth(760);
    // Set on the page itself, so the appearance asked for does not depend on where the page is
    // placed.
    ColorScheme::setDark(box, dark);
    auto* stack = new QVBoxLayout(box);
    stack->setSpacing(14);
    const Calendar calendar = galleryCalendar();
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 0), calendar.zone);
    // One day after now, so the words tomorrow 12:30 in the phrase below mean exactly this moment.
    const QDateTime start(QDate(2026, 12, 17), QTime(12, 30), calendar.zone);

    // The phrase field with the recognised words marked.
    auto* phrase = new PhraseField(u"Create New Event…"_s);
    const QString typed = u"lunch with ann tomorrow 12:30 for an hour at Cafe Luna"_s;
    phrase->setText(typed);
    QList<TextRange> marks;
    // The ranges refer to positions in the typed string, so the field must hold that same text for
    // the marks to fall on the right words.
    for (const EventPhrase::Token& token : EventPhrase::parse(typed, now, calendar).tokens)
        marks.append(token.range);
    phrase->setMarks(marks);
    phrase->setFixedWidth(PhraseField::defaultWidth());
    // The height is asked for after the text is set and for the same width the field gets, so that
    // all of it fits.
    phrase->setFixedHeight(phrase->heightFor(PhraseField::defaultWidth()));
    stack->addWidget(phrase);

    // Each typed field with its drop-down.
    const std::pair<QDateTime, QDateTime> span { start, start.addSecs(3600) };
    stack->addWidget(withDrop(
        new DayField(start, span, calendar, {}), new MonthPicker(start, start.addDays(1), span, calendar, {})));
    // Used for both the field and the list, so the two offer the same times.
    const QList<QDateTime> quarters = TimeField::quarters(start, calendar);
    auto* times = new TimeList(quarters, start, std::nullopt, TimeField::format(calendar.zone), {});
    // The end list has 13:30 as its current time, an hour after the start, and is also given the
    // start, where the first list has none.
    auto* ends = new TimeList(TimeField::ends(start), start.addSecs(3600), start, TimeField::format(calendar.zone), {});
    auto* timeRow = new QWidget;
    // Built by hand because the field has two lists beside it, and the helper above takes only one
    // drop-down.
    auto* timeLine = new QHBoxLayout(timeRow);
    timeLine->setContentsMargins(0, 0, 0, 0);
    timeLine->setSpacing(12);
    timeLine->addWidget(new TimeField(start, quarters, std::nullopt, calendar, {}, {}, {}), 0, Qt::AlignTop);
    timeLine->addWidget(times, 0, Qt::AlignTop);
    timeLine->addWidget(ends, 0, Qt::AlignTop);
    timeLine->addStretch();
    stack->addWidget(timeRow);
    const QTimeZone zone(QByteArrayLiteral("Europe/Berlin"));
    stack->addWidget(withDrop(new ZoneField(zone, {}), new ZoneList(WhenTyping::zones({}), zone, {})));

    // The repeat menu: its face, its items and the custom form.
    auto* repeat = new RepeatMenu(start, RepeatRule::weekly(start, calendar), {});
    repeat->setFixedSize(220, repeat->heightForWidth(220));
    // Every second week on Monday and Thursday, six times in all. The sample start, 17 December
    // 2026, is itself a Thursday.
    std::optional<RepeatRule> custom = RepeatRule::fromLine(u"RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH;COUNT=6"_s);
    auto* customFace = new RepeatMenu(start, custom, {});
    customFace->setFixedSize(220, customFace->heightForWidth(220));
    auto* faces = new QWidget;
    auto* faceColumn = new QVBoxLayout(faces);
    faceColumn->setContentsMargins(0, 0, 0, 0);
    faceColumn->addWidget(repeat);
    faceColumn->addWidget(customFace);
    faceColumn->addStretch();
    auto* repeatRow = new QWidget;
    auto* repeatLine = new QHBoxLayout(repeatRow);
    repeatLine->setContentsMargins(0, 0, 0, 0);
    repeatLine->setSpacing(12);
    repeatLine->addWidget(faces, 0, Qt::AlignTop);
    // The menu is built from the first face, so its items belong to the weekly rule and not to the
    // custom one.
    repeatLine->addWidget(new MenuPicture(repeat->buildMenu()), 0, Qt::AlignTop);
    // The form needs an actual rule, so a line that could not be read falls back to a weekly one.
    repeatLine->addWidget(new CustomRepeat(start, custom.value_or(RepeatRule::weekly(start)), {}), 0, Qt::AlignTop);
    repeatLine->addStretch();
    stack->addWidget(repeatRow);

    // The scope question, as the modal service shows it.
    stack->addWidget(new TolvaModal(u"Edit recurring event"_s, std::nullopt, false, std::nullopt, nullptr,
                         { new TolvaButton(u"Cancel"_s), new TolvaButton(u"All events"_s),
                             new TolvaButton(u"This and following events"_s),
                             new TolvaButton(u"This event"_s, TolvaButtonKind::primary) }),
        0, Qt::AlignLeft);
    return box;
}
