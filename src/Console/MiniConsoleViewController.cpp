#include "Console/MiniConsoleViewController.h"

#include <QEvent>

MiniConsoleViewController::MiniConsoleViewController(MiniConsoleViewModel::Sources sources, QObject* parent)
    : VxViewController(parent), viewModel_(std::make_unique<MiniConsoleViewModel>(std::move(sources))) {}

MiniConsoleViewController::~MiniConsoleViewController() {
    disposeBag_.dispose();
    // A console that goes while shown must not leave the store untrimmed.
    if (consoleTextView_ != nullptr && consoleTextView_->isVisible()) viewDidDisappear();
}

QWidget* MiniConsoleViewController::loadView() {
    consoleTextView_ = new ConsoleTextView();
    return consoleTextView_;
}

void MiniConsoleViewController::viewDidLoad() {
    VxViewController::viewDidLoad();
    consoleTextView_->installEventFilter(this);
    disposeBag_.add(viewModel_->consoleText().subscribe([view = consoleTextView_](const ConsoleTextUpdate& update) {
        if (view != nullptr) view->apply(update);
    }));
}

// Watches the text view alone. The view's pointer is not read here: its last
// events arrive from QWidget's destructor, when it is no ConsoleTextView any more.
bool MiniConsoleViewController::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show) viewDidAppear();
    if (event->type() == QEvent::Hide) viewDidDisappear();
    return false;
}

void MiniConsoleViewController::viewDidAppear() { viewModel_->store().autoClear = false; }

void MiniConsoleViewController::viewDidDisappear() { viewModel_->store().autoClear = true; }
