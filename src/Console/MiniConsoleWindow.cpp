/*
 * Lays out the filter bar above a content area that takes the remaining height, and keeps the
 * window with its frame inside the screen. fitScreen runs before a hidden window shows, and again
 * from event when a move reveals frame margins other than those last fitted. fittedFrame_ links
 * the two paths by recording the margins used, so later moves with the same frame leave the window
 * where it was put.
 */
#include "Console/MiniConsoleWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "UI/ScreenFit.h"
#include "UI/SettingsWindowPalette.h"
#include "UI/WindowFrame.h"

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
      fittedFrame_(kAssumedWindowFrame),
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

void MiniConsoleWindow::setVisible(bool visible) {
    // Fitting comes first so that the window appears at its final size. A window already visible
    // is skipped, so showing it again does not shift it.
    if (visible && !isVisible()) fitScreen();
    QWidget::setVisible(visible);
}

bool MiniConsoleWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The window manager's frame is known once it has framed the window, which moves it.
    if (event->type() == QEvent::Move && isVisible() && windowFrame(*this) != fittedFrame_) fitScreen();
    return handled;
}

void MiniConsoleWindow::fitScreen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) return;
    // Recorded before the move below, which raises another Move event: with the margins already
    // equal, event does not call this method again.
    fittedFrame_ = windowFrame(*this);
    const QRect area = fittingArea(screen->availableGeometry(), screen->devicePixelRatio());
    const QSize fitted = sizeInside(size(), minimumSizeHint(), fittedFrame_, area);
    if (fitted != size()) resize(fitted);
    // Never placed: the window manager places it at its showing, at the fitted size. A place
    // is the frame's top-left corner with the window's inner size.
    if (!testAttribute(Qt::WA_Moved) && !isVisible()) return;
    // An inner size of 900 by 480 with margins of 30 on top and 1 on the other sides makes a
    // rectangle of 902 by 511 to place in the area.
    const QPoint inside = topLeftInside(QRect(pos(), fitted.grownBy(fittedFrame_)), area);
    if (inside != pos()) move(inside);
}

void MiniConsoleWindow::closeEvent(QCloseEvent* event) {
    // Emitted while the window is still up, as Qt hides it only after this handler accepts the
    // close.
    emit willClose();
    QWidget::closeEvent(event);
}
