// makeCell(): the cell classes by name. A display style names the class that
// draws it, so the names here are the classes' own.
#include <QHash>

#include "Mini/MiniMainViewCell.h"
#include "Mini/MiniPluginBadgeCell.h"
#include "Mini/MiniPluginSwitchCell.h"
#include "Mini/MiniPluginTextCells.h"
#include "Mini/MiniSearchResultCell.h"

namespace {

using CellMaker = MiniMainViewCell* (*)(QWidget*);

template <typename Cell>
std::pair<QString, CellMaker> maker() {
    return {QString::fromLatin1(Cell::staticMetaObject.className()),
            [](QWidget* parent) -> MiniMainViewCell* { return new Cell(parent); }};
}

}  // namespace

MiniMainViewCell* MiniMainViewCell::makeCell(const QString& identifier, QWidget* parent) {
    static const QHash<QString, CellMaker> makers{
        maker<MiniMainViewCell>(),     maker<MiniPluginMainTextCell>(),
        maker<MiniPluginPrefixCell>(), maker<MiniPluginPostfixCell>(),
        maker<MiniPluginBadgeCell>(),  maker<MiniPluginSwitchCell>(),
        maker<MiniSearchResultCell>(), maker<MiniSingleLineSearchResultCell>(),
    };
    const CellMaker make = makers.value(identifier);
    return make != nullptr ? make(parent) : nullptr;
}
