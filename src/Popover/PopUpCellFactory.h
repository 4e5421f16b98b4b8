#pragma once
// Makes the cell that draws a popover row, by the row's cell identifier.
#include <QString>
#include <functional>

#include "Extension/VxColor.h"

class MiniPopUpCell;
class PopUpImageLoader;
class QWidget;

// Nothing for an identifier no cell class answers to. Image rows load their pictures through
// `images`, over a placeholder for the appearance `appearance` tells.
MiniPopUpCell* makePopUpCell(const QString& cellIdentifier, PopUpImageLoader* images,
                             const std::function<Appearance()>& appearance, QWidget* parent);
