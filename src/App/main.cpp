#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A tray application: closing its last window must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    return QApplication::exec();
}
