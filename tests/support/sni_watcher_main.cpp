// A status-notifier watcher on the session bus for end-to-end scripts.
// Prints one line per event:
//   registered SERVICE | unregistered SERVICE | label SERVICE TEXT
// and reads one command per line on standard input:
//   activate SERVICE X Y | menu SERVICE X Y | get SERVICE PROPERTY | quit
// "get" prints "property SERVICE PROPERTY VALUE" (an icon as WIDTHxHEIGHT).
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>

#include "support/TestStatusNotifierWatcher.h"

namespace {

void say(const QString& line) {
    std::fputs(qPrintable(line + '\n'), stdout);
    std::fflush(stdout);
}

QString describe(const TestStatusNotifierWatcher& watcher, const QString& service, const QString& property) {
    if (property == QLatin1String("IconPixmap")) {
        const sni::Pixmaps pixmaps = watcher.iconPixmap(service);
        if (pixmaps.isEmpty()) return QStringLiteral("none");
        return QStringLiteral("%1x%2").arg(pixmaps.first().width).arg(pixmaps.first().height);
    }
    return watcher.itemProperty(service, property).toString();
}

void run(TestStatusNotifierWatcher& watcher, const QStringList& words) {
    const QString command = words.value(0);
    const QString service = words.value(1);
    const QPoint point(words.value(2).toInt(), words.value(3).toInt());
    if (command == QLatin1String("activate")) {
        watcher.activate(service, point);
    } else if (command == QLatin1String("menu")) {
        watcher.contextMenu(service, point);
    } else if (command == QLatin1String("get")) {
        say(QStringLiteral("property %1 %2 %3")
                .arg(service, words.value(2), describe(watcher, service, words.value(2))));
    } else if (command == QLatin1String("quit")) {
        QCoreApplication::quit();
    } else if (!command.isEmpty()) {
        say(QStringLiteral("error unknown command ") + command);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestStatusNotifierWatcher watcher;
    if (!watcher.start()) {
        std::fputs("another status-notifier watcher is running\n", stderr);
        return 1;
    }
    QObject::connect(&watcher, &TestStatusNotifierWatcher::itemRegistered,
                     [](const QString& service) { say(QStringLiteral("registered ") + service); });
    QObject::connect(&watcher, &TestStatusNotifierWatcher::itemUnregistered,
                     [](const QString& service) { say(QStringLiteral("unregistered ") + service); });
    QObject::connect(
        &watcher, &TestStatusNotifierWatcher::labelChanged,
        [](const QString& service, const QString& label) { say(QStringLiteral("label %1 %2").arg(service, label)); });

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            input.setEnabled(false);  // end of input: keep watching until terminated
            return;
        }
        pending.append(buffer, count);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            run(watcher, QString::fromUtf8(pending.left(end)).split(' ', Qt::SkipEmptyParts));
        }
    });
    say(QStringLiteral("ready"));
    return app.exec();
}
