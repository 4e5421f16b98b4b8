#include "Mini/MiniMainViewController.h"

MiniMainViewController::MiniMainViewController(QObject* parent) : VxViewController(parent) {}
MiniMainViewController::~MiniMainViewController() = default;
MiniTabView* MiniMainViewController::tabView() const { return nullptr; }
void MiniMainViewController::closeRowPopover() {}
