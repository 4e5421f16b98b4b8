/*
 * Backs the clipboard interface with Qt's QClipboard: each dataChanged signal raises an atomic
 * counter, then notifies the subscribers of changes().
 */
#include "Platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <atomic>

namespace {

class SystemClipboard final : public Clipboard {
  public:
    SystemClipboard() : clipboard_(QGuiApplication::clipboard()) {
        // The connection has no context object to end it, so capturing `this` relies on the object
        // never being destroyed.
        QObject::connect(clipboard_, &QClipboard::dataChanged, [this] {
            ++count_;
            // Comes after the count, so a subscriber reading changeCount() already sees the new
            // number.
            didChange();
        });
    }

    quint64 changeCount() const override { return count_.load(); }
    const QMimeData* content() const override { return clipboard_->mimeData(QClipboard::Clipboard); }
    void setContent(QMimeData* content) override { clipboard_->setMimeData(content, QClipboard::Clipboard); }
    void setPrimarySelection(QMimeData* content) override {
        if (!clipboard_->supportsSelection()) {
            // The data was handed over, so it is freed even when unused.
            delete content;
            return;
        }
        clipboard_->setMimeData(content, QClipboard::Selection);
    }

  private:
    QClipboard* clipboard_;
    std::atomic<quint64> count_{0};
};

}  // namespace

Clipboard& generalClipboard() {
    static SystemClipboard* clipboard = new SystemClipboard();
    return *clipboard;
}
