/*
 * Runs the toast through one reused window: show() sets the text, restores full opacity, places
 * the window and starts the hold timer. When the timer ends, the fade lowers the window's opacity
 * to zero, and its end closes the window. A new message at any stage stops the fade and restarts
 * the hold.
 */
#include "UI/VxToast.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>

#include "UI/VxView.h"

namespace {
constexpr int kHeight = 35;
constexpr int kSidePadding = 22;
constexpr int kTextPointSize = 13;

std::unique_ptr<QWidget> makeToastWindow() {
    auto window = std::make_unique<QWidget>(
        nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    return window;
}
}  // namespace

QWidget* VxToastViewController::loadView() {
    auto* root = new VxView();
    root->setBackgroundColor(VxColor::named(u"BG_1"));
    root->setBorderColor(VxColor::named(u"FG_6"));
    root->setBorderWidth(1);
    root->setCornerRadius(kCornerRadius);
    root->setMasksToBounds(true);
    titleLabel_ = new QLabel(root);
    titleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setAlignment(Qt::AlignCenter);
    QFont font = titleLabel_->font();
    font.setPointSize(kTextPointSize);
    titleLabel_->setFont(font);
    auto* layout = new QHBoxLayout(root);
    layout->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
    layout->addWidget(titleLabel_);
    return root;
}

VxToastWindowController::VxToastWindowController() : VxWindowController(makeToastWindow()) {
    setContentViewController(std::make_unique<VxToastViewController>());
}

void VxToastWindowController::showWindow() {
    QWidget* toast = window();
    const auto* content = static_cast<VxToastViewController*>(contentViewController());
    if (content != nullptr && content->titleLabel() != nullptr) {
        QPalette palette = content->titleLabel()->palette();
        // Looked up at each showing, so the text follows a switch between light and dark made
        // since the last toast.
        palette.setColor(QPalette::WindowText, VxColor::named(u"FG_1")->current());
        content->titleLabel()->setPalette(palette);
        // The window is sized before it is placed, because the position below depends on its width
        // and height.
        toast->resize(content->titleLabel()->sizeHint().width() + 2 * kSidePadding, kHeight);
    }
    // Centred sideways, in the lower part of the screen: a quarter of the way
    // from the bottom to where a centred window would sit.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const int centredBottomGap = (area.height() - toast->height()) / 2;
        // With an available height of 1035 and a toast of 35, the centred gap is 500 and this
        // gives 125 + 35 = 160, so the toast's top lies 195 above the bottom edge.
        const int bottomGap = centredBottomGap / 4 + toast->height();
        // QRect::bottom() is the last row inside the area, hence the 1 added to reach its edge.
        toast->move(area.left() + (area.width() - toast->width()) / 2, area.bottom() + 1 - bottomGap - toast->height());
    }
    toast->show();
    toast->raise();
}

VxToast& VxToast::shared() {
    // Created on first use and never deleted, so its widgets are not destroyed during static
    // teardown, after the application object is gone.
    static VxToast* toast = new VxToast();
    return *toast;
}

// The fade needs the window at construction, so windowController_ must stay declared before fade_.
VxToast::VxToast() : fade_(windowController_.window(), "windowOpacity") {
    holdTimer_.setSingleShot(true);
    holdTimer_.setTimerType(Qt::PreciseTimer);
    holdTimer_.setInterval(kShownMs);
    fade_.setDuration(kFadeMs);
    fade_.setEndValue(0.0);
    QObject::connect(&holdTimer_, &QTimer::timeout, [this] {
        fade_.setStartValue(windowController_.window()->windowOpacity());
        fade_.start();
    });
    // Stopping a fade midway does not emit finished, so a message that interrupts it is not closed
    // by the old fade.
    QObject::connect(&fade_, &QPropertyAnimation::finished, [this] { windowController_.close(); });
}

void VxToast::show(const QString& message) {
    auto* content = static_cast<VxToastViewController*>(windowController_.contentViewController());
    if (content != nullptr && content->titleLabel() != nullptr) content->titleLabel()->setText(message);
    // Stopped before the opacity is reset, as a running fade would lower it again.
    fade_.stop();
    windowController_.window()->setWindowOpacity(1.0);
    windowController_.showWindow();
    holdTimer_.start();
}
