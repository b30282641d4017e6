// The window modal's delete question, asked through the model's questions until the modal lands.
#include "app/sidebar/SidebarStandIns.h"

#include "model/CalendarModel.h"

using namespace Qt::StringLiterals;

namespace sidebarstandins {

QCoro::Task<bool> askDelete(QString title, std::optional<QString> subtitle, QPointer<CalendarModel> model)
{
    if (!model || !model->questions())
        co_return false;
    Questions* questions = model->questions();
    const QStringList buttons { u"Cancel"_s, u"Delete"_s };
    const QString message = subtitle.value_or(QString());
    const QString chosen = co_await questions->ask(title, message, buttons);
    co_return chosen == u"Delete"_s;
}

} // namespace sidebarstandins
