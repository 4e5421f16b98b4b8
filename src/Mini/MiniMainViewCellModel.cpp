#include "Mini/MiniMainViewCellModel.h"

MiniMainViewCellModel::MiniMainViewCellModel(QString identifier, QString uniqueID, qint64 index, Category category)
    : identifier(std::move(identifier)), uniqueID(std::move(uniqueID)), index(index), category(category) {}
