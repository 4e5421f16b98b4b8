#pragma once
// Each plugin's popover content as its script sent it last, in memory only.
// Scripts store from the script threads; the popover window reads on the main
// thread and follows `popoverUpdated`.
#include <QHash>
#include <QPoint>
#include <QStringList>
#include <mutex>
#include <optional>

#include "Plugin/SurfaceData/PopOver.h"
#include "Service/SurfaceWriter.h"
#include "Util/Rx/Observable.h"
#include "Util/Rx/Subject.h"

class PluginService;
class PopoverPresenter;

class PopoverService {
  public:
    struct Dependencies {
        PluginService& plugins;  // the installed rows content is stamped with
    };

    static PopoverService& shared();
    // The application uses `shared()`; tests make services of their own.
    explicit PopoverService(Dependencies dependencies) : dependencies_(dependencies) {}
    PopoverService(const PopoverService&) = delete;
    PopoverService& operator=(const PopoverService&) = delete;

    // The identifier of each plugin whose content was stored with notification,
    // on the storing thread, in the order of the calls.
    rx::Subject<QString> popoverUpdated;

    // Stores the content for an installed plugin (with its row and the time of
    // arrival; tabs beyond PopOver::kMaxTabs left out, with one line in the plugin's
    // log) and, unless `noUpdateEmits`, announces it; both happen during the
    // call. The sequence then delivers once, or fails for an unknown plugin. Content from a
    // writer no longer its plugin's (SurfaceWriter.h) is dropped unannounced; the sequence
    // delivers as for kept content.
    rx::Observable<rx::Unit> update(SurfaceData::PopOver popover, const QString& identifier, bool noUpdateEmits,
                                    const SurfaceWriter& writer = {});

    // Whether the plugin has something worth opening: tabs or a web page, or a
    // list with at least one row.
    bool hasContent(const QString& identifier) const;
    std::optional<SurfaceData::PopOver> content(const QString& identifier) const;

    // Drops the content of these plugins (their folders were reloaded), silently:
    // an open popover keeps its rows until the script sends new ones.
    void clearData(const QStringList& identifiers);

    // Main thread. The popover window opens at the point; nothing happens until
    // the user-interface layer has installed its presenter.
    void setPresenter(PopoverPresenter* presenter) { presenter_ = presenter; }
    void showPopover(const QString& identifier, const QPoint& anchor);
    // Closes the open popover; gives the plugin it belonged to (see PopoverPresenter).
    std::optional<QString> closeOpenPopover();
    // Main thread. Closes the plugin's open popover (it was disabled or removed).
    void closePopover(const QString& identifier);

  private:
    Dependencies dependencies_;
    mutable std::mutex lock_;  // guards allPopovers_
    QHash<QString, SurfaceData::PopOver> allPopovers_;
    PopoverPresenter* presenter_ = nullptr;
};
