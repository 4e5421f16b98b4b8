// A status-notifier watcher on the session bus for end-to-end scripts and benchmarks.
// Prints one line per event:
//   registered SERVICE | unregistered SERVICE | label SERVICE TEXT
// and reads one command per line on standard input:
//   activate SERVICE X Y | menu SERVICE X Y | get SERVICE PROPERTY | follow | readback | signals | quit
// "get" prints "property SERVICE PROPERTY VALUE" (an icon as WIDTHxHEIGHT) once the item
// answers; gets are answered side by side, as a panel reads the items that register.
// "follow" makes it behave as a panel: on each change signal of an item it reads
// the title, tool tip and picture back, without waiting for earlier reads.
// "readback" prints "readback COUNT P50 P95 MAX" (milliseconds from each signal to
// the last of its three answers) of the reads since the last "readback", and starts
// counting afresh. "signals" prints "signals NAME=COUNT ..." (the items' change signals
// by name, in name order) of those since the last "signals", and counts afresh.
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "support/TestStatusNotifierWatcher.h"

namespace {

void say(const QString& line) {
    std::fputs(qPrintable(line + '\n'), stdout);
    std::fflush(stdout);
}

QString describe(const QString& property, const QVariant& value) {
    if (property == QLatin1String("IconPixmap")) {
        const sni::Pixmaps pixmaps = TestStatusNotifierWatcher::pixmapsOf(value);
        if (pixmaps.isEmpty()) return QStringLiteral("none");
        return QStringLiteral("%1x%2").arg(pixmaps.first().width).arg(pixmaps.first().height);
    }
    return value.toString();
}

void get(const TestStatusNotifierWatcher& watcher, const QString& service, const QString& property) {
    auto* pending = new QDBusPendingCallWatcher(watcher.itemPropertyAsync(service, property));
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, [service, property](QDBusPendingCallWatcher* answer) {
        const QVariant value = answer->reply().arguments().value(0).value<QDBusVariant>().variant();
        say(QStringLiteral("property %1 %2 %3").arg(service, property, describe(property, value)));
        answer->deleteLater();
    });
}

// Reads an item's changed property back as a panel does, timing each answer.
class Follower : public QObject {
  public:
    explicit Follower(TestStatusNotifierWatcher& watcher) : watcher_(watcher) {}

    void start() {
        connect(&watcher_, &TestStatusNotifierWatcher::itemChanged, this, &Follower::readBack, Qt::UniqueConnection);
    }
    QString report() {
        std::sort(latencies_.begin(), latencies_.end());
        const auto at = [&](double share) {
            return latencies_.isEmpty() ? 0.0 : latencies_[qsizetype(share * double(latencies_.size() - 1) + 0.5)];
        };
        const QString line = QStringLiteral("readback %1 %2 %3 %4")
                                 .arg(latencies_.size())
                                 .arg(at(0.5), 0, 'f', 1)
                                 .arg(at(0.95), 0, 'f', 1)
                                 .arg(at(1.0), 0, 'f', 1);
        latencies_.clear();
        return line;
    }

  private:
    // Panels read the title, the tool tip and the picture back on every change
    // signal, whichever it names; a read-back takes until the last answer.
    void readBack(const QString& service, const QString&) {
        static const QStringList kProperties{QStringLiteral("Title"), QStringLiteral("ToolTip"),
                                             QStringLiteral("IconPixmap")};
        QElapsedTimer since;
        since.start();
        auto unanswered = std::make_shared<int>(int(kProperties.size()));
        auto failed = std::make_shared<bool>(false);
        for (const QString& property : kProperties) {
            auto* pending = new QDBusPendingCallWatcher(watcher_.itemPropertyAsync(service, property), this);
            connect(pending, &QDBusPendingCallWatcher::finished, this,
                    [this, since, unanswered, failed](QDBusPendingCallWatcher* finished) {
                        *failed = *failed || finished->isError();
                        if (--*unanswered == 0 && !*failed) latencies_.append(double(since.nsecsElapsed()) / 1e6);
                        finished->deleteLater();
                    });
        }
    }

    TestStatusNotifierWatcher& watcher_;
    QList<double> latencies_;
};

// The items' change signals, counted by name.
class SignalCount : public QObject {
  public:
    explicit SignalCount(TestStatusNotifierWatcher& watcher) {
        connect(&watcher, &TestStatusNotifierWatcher::itemChanged, this,
                [this](const QString&, const QString& name) { ++counts_[name]; });
    }
    QString report() {
        QStringList names = counts_.keys();
        names.sort();
        QString line = QStringLiteral("signals");
        for (const QString& name : std::as_const(names)) line += QStringLiteral(" %1=%2").arg(name).arg(counts_[name]);
        counts_.clear();
        return line;
    }

  private:
    QHash<QString, int> counts_;
};

void run(TestStatusNotifierWatcher& watcher, Follower& follower, SignalCount& count, const QStringList& words) {
    const QString command = words.value(0);
    const QString service = words.value(1);
    const QPoint point(words.value(2).toInt(), words.value(3).toInt());
    if (command == QLatin1String("activate")) {
        watcher.activate(service, point);
    } else if (command == QLatin1String("menu")) {
        watcher.contextMenu(service, point);
    } else if (command == QLatin1String("get")) {
        get(watcher, service, words.value(2));
    } else if (command == QLatin1String("follow")) {
        follower.start();
    } else if (command == QLatin1String("readback")) {
        say(follower.report());
    } else if (command == QLatin1String("signals")) {
        say(count.report());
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

    Follower follower(watcher);
    SignalCount signalCount(watcher);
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
            run(watcher, follower, signalCount, QString::fromUtf8(pending.left(end)).split(' ', Qt::SkipEmptyParts));
        }
    });
    say(QStringLiteral("ready"));
    return app.exec();
}
