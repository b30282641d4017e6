/*
 * Builds the two stock questions on top of the virtual `ask`, and keeps the clipboard writer and
 * the mail handler in function-local statics. `tell` and `askDelete` prepare the buttons and await
 * `ask`, so the concrete subclass does the showing. Copied text and handed-over mail go to the
 * callable installed last, and are dropped while there is none.
 */
#include "model/core/ModelHosts.h"

using namespace Qt::StringLiterals;

QCoro::Task<void> Questions::tell(QString title, std::optional<QString> message)
{
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"OK"_s, ModalButtonKind::primary, true));
    QCoro::Task<std::optional<int>> asking
        = ask(std::move(title), std::nullopt, std::move(message), false, std::move(buttons));
    co_await std::move(asking);
}

QCoro::Task<bool> Questions::askDelete(QString title, std::optional<QString> subtitle)
{
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"Cancel"_s));
    buttons.append(ModalButton(u"Delete"_s, ModalButtonKind::destructive));
    QCoro::Task<std::optional<int>> asking
        = ask(std::move(title), std::move(subtitle), std::nullopt, true, std::move(buttons));
    const std::optional<int> answer = co_await std::move(asking);
    // "Delete" was appended second, so its index is 1; "Cancel" (0) and a dismissal (none) both
    // compare unequal and give false.
    co_return answer == 1;
}

std::optional<int> Questions::indexOf(const QList<ModalButton>& buttons, const QString& title)
{
    for (qsizetype i = 0; i < buttons.size(); ++i)
        if (buttons[i].title == title)
            return int(i);
    return std::nullopt;
}

QString Questions::titleAt(const QList<ModalButton>& buttons, std::optional<int> index)
{
    if (!index || *index < 0 || *index >= buttons.size())
        return QString();
    return buttons[*index].title;
}

namespace {
Pasteboard::Writer& installedWriter()
{
    // Made on first use, so even an install during another file's static initialisation finds it
    // constructed.
    static Pasteboard::Writer writer;
    return writer;
}
} // namespace

void Pasteboard::copy(const QString& text)
{
    if (installedWriter())
        installedWriter()(text);
}

void Pasteboard::install(Writer writer)
{
    installedWriter() = std::move(writer);
}

namespace {
MailProgram::Handler& installedMailer()
{
    static MailProgram::Handler handler;
    return handler;
}
} // namespace

void MailProgram::hand(const QString& to, const QString& ics, const QString& subject)
{
    if (installedMailer())
        installedMailer()(to, ics, subject);
}

void MailProgram::install(Handler handler)
{
    installedMailer() = std::move(handler);
}
