// Writes keys into a keys file as fast as it can, to race another writer:
//   keyswriter <folder> <prefix> <count>

#include "net/KeysFile.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        return 2;
    KeysFile file(arguments.at(1));
    const int count = arguments.at(3).toInt();
    for (int i = 0; i < count; ++i) {
        const QString account = arguments.at(2) + QString::number(i);
        if (!file.write(account, QStringLiteral("key-") + account))
            return 1;
    }
    return 0;
}
