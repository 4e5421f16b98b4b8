// Keys: those that reach the panel, and the commands of the search field.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "Mini/MiniMainViewController.h"
#include "UI/VxView.h"
#include "Util/ArithmeticText.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"

namespace {

// Keys without a character of their own: arrows, function and navigation keys,
// Tab, Return, Backspace, Escape and the modifiers.
bool isSpecialKey(const QKeyEvent& event) { return event.key() >= Qt::Key_Escape; }

// Letters and digits of any script, and what the calculator reads.
bool hasTriggerCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.isLetterOrNumber() || isArithmeticCharacter(c); });
}

// Ctrl and Shift, Alt, Meta: the modifiers that decide what a key does (the keypad flag does not).
Qt::KeyboardModifiers deciding(Qt::KeyboardModifiers modifiers) {
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

}  // namespace

bool MiniMainViewController::handleWindowKey(QKeyEvent* event) {
    // The key code and modifiers only: the text typed stays private.
    logDebug(QStringLiteral("keyDown key: 0x%1 modifiers: 0x%2")
                 .arg(event->key(), 0, 16)
                 .arg(int(event->modifiers()), 0, 16));
    QWidget* window = rootView_->window();
    if (window->focusWidget() == inputView_ && inputView_->isVisible()) return false;

    const Qt::KeyboardModifiers modifiers = deciding(event->modifiers());
    if (modifiers.testFlag(Qt::ControlModifier)) {
        switch (event->key()) {
            case Qt::Key_V:
                if (const std::optional<QString> text = services_.pasteboardString()) {
                    startSearch();
                    viewModel_->inputViewText.accept(*text);
                }
                return true;
            case Qt::Key_1: selectTab(MiniTabIndex::fav); return true;
            case Qt::Key_2: selectTab(MiniTabIndex::news); return true;
            case Qt::Key_3: selectTab(MiniTabIndex::quick); return true;
            default: break;
        }
    }
    if (modifiers == Qt::ShiftModifier || !isSpecialKey(*event)) {
        // The first character typed in the tab state starts a search with it.
        if (!viewModel_->inputViewIsActivated.value() && hasTriggerCharacter(event->text())) {
            startSearch();
            QKeyEvent again(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                            event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat(),
                            ushort(event->count()));
            QCoreApplication::sendEvent(inputView_, &again);
        }
    }
    return false;
}

void MiniMainViewController::startSearch() {
    viewModel_->inputViewIsActivated.accept(true);
    services_.switchInputSourceForSearch();
    trackEvent(VxEvent::startSearch);
}

bool MiniMainViewController::handleFieldKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = deciding(event->modifiers());
    const int key = event->key();
    if (modifiers == Qt::ControlModifier && key >= Qt::Key_0 && key <= Qt::Key_9) return fieldDigit(key - Qt::Key_0);
    if (modifiers != Qt::NoModifier) return false;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return fieldReturn();
        case Qt::Key_Up:
            viewModel_->moveUpInSearchingState();
            presentPopUpForVisibleHighlightedRow();
            return true;
        case Qt::Key_Down:
            viewModel_->moveDownInSearchingState();
            presentPopUpForVisibleHighlightedRow();
            return true;
        case Qt::Key_Backspace:
            if (!inputView_->text().isEmpty()) return false;
            // Only the full window goes back to the tabs; the compact search stays.
            if (viewModel_->windowMode.value() == MiniMainViewModel::MiniWinMode::full) {
                viewModel_->inputViewIsActivated.accept(false);
            }
            return true;
        default: return false;
    }
}

// Return runs the highlighted row; a plugin row without an action of its own
// is handed to its plugin and the window stays.
bool MiniMainViewController::fieldReturn() {
    if (viewModel_->executeForCurRow()) {
        viewModel_->hideWindow();
        return true;
    }
    const qint64 row = viewModel_->hightlightedRow.value();
    const QList<MiniMainViewCellModelPtr> models = viewModel_->cellModels.value();
    if (row >= 0 && row < models.size()) postMiniWinClicked(*models[row]);
    return true;
}

// Ctrl+1 runs the first row, Ctrl+9 the ninth; Ctrl+0 selects no row.
bool MiniMainViewController::fieldDigit(int digit) {
    viewModel_->hightlightedRow.accept(digit - 1);
    if (viewModel_->executeForCurRow()) viewModel_->hideWindow();
    return true;
}
