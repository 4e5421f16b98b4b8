#pragma once
// Sees every key press of the application before any window does. Only the
// press as it reaches a window is handed on, so each key press is seen once
// however far it later travels through the window's widgets.
#include <QKeyEvent>
#include <QObject>
#include <QWindow>
#include <functional>

class MiniEscapeMonitor : public QObject {
  public:
    // The handler, told the window the key press reached, answers true to consume it.
    explicit MiniEscapeMonitor(std::function<bool(const QWindow&, const QKeyEvent&)> handler);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<bool(const QWindow&, const QKeyEvent&)> handler_;
};
