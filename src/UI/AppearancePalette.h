#pragma once
// Keeps the application palette in step with the light or dark appearance, from
// the current one on. Widgets that do not colour themselves (menus, plain
// labels, fields) take the palette, so they match the appearance when they are
// built as well as after a switch. Main thread only; one per application.
#include <QPalette>

#include "Util/Rx/Disposable.h"

class AppearancePalette {
  public:
    AppearancePalette();
    ~AppearancePalette();
    AppearancePalette(const AppearancePalette&) = delete;
    AppearancePalette& operator=(const AppearancePalette&) = delete;

    // The palette of dark windows, from the application's named colours.
    static QPalette darkPalette();

  private:
    rx::Disposable subscription_;
};

// A palette whose window colour is darker than mid-grey is a dark one.
bool isDarkPalette(const QPalette& palette);
