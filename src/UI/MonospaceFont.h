#pragma once
// Fixed-pitch faces for text whose characters must keep one width (changing
// numbers in status items, the console). A desktop's "monospace" may resolve to
// a face whose glyphs do not all share one advance, so every choice is checked.
#include <QFont>

// True when Qt reports `font` as fixed pitch and the sample characters (digits,
// signs, narrow and wide letters) all advance by the same width in it.
bool hasFixedPitch(const QFont& font);

// The desktop's fixed font when it really is fixed pitch, else the first
// installed family that is, else "DejaVu Sans Mono".
QFont fixedPitchSystemFont();

// "Roboto Mono" when installed, else fixedPitchSystemFont() (logged once, as information).
QFont monospaceFont();
// The choice monospaceFont() makes, told whether "Roboto Mono" is installed; logs the fallback.
QFont monospaceFont(bool preferredInstalled);
