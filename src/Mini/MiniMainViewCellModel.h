#pragma once
// One row of the mini window's list, whatever it stands for: a plugin's item,
// an application or settings panel, the calculator result, a typed link, the
// web search, a clipboard-history group or the favourites footer. The lists
// make the rows; the cells bind to the relays; the main view runs the row's
// built-in action with executeForCurRow(). Main thread, except the popover
// subscription of plugin rows (see configure()).
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <memory>
#include <optional>

#include "DataModel/Category.h"
#include "DataModel/WPasteboard.h"
#include "Mini/MiniRowActions.h"
#include "Mini/MiniRowSources.h"
#include "Mini/MiniWinDisplayStyle.h"
#include "Plugin/SurfaceData/MiniWinData.h"
#include "Service/SearchEngine.h"
#include "Util/AppSearch/MDSearchItem.h"
#include "Util/Calculator/Decimal.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Relay.h"

// The refresh indicator of a row's icon: turning while the plugin runs again.
enum class MiniMainViewCellImageViewState { standby = 0, onRefresh = 1 };

// What a row acts on and reads outside the mini window; the lists hand theirs to
// every row they make.
struct MiniRowServices {
    std::shared_ptr<const MiniRowActions> actions;
    std::shared_ptr<const MiniRowSources> sources;
};

class MiniMainViewCellModel : public std::enable_shared_from_this<MiniMainViewCellModel> {
  public:
    // How the cell clips the icon. `default_`: see MiniWinDisplayStyle::Kind.
    enum class IconStyle { default_ = 0, rounded = 1, circle = 2 };

    // Identifiers of the rows that are not plugin items.
    static constexpr const char* kOpenURLIdentifier = "com.cell.openURL";
    static constexpr const char* kCalculatorIdentifier = "com.cell.calc";
    static constexpr const char* kWebSearchIdentifier = "com.cell.webSearch";
    static constexpr const char* kFavFooterIdentifier = "app.tavo.fav.button";
    static constexpr const char* kFavFooterUniqueID = "app.tavo.fav.button-unique-ID";
    static constexpr qint64 kFavFooterIndex = 2147483647;

    MiniMainViewCellModel(QString identifier, QString uniqueID, qint64 index, Category category,
                          MiniRowServices services);
    MiniMainViewCellModel(const MiniMainViewCellModel&) = delete;
    MiniMainViewCellModel& operator=(const MiniMainViewCellModel&) = delete;

    // Row kinds; the lists pass the number of rows already listed as `index`.
    static std::shared_ptr<MiniMainViewCellModel> openURLRow(const QUrl& url, const QString& title, qint64 index,
                                                             const MiniRowServices& services);
    static std::shared_ptr<MiniMainViewCellModel> calculatorRow(const Decimal& result, qint64 index,
                                                                const MiniRowServices& services);
    static std::shared_ptr<MiniMainViewCellModel> webSearchRow(SearchEngine engine, const QString& term, qint64 index,
                                                               const MiniRowServices& services);
    // Nothing for an empty group; the first entry is the one shown.
    static std::shared_ptr<MiniMainViewCellModel> pasteboardRow(const QList<WPasteboard>& items, qint64 index,
                                                                const MiniRowServices& services);

    // Fills a plugin row from the plugin's item; nothing changes for an item without its plugin.
    // The icon comes at once when the sources' plugin icons hold it, else a turn later.
    // Follows the plugin's popover content for `hasPopovers` from then on.
    void configure(const SurfaceData::MiniWinData& miniWinData);

    // Runs the row's built-in action; true when the mini window should hide.
    bool executeForCurRow();
    void postSwitchChanged(const QString& pluginID, bool isOn, const QString& acUniqueID);

    // Draws the count as a red badge into the upper-right quarter of the image and returns it.
    static QImage badgedImage(QImage image, int count);

    const QString identifier;
    const QString uniqueID;
    IconStyle iconStyle = IconStyle::circle;
    std::optional<QString> acUniqueID;
    QString onClickID;
    const qint64 index;
    Category category;
    std::atomic<bool> hasPopovers{false};  // written from the popover service's thread
    bool isJSPlugin = false;

    rx::Relay<MiniWinDisplayStyle> displayStyle;
    rx::Relay<QImage> icon;  // a null image when there is none
    rx::Relay<QString> title{QStringLiteral("----")};
    rx::Relay<QColor> titleColor;
    rx::Relay<QString> detail{QStringLiteral("----")};
    rx::Relay<bool> highlighted{false};
    rx::Relay<MiniMainViewCellImageViewState> iconImageViewState{MiniMainViewCellImageViewState::standby};

    // The payload: which one is set decides the built-in action.
    std::optional<QUrl> url;
    std::optional<Decimal> calcResult;
    std::optional<MDSearchItem> searchItem;
    std::optional<SearchItem> webSearchItem;
    std::optional<QList<WPasteboard>> pasteboardItems;

    // What the built-in action acts on.
    std::shared_ptr<const MiniRowActions> actions;
    // What the row shows of popovers and stored images.
    std::shared_ptr<const MiniRowSources> sources;

    rx::DisposeBag disposeBag;

  private:
    // The pieces of pasteboardRow(), each replacing what an earlier one set.
    void showPasteboardText(const QString& text, std::optional<qint64> wholeLength);
    void showPasteboardImage(const WPasteboard& entry, const QImage& image);
    void showPasteboardFiles(const QString& path, qsizetype count);
};

using MiniMainViewCellModelPtr = std::shared_ptr<MiniMainViewCellModel>;
