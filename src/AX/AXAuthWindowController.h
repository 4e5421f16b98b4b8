#pragma once
// The window that says which keyboard features this session cannot serve.
// `AXHelper` makes, shows and closes it; the user can only close it.
#include "AX/AXAuthViewController.h"
#include "UI/VxWindowController.h"

class AXAuthWindowController : public VxWindowController {
    Q_OBJECT
  public:
    static constexpr int kWidth = 480;

    AXAuthWindowController(InputCapabilities& capabilities, std::function<Appearance()> appearance,
                           QObject* parent = nullptr);

    AXAuthViewController* authViewController() const;
};
