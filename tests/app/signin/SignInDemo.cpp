// The sign-in screen on its own, to try by hand against the test server:
//   tolva-signin-demo [--sheet] [--dark]
// starts a test server in-process, shows the screen full-window (or as the
// sheet over a stand-in calendar) and says which connection was taken.

#include "app/signin/ConnectView.h"
#include "base/Appearance.h"
#include "fakeserver/FakeServer.h"
#include "model/core/CalendarModel.h"
#include "model/core/ModelHosts.h"
#include "ui/style/ColorScheme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// Questions as plain message boxes.
class BoxQuestions : public Questions {
public:
    QCoro::Task<std::optional<int>> ask(QString title, std::optional<QString>, std::optional<QString> message, bool,
        QList<ModalButton> buttons) override
    {
        QMessageBox box(QMessageBox::Question, title, message.value_or(QString()));
        QList<QAbstractButton*> made;
        for (const ModalButton& button : buttons)
            made.append(box.addButton(button.title, QMessageBox::AcceptRole));
        box.exec();
        // Closing the box without a button chooses none of them.
        const qsizetype index = made.indexOf(box.clickedButton());
        co_return index < 0 ? std::nullopt : std::optional<int>(int(index));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption sheet(u"sheet"_s, u"Show the screen as the sheet over a stand-in calendar."_s);
    const QCommandLineOption dark(u"dark"_s, u"Draw in the dark appearance."_s);
    parser.addOptions({ sheet, dark });
    parser.process(app);

    FakeServer server;
    server.serveCatalogue();
    if (!server.start())
        return 1;

    CalendarModel model;
    BoxQuestions questions;
    QWidget window;
    window.resize(760, 700);
    ColorScheme::setDark(&window, parser.isSet(dark));
    auto* layout = new QVBoxLayout(&window);
    auto* status = new QLabel(
        u"Test server: %1 (type it as the Server under Self-Hosted)"_s.arg(server.origin().toString()), &window);
    layout->addWidget(status);
    auto* view = new ConnectView(&model, parser.isSet(sheet), &window);
    view->controller().setQuestions(&questions);
    layout->addWidget(view, 1);
    if (parser.isSet(sheet)) {
        auto* open = new QPushButton(u"Add a server…"_s, &window);
        layout->addWidget(open);
        QObject::connect(open, &QPushButton::clicked, &model, [&model] { model.setConnectShown(true); });
        model.setConnectShown(true);
    }
    const auto follow = [&] {
        const std::optional<Connection> connection = model.connection();
        status->setText(connection ? u"Connected to %1 (%2)"_s.arg(
                            Connection::label(connection->origin), connection->session ? u"session"_s : u"admin key"_s)
                                   : u"Not connected; test server at %1"_s.arg(server.origin().toString()));
        view->setVisible(parser.isSet(sheet) ? model.connectShown() : !connection.has_value());
    };
    model.observe(&window,
        CalendarModel::Changes(CalendarModel::Field::Connection)
            | CalendarModel::Changes(CalendarModel::Field::ConnectShown),
        follow);
    window.show();
    follow();
    return app.exec();
}
