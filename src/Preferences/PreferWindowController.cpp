#include "Preferences/PreferWindowController.h"

#include <QScreen>
#include <QVariantAnimation>

#include "Extension/NamedImage.h"
#include "Preferences/PreferPanes.h"
#include "Preferences/PreferToolbar.h"
#include "Preferences/PreferWindow.h"
#include "UI/ScreenFit.h"
#include "UI/WindowFrame.h"

namespace {
QString localizedTitle(PreferTab tab) { return qtTrId(preferPane(tab).titleKey); }
}  // namespace

std::unique_ptr<PreferWindowController> PreferWindowController::make(const QList<PreferTab>& tabs,
                                                                     PreferPaneMaker panes,
                                                                     std::function<Appearance()> appearance) {
    auto window = std::make_unique<PreferWindow>(std::move(appearance));
    window->setWindowTitle(localizedTitle(tabs.first()));
    std::unique_ptr<PreferWindowController> controller(
        new PreferWindowController(std::move(window), tabs, std::move(panes)));
    PreferToolbar* toolbar = controller->preferWindow()->toolbar();
    for (const QString& identifier : controller->toolbarItemIdentifiers()) {
        if (PreferToolbarItem* item = controller->makeToolbarItem(identifier)) toolbar->addItem(item);
    }
    // After the toolbar, whose height the window adds to the pane's.
    const QSize size = controller->showPane(controller->panes_.make(tabs.first()));
    controller->resizeWindow(size, size, false);
    QObject::connect(
        toolbar, &PreferToolbar::itemChosen, controller.get(),
        [controller = controller.get()](PreferToolbarItem* item) { controller->changeTabFromSender(item->tag()); });
    // Fitted with an assumed frame until the window manager tells its own; then moved only
    // where its frame would leave the screen's available area.
    QObject::connect(controller->preferWindow(), &PreferWindow::frameChanged, controller.get(),
                     [controller = controller.get()] {
                         const PaneSizes& pane = controller->shownPane_;
                         controller->resizeWindow(controller->window()->size(),
                                                  controller->preferWindow()->sizeFor(pane.wanted, pane.least), false);
                     });
    toolbar->setSelectedItemIdentifier(QStringLiteral("0"));
    return controller;
}

PreferWindowController::PreferWindowController(std::unique_ptr<PreferWindow> window, QList<PreferTab> tabs,
                                               PreferPaneMaker panes)
    : VxWindowController(std::move(window)), tabs_(std::move(tabs)), panes_(std::move(panes)) {}

PreferWindowController::PaneSizes PreferWindowController::measure(VxPreferViewController& pane) {
    const QWidget* view = pane.view();
    // A pane that lets what scrolls in it shrink says so by its layout's minimum.
    return {view->size(), view->minimumSizeHint().expandedTo(view->minimumSize()).boundedTo(view->size())};
}

QSize PreferWindowController::showPane(std::unique_ptr<VxPreferViewController> pane) {
    shownPane_ = measure(*pane);
    setContentViewController(std::move(pane), preferWindow()->contentArea());
    return preferWindow()->sizeFor(shownPane_.wanted, shownPane_.least);
}

PreferWindow* PreferWindowController::preferWindow() const { return static_cast<PreferWindow*>(window()); }

VxPreferViewController* PreferWindowController::pane() const {
    return static_cast<VxPreferViewController*>(contentViewController());
}

QStringList PreferWindowController::toolbarItemIdentifiers() const {
    QStringList identifiers;
    for (PreferTab tab : tabs_) identifiers << toolbarItemIdentifier(tab);
    return identifiers;
}

PreferToolbarItem* PreferWindowController::makeToolbarItem(const QString& identifier) const {
    // The identifier's number indexes the tabs.
    const std::optional<PreferTab> numbered = preferTabFromIdentifier(identifier);
    if (!numbered || rawValue(*numbered) >= tabs_.size()) return nullptr;
    const PreferTab tab = tabs_.at(rawValue(*numbered));
    return new PreferToolbarItem(identifier, namedImage(preferPane(tab).imageName), localizedTitle(tab), rawValue(tab));
}

void PreferWindowController::changeTabFromSender(int tag) {
    if (const std::optional<PreferTab> tab = preferTabFromRaw(tag)) changeTab(*tab, true);
}

void PreferWindowController::changeTab(PreferTab tab, bool animated) {
    if (currentTab_ == rawValue(tab)) return;
    std::unique_ptr<VxPreferViewController> pane = panes_.make(tab);
    currentTab_ = rawValue(tab);
    preferWindow()->toolbar()->setSelectedItemIdentifier(toolbarItemIdentifier(tab));
    window()->setWindowTitle(localizedTitle(tab));
    // A switch during a resize starts from the size that resize was heading for.
    const QSize windowSize = resizing_ != nullptr ? resizing_->endValue().toRect().size() : window()->size();
    // The pane measured is the pane shown: making a second one would load (and report) it twice.
    resizeWindow(windowSize, showPane(std::move(pane)), animated);
}

void PreferWindowController::resizeWindow(QSize from, QSize to, bool animated) {
    // The top-left corner stays where it is unless the grown window would leave the screen
    // that holds it: then the window moves just enough to stay wholly on it.
    if (resizing_ != nullptr) resizing_->stop();
    QWidget* window = this->window();
    // Never shown yet: the window manager places it at its first showing, at this size.
    // Moving it now would pin it where nothing was measured yet.
    if (window->windowHandle() == nullptr) {
        window->setFixedSize(to);
        // An unshown window lays itself out only at its showing: the pane takes its size now,
        // so what it places by its size (a row scrolled into view) is placed for that size.
        window->layout()->setGeometry(window->rect());
        if (pane() != nullptr) pane()->view()->setGeometry(preferWindow()->contentArea()->rect());
        return;
    }
    QPoint origin = window->pos();
    if (const QScreen* screen = window->screen()) {
        const QRect area = fittingArea(screen->availableGeometry(), screen->devicePixelRatio());
        origin = topLeftInside(QRect(origin, to.grownBy(windowFrame(*window))), area);
    }
    // A placement is the frame's top-left corner with the window's inner size.
    const auto place = [window](const QRect& placement) {
        window->setFixedSize(placement.size());
        if (placement.topLeft() != window->pos()) window->move(placement.topLeft());
    };
    if (!animated) {
        place(QRect(origin, to));
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(QRect(window->pos(), from));
    animation->setEndValue(QRect(origin, to));
    animation->setDuration(kResizeAnimationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, window,
            [place](const QVariant& placement) { place(placement.toRect()); });
    resizing_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
