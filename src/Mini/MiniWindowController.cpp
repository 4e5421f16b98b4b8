#include "Mini/MiniWindowController.h"

#include "Mini/MiniWindow.h"

MiniWindowController::MiniWindowController(QObject* parent)
    : VxWindowController(std::make_unique<MiniWindow>(), parent) {}
void MiniWindowController::showWindow() { VxWindowController::showWindow(); }
void MiniWindowController::selectTab(MiniTabIndex) {}
MiniMainViewController* MiniWindowController::mainViewController() const { return nullptr; }
