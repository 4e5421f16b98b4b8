#pragma once
// Turns SIGTERM and SIGINT (the session ending, a service manager, Ctrl+C) into
// an orderly quit of the event loop, so that the usual termination steps run.
// If they have not ended the process a few seconds later, it ends anyway.
#include <QObject>

class QSocketNotifier;

class QuitSignals : public QObject {
    Q_OBJECT
  public:
    // Installs the handlers; call once, after the application object exists.
    explicit QuitSignals(QObject* parent = nullptr);

  private:
    QSocketNotifier* notifier_ = nullptr;
};
