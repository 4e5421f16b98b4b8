#include "Preferences/PreferWindow.h"

#include <QVBoxLayout>

#include "Preferences/PreferToolbar.h"
#include "UI/SettingsWindowPalette.h"

PreferWindow::PreferWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      toolbar_(new PreferToolbar(this)),
      contentArea_(new QWidget(this)) {
    setObjectName(QStringLiteral("PreferWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    layout->addWidget(contentArea_, 1);
    setAutoFillBackground(true);
    applyTheme();
}

void PreferWindow::fitContent(QSize paneSize) {
    const QSize size(std::max(paneSize.width(), toolbar_->sizeHint().width()),
                     toolbar_->sizeHint().height() + paneSize.height());
    setFixedSize(size);
}

void PreferWindow::applyTheme() { setPalette(settingsWindowPalette(palette())); }
