/*
 * Starts a second, detached process of the running executable under a chosen profile. Text from
 * the modal goes from ask() to open(), which filters it, turns it into launch arguments and passes
 * them to the shared starter. A failed start is logged, and shown too when there is a Questions to
 * show it.
 */
#include "app/ProfileLauncher.h"

#include "app/modal/WindowModal.h"
#include "model/core/ModelHosts.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProcess>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcProfiles, "com.tolva.app.profiles", QtInfoMsg)

namespace {

bool startDetached(const QString& program, const QStringList& arguments, QString* error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached())
        return true;
    if (error)
        *error = process.errorString();
    return false;
}

ProfileLauncher::Starter& starter()
{
    static ProfileLauncher::Starter current = startDetached;
    return current;
}

// Takes the message by value: open() doesn't wait for this coroutine, so its local error string
// may be gone while this is suspended.
QCoro::Task<void> tell(Questions* questions, QString message)
{
    const QString title = u"Couldn\u2019t Open the Profile"_s;
    const std::optional<QString> body = message;
    QCoro::Task<void> telling = questions->tell(title, body);
    co_await std::move(telling);
}

} // namespace

void ProfileLauncher::setStarter(Starter replacement)
{
    // An empty function would throw when called, so it brings back the default starter.
    starter() = replacement ? std::move(replacement) : Starter(startDetached);
}

std::optional<QString> ProfileLauncher::clean(const QString& typed)
{
    QString name;
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_')
            name.append(c);
    }
    // Cut after filtering, so dropped characters don't use up the 40: "My Work/2" gives "MyWork2".
    name.truncate(40);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QStringList ProfileLauncher::arguments(const std::optional<QString>& name)
{
    if (!name || name->compare(u"default"_s, Qt::CaseInsensitive) == 0)
        return {};
    return { u"-profile"_s, *name };
}

void ProfileLauncher::open(const QString& typed, Questions* questions)
{
    QString error;
    // Text with no usable character, such as "///", gives no name, hence no arguments.
    if (starter()(QCoreApplication::applicationFilePath(), arguments(clean(typed)), &error))
        return;
    qCWarning(lcProfiles) << "could not start another instance:" << error;
    if (questions)
        tell(questions, error);
}

void ProfileLauncher::ask(const ServerScope& scope)
{
    // The scope is a parameter, not a capture: the coroutine keeps its own copy, while captures
    // would die with the temporary lambda.
    [](ServerScope scope) -> QCoro::Task<void> {
        const QString title = u"Open Profile"_s;
        const std::optional<QString> message = u"Another Tolva, with its own settings and sign-ins."_s;
        const QString placeholder = u"Profile name"_s;
        const QString confirm = u"Open"_s;
        QCoro::Task<std::optional<QString>> asking
            = WindowModal::shared().askText(scope, title, message, placeholder, QString(), confirm);
        const std::optional<QString> typed = co_await std::move(asking);
        if (typed)
            open(*typed, scope.questions());
    }(scope);
}
