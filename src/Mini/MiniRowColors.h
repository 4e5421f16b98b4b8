#pragma once
// The colours of the mini window's rows, shared by the row cells and the popover
// lists. Each is made once, on first use, and follows light and dark by itself.
// Colours that happen to be equal are still separate, so each use can change alone.
#include "Extension/VxColor.h"

const VxColor& miniTitleColor();
const VxColor& miniDetailColor();
const VxColor& miniMainTextColor();
const VxColor& miniPrefixTextColor();
const VxColor& miniPostfixTextColor();
const VxColor& miniBadgeTextColor();
const VxColor& miniBadgeBackgroundColor();
// The fill of the highlighted row; red when the colour set lacks it, so the fault shows.
const VxColor& miniHighlightColor();
