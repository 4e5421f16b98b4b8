#include <QApplication>

#include "Util/Localization.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A tray application: closing its last window must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    installTranslations();
    return QApplication::exec();
}
