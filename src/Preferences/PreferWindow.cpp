#include "Preferences/PreferWindow.h"

#include <QEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "Extension/VxColor.h"
#include "Preferences/PreferToolbar.h"
#include "UI/ScreenFit.h"
#include "UI/SettingsWindowPalette.h"
#include "UI/WindowFrame.h"

namespace {
constexpr int kDarkFieldLighter = 160;
}  // namespace

PreferWindow::PreferWindow(std::function<Appearance()> appearance, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      toolbar_(new PreferToolbar(this)),
      contentArea_(new QWidget(this)),
      appearance_(std::move(appearance)),
      frame_(windowFrame(*this)) {
    setObjectName(QStringLiteral("PreferWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    layout->addWidget(contentArea_, 1);
    setAutoFillBackground(true);
    applyTheme();
}

QSize PreferWindow::sizeFor(QSize paneSize, QSize paneLeast) const {
    const QSize toolbar = toolbar_->sizeHint();
    const auto below = [&toolbar](QSize pane) {
        return QSize(std::max(pane.width(), toolbar.width()), toolbar.height() + pane.height());
    };
    const QScreen* screen = this->screen();
    if (screen == nullptr) return below(paneSize);
    return sizeInside(below(paneSize), below(paneLeast), windowFrame(*this),
                      fittingArea(screen->availableGeometry(), screen->devicePixelRatio()));
}

bool PreferWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The window manager's frame is known once it has framed the window, which moves it; only
    // then is the window's place its frame's (at its showing it may still be its inside's).
    if (event->type() == QEvent::Move) {
        const QMargins frame = windowFrame(*this);
        if (frame != frame_) {
            frame_ = frame;
            emit frameChanged();
        }
    }
    return handled;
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
