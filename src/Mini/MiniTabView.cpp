#include "Mini/MiniTabView.h"

MiniTabView::MiniTabView(QWidget* parent) : QWidget(parent) {}
QPushButton* MiniTabView::favButton() const { return nullptr; }
QPushButton* MiniTabView::newsButton() const { return nullptr; }
QPushButton* MiniTabView::quickButton() const { return nullptr; }
void MiniTabView::didTapButton(QPushButton*) {}
void MiniTabView::refreshButtonTitles() {}
