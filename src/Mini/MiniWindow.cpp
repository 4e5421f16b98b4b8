#include "Mini/MiniWindow.h"

MiniWindow::MiniWindow(QWidget* parent) : VxPanel(parent) {}
