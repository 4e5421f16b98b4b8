#include "Mini/MiniMainViewCell.h"

MiniMainViewCell::MiniMainViewCell(QWidget* parent) : QWidget(parent) {}
MiniMainViewCell::~MiniMainViewCell() = default;
MiniMainViewCell* MiniMainViewCell::makeCell(const QString&, QWidget*) { return nullptr; }
void MiniMainViewCell::setupViews() {}
MiniMainViewCellImageView* MiniMainViewCell::iconView() const { return nullptr; }
QLabel* MiniMainViewCell::titleLabel() const { return nullptr; }
QLabel* MiniMainViewCell::detailLabel() const { return nullptr; }
MiniFooterCell::MiniFooterCell(QWidget* parent) : QWidget(parent) {}
