#pragma once
class QWidget;

// Keeps `view` covering its parent exactly, following the parent's size from now on.
// A view without a parent is left alone (with a note on standard output).
void fitToSuperview(QWidget* view);
