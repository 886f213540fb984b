// A workstation's first opening of a registry store, for the tests that start several at once:
// connects to nothing until the test writes a line to its standard input, then opens the
// store named by its argument and prints "ok" or the error it met.
#include "common/app_error.h"
#include "data/store.h"

#include <QCoreApplication>
#include <QTextStream>

#include <iostream>
#include <string>

using namespace ravaru;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const DbLocation location = DbLocation::parse(QString::fromLocal8Bit(argv[1]));
    QTextStream out(stdout);
    out << "ready" << Qt::endl;
    std::string go;
    std::getline(std::cin, go);
    try {
        openStore(kRavaruConnection, location);
    } catch (const AppError& e) {
        out << e.message() << Qt::endl;
        return 1;
    }
    Connection::close(kRavaruConnection);
    out << "ok" << Qt::endl;
    return 0;
}
