#pragma once
// Makes the cell that draws a popover row, by the row's cell identifier.
#include <QString>

class MiniPopUpCell;
class QWidget;

// Nothing for an identifier no cell class answers to.
MiniPopUpCell* makePopUpCell(const QString& cellIdentifier, QWidget* parent);
