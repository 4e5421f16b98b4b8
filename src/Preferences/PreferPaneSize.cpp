/*
 * Builds a blank widget, fixed at 600 by 440 pixels.
 */
#include "Preferences/PreferPaneSize.h"

QWidget* makeEmptyPane() {
    auto* pane = new QWidget();
    pane->setFixedSize(kPreferPaneWidth, kPreferListPaneHeight);
    return pane;
}
