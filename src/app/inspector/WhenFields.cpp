/*
 * Makes the line edits in which a day, a time or a time zone is typed. All go through `typedLine`,
 * which filters out unchanged text and passes the rest to a reader; day and zone parse it first
 * and call `pick` only when that succeeds, while time hands over the raw text.
 */
#include "app/inspector/WhenFields.h"

#include "base/Clock.h"
#include "phrase/WhenTyping.h"

#include <QLineEdit>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

/// Shows `shown`; when an edit ends with other text, hands it on after the current update.
QLineEdit* typedLine(const QString& shown, int width, std::function<void(const QString&)> read, QWidget* parent)
{
    auto* line = new QLineEdit(shown, parent);
    line->setFixedWidth(width);
    line->setFrame(false);
    // `editingFinished` comes on Return and on loss of focus, so it also fires when nothing was
    // typed. Empty or unchanged text puts `shown` back: " 9:00 " over "9:00" is trimmed and counts
    // as unchanged.
    QObject::connect(line, &QLineEdit::editingFinished, line, [line, shown, read = std::move(read)] {
        const QString typed = line->text().trimmed();
        if (typed.isEmpty() || typed == shown) {
            line->setText(shown);
            return;
        }
        // The reader may lead to this field being replaced, which must not happen inside its own
        // signal. With `line` as the context, the queued call is dropped if the field is deleted
        // first.
        QMetaObject::invokeMethod(
            line, [read, typed] { read(typed); }, Qt::QueuedConnection);
    });
    return line;
}

} // namespace

QWidget* WhenFields::day(
    const QDateTime& day, const Calendar& calendar, std::function<void(const QDateTime&)> pick, QWidget* parent)
{
    const QString shown = QLocale().toString(calendar.dateOf(day), u"ddd d MMM"_s);
    return typedLine(
        shown, 96,
        [calendar, pick = std::move(pick)](const QString& text) {
            // "Now" is taken when the text is read, not when the field was built, so a card left
            // open past midnight still uses the current day.
            if (const std::optional<QDateTime> read = WhenTyping::day(text, Clock::shared().now(), calendar))
                pick(*read);
        },
        parent);
}

QWidget* WhenFields::time(
    const QDateTime& time, const Calendar& calendar, std::function<void(const QString&)> read, QWidget* parent)
{
    const QString shown = QLocale().toString(calendar.timeOf(time), QLocale::ShortFormat);
    return typedLine(shown, 64, std::move(read), parent);
}

QWidget* WhenFields::zone(const QTimeZone& zone, std::function<void(const QTimeZone&)> pick, QWidget* parent)
{
    return typedLine(
        zoneName(zone), 200,
        [pick = std::move(pick)](const QString& text) {
            if (const std::optional<QTimeZone> read = WhenTyping::zone(text))
                pick(*read);
        },
        parent);
}

QString WhenFields::zoneName(const QTimeZone& zone)
{
    const QString name = zone.displayName(QTimeZone::GenericTime, QTimeZone::LongName);
    // Some zones have no display name; their identifier, such as "Europe/Paris", keeps the field
    // from being blank.
    return name.isEmpty() ? QString::fromUtf8(zone.id()) : name;
}
