#pragma once
// The state of the list and tabs page: the rows shown, the tabs, the height the
// page wants, the last-updated text and the refresh state. Main thread.
#include <QDateTime>
#include <QList>
#include <functional>
#include <optional>

#include "Plugin/SurfaceData/PopOver.h"
#include "Popover/VxPopUpCellModel.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Observable.h"
#include "Util/Rx/Relay.h"

// Only decides whether the toolbar shows the loading indicator or the refresh button.
enum class PopUpState { standby, loading, finished, failed };

class VxPopUpViewModel {
  public:
    // Fixed measures of the page, in points.
    static constexpr double kRowHeight = 44;
    static constexpr double kToolbarHeight = 30;
    static constexpr double kTabStripHeight = 36;
    static constexpr double kScrollAllowance = 20;
    static constexpr int kMaxRowsWithoutScrolling = 8;

    // The page height for `rows` rows: an empty list is as high as one row, and
    // from nine rows on the table scrolls.
    static double height(int rows, bool withTab);

    rx::Relay<PopUpState> state{PopUpState::standby};
    rx::Relay<QList<VxPopUpCellModel>> cellModels;
    rx::Relay<QList<SurfaceData::PopOverTab>> tabs;
    rx::Relay<double> windowHeight{0};
    rx::Relay<QString> infoLabelText;
    QString pluginIdentifier;

    // Reloads the plugin and runs it again; completes once the run is queued.
    std::function<rx::Observable<rx::Unit>(const QString& identifier)> reloadPlugin;
    // Where image rows' plugin files are looked up (VxPopUpCellModel::resolveImageURL).
    VxPopUpCellModel::Sandboxed sandboxed;

    void update(const QList<SurfaceData::PopOverItem>& data, const std::optional<QDateTime>& lastUpdatedTime,
                const QString& identifier);
    // Does not change the height: the page sets it from the largest tab first.
    void update(const QList<SurfaceData::PopOverTab>& newTabs, const std::optional<QDateTime>& lastUpdatedTime,
                const QString& identifier);
    void setHeight(int rows, bool withTab);
    void selectTab(int index);
    void reload();

  private:
    QList<VxPopUpCellModel> models(const QList<SurfaceData::PopOverItem>& data) const;
    void setLastUpdated(const std::optional<QDateTime>& lastUpdatedTime);

    rx::DisposeBag disposeBag_;
};
