#pragma once
// Makes the cell that draws a popover row, by the row's cell identifier.
#include <QString>

class MiniPopUpCell;
class PopUpImageLoader;
class QWidget;

// Nothing for an identifier no cell class answers to. Image rows load their pictures through `images`.
MiniPopUpCell* makePopUpCell(const QString& cellIdentifier, PopUpImageLoader* images, QWidget* parent);
