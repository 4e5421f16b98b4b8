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

bool MiniConsoleViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == consoleTextView_) {
        if (event->type() == QEvent::Show) viewDidAppear();
        if (event->type() == QEvent::Hide) viewDidDisappear();
    }
    return false;
}

void MiniConsoleViewController::viewDidAppear() { viewModel_->store().autoClear = false; }

void MiniConsoleViewController::viewDidDisappear() { viewModel_->store().autoClear = true; }
