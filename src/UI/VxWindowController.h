#pragma once
// The base of every window controller: owns one top-level window and the view
// controller whose view fills it.
#include <QObject>
#include <QWidget>
#include <memory>

#include "UI/VxViewController.h"

class VxWindowController : public QObject {
    Q_OBJECT
  public:
    explicit VxWindowController(std::unique_ptr<QWidget> window, QObject* parent = nullptr);
    ~VxWindowController() override;

    QWidget* window() const { return window_.get(); }
    VxViewController* contentViewController() const { return content_.get(); }
    // Replaces the content; the new controller's view fills `host`, by default the
    // whole window (a window with controls of its own passes the area left for it).
    void setContentViewController(std::unique_ptr<VxViewController> controller, QWidget* host = nullptr);

    // Shows the window in front and gives it the keyboard.
    virtual void showWindow();
    void close();

  private:
    std::unique_ptr<VxViewController> content_;
    std::unique_ptr<QWidget> window_;  // destroyed first: it may hold the content's view
};
