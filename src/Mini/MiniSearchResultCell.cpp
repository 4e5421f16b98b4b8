/*
 * Adds a key hint at the right end of a row and keeps it in step with the row's highlight. Binding
 * the model subscribes to the highlight, and each change rewrites the hint from the current model
 * and row. The single-line variant only rearranges the inherited labels.
 */
#include "Mini/MiniSearchResultCell.h"

#include <QKeySequence>

#include "Mini/MiniRowColors.h"

namespace {

// Ctrl with the digits 1 to 9 runs the rows at these positions.
constexpr qint64 kRowsWithHotkey = 9;
constexpr int kHotkeyPixelSize = 12;

}  // namespace

MiniSearchResultCell::MiniSearchResultCell(QWidget* parent)
    : MiniMainViewCell(parent), hotkeyLabel_(new MiniRowLabel(this)) {
    hotkeyLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hotkeyLabel_->setTextColor(miniDetailColor());
    hotkeyLabel_->setPixelSize(kHotkeyPixelSize);
    // Wide enough for every hint, so the texts do not shift as the highlight moves.
    hotkeyLabel_->setMinimumWidth(hotkeyLabel_->fontMetrics().horizontalAdvance(
        QKeySequence(Qt::CTRL | Qt::Key_9).toString(QKeySequence::NativeText)));
    accessoryLayout()->addWidget(hotkeyLabel_);
}

void MiniSearchResultCell::setupViews() {
    MiniMainViewCell::setupViews();
    if (viewModel == nullptr) return;
    bindOnMain(viewModel->highlighted.asObservable(), [this](bool) { updateHotkeyLabel(); });
}

void MiniSearchResultCell::updateHotkeyLabel() {
    if (viewModel == nullptr) return;
    // The highlight is tested first, so a highlighted row among the first nine shows the Return
    // sign instead of its digit.
    if (viewModel->highlighted.value()) {
        hotkeyLabel_->setText(QStringLiteral(u"\u21A9\uFE0E"));
    } else if (row >= 0 && row < kRowsWithHotkey) {
        // Rows count from 0 and the digit key codes are consecutive: row 0 gives Ctrl+1, row 8
        // Ctrl+9.
        const int digitKey = Qt::Key_1 + int(row);
        hotkeyLabel_->setText(QKeySequence(Qt::CTRL | Qt::Key(digitKey)).toString(QKeySequence::NativeText));
    } else {
        hotkeyLabel_->clear();
    }
}

MiniSingleLineSearchResultCell::MiniSingleLineSearchResultCell(QWidget* parent) : MiniSearchResultCell(parent) {
    // Leaving the layout keeps the label a child widget, so it can be inserted again at index 0,
    // ahead of the hint.
    textLayout()->removeWidget(detailLabel());
    detailLabel()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    accessoryLayout()->insertWidget(0, detailLabel());
}
