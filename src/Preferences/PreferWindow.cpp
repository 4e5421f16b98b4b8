#include "Preferences/PreferWindow.h"

#include <QVBoxLayout>

#include "Extension/VxColor.h"
#include "Preferences/PreferToolbar.h"
#include "UI/SettingsWindowPalette.h"

namespace {
constexpr int kDarkFieldLighter = 160;
}  // namespace

PreferWindow::PreferWindow(std::function<Appearance()> appearance, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      toolbar_(new PreferToolbar(this)),
      contentArea_(new QWidget(this)),
      appearance_(std::move(appearance)) {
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

void PreferWindow::applyTheme() {
    QPalette colors = settingsWindowPalette(palette());
    // Check boxes are outlined in a darker window colour, lost on a dark window: a
    // lighter fill shows them.
    if (appearance_() == Appearance::dark) {
        colors.setColor(QPalette::Base, colors.color(QPalette::Window).lighter(kDarkFieldLighter));
    }
    setPalette(colors);
}
