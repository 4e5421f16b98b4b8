#pragma once
// The colours of the application's own settings-style windows (console,
// preferences), from the named colours of the current appearance. Stock
// controls in such a window then match it in light and dark alike.
#include <QPalette>

QPalette settingsWindowPalette(QPalette base);
