/*
 * Maps a row's cell identifier to a newly allocated cell by exact, case-sensitive comparison. Only
 * the image row uses the loader and the appearance callback. An unmatched identifier gives null,
 * so callers must check the result before using it.
 */
#include "Popover/PopUpCellFactory.h"

#include "Popover/MainImagePopUpCell.h"
#include "Popover/MainTextPopUpCell.h"
#include "Popover/SwitchPopUpCell.h"

MiniPopUpCell* makePopUpCell(const QString& cellIdentifier, PopUpImageLoader* images,
                             const std::function<Appearance()>& appearance, QWidget* parent) {
    if (cellIdentifier == u"MiniPopUpCell") return new MiniPopUpCell(parent);
    if (cellIdentifier == u"MainTextPopUpCell") return new MainTextPopUpCell(parent);
    if (cellIdentifier == u"MainImagePopUpCell") return new MainImagePopUpCell(images, appearance, parent);
    if (cellIdentifier == u"SwitchPopUpCell") return new SwitchPopUpCell(parent);
    return nullptr;
}
