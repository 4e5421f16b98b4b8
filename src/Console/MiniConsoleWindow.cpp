#include "Console/MiniConsoleWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "UI/SettingsWindowPalette.h"

namespace {
constexpr int kBarMargin = 8;
constexpr int kFilterFieldWidth = 240;
}  // namespace

MiniConsoleWindow::MiniConsoleWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      filterTextField_(new QLineEdit(this)),
      idPopUpButton_(new QComboBox(this)),
      logLevelButton_(new QComboBox(this)),
      contentArea_(new QWidget(this)),
      appearance_([this] { applyTheme(); }) {
    filterTextField_->setPlaceholderText(QStringLiteral("Filter"));
    filterTextField_->setClearButtonEnabled(true);
    filterTextField_->setFixedWidth(kFilterFieldWidth);
    idPopUpButton_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    logLevelButton_->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(kBarMargin, kBarMargin, kBarMargin, kBarMargin);
    bar->addWidget(idPopUpButton_);
    bar->addWidget(logLevelButton_);
    bar->addStretch();
    bar->addWidget(filterTextField_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(contentArea_, 1);
    resize(kInitialWidth, kInitialHeight);
    applyTheme();
}

void MiniConsoleWindow::applyTheme() { setPalette(settingsWindowPalette(palette())); }

void MiniConsoleWindow::closeEvent(QCloseEvent* event) {
    emit willClose();
    QWidget::closeEvent(event);
}
