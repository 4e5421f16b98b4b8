#pragma once
// The pasteboard module, bound as `_pasteboard`: plain text onto the desktop's
// clipboard, the clipboard's change counter, and one change callback per
// plugin (kept by the engine registry, called with null alone after each
// change). The clipboard history records a plugin's writes as any copy, so they
// are bounded (ClipboardWriteBound). Its methods run in the plugin's calls, off
// the main thread.
#include <chrono>
#include <optional>

#include "Plugin/JSEngine/Handler/ClipboardWriteBound.h"
#include "Plugin/JSEngine/Handler/ServedModule.h"
#include "Util/Rx/Disposable.h"

class Clipboard;
class JSPluginCenter;
class ScriptCallback;

class PasteboardHandler final : public ServedModule<PasteboardHandler> {
  public:
    static constexpr const char* kName = "pasteboard";

    struct Dependencies {
        Clipboard* clipboard = nullptr;  // none: nothing is written and the count stays 0
    };

    // With the table's clipboard, if it has one.
    static std::shared_ptr<PasteboardHandler> create(const QString& identifier, const std::weak_ptr<JSEngine>& engine,
                                                     std::shared_ptr<const ModuleServices> services);
    PasteboardHandler(QString identifier, std::weak_ptr<JSEngine> engine,
                      std::shared_ptr<const ModuleServices> services, Dependencies dependencies);

    static std::span<const HostMethod<PasteboardHandler>> methods();

    // Replaces the clipboard's content with the text, or empties it for none.
    // True only when the text was written. The write happens on the main thread,
    // which owns the clipboard; the script's thread waits for it at most kWriteLimit,
    // as a main thread busy elsewhere must not hold up the plugin's calls: a write
    // it has not taken by then is withdrawn (false).
    bool setText(const std::optional<QString>& text) const;
    // For a script's text longer than kMaxTextLength: empties the clipboard and
    // tells the plugin why nothing was written (false).
    bool refuseLongText() const;
    // Whether a write of `characters` keeps the plugin within its bound (ClipboardWriteBound),
    // counting it if so. The first refusal after a quiet hour is one line in the plugin's log;
    // the script is told of each (its `setText` throws).
    bool mayWrite(qsizetype characters);
    quint64 changeCount() const;
    // Only "change" is an event; another name calls back "Invalid event.".
    void registerEvent(const JSEngine& engine, const QString& event, std::shared_ptr<ScriptCallback> callback) const;

    static constexpr std::chrono::milliseconds kWriteLimit{500};
    // The longest text a script may write, in characters. It is copied, and stored by the
    // clipboard history, on the main thread, where no time limit can stop it: on a loaded
    // machine 8 Mi characters held that thread over 2 s.
    static constexpr qsizetype kMaxTextLength = qsizetype(1) << 20;

  private:
    Dependencies dependencies_;
    ClipboardWriteBound writeBound_;
};

// Each change of the clipboard reaches the plugins' change callbacks kept by the
// registry: the main thread queues the calls, in a later turn of its event loop, and
// each runs in its plugin's calls on the script threads.
rx::Disposable forwardClipboardChanges(Clipboard& clipboard, JSPluginCenter& registry);
