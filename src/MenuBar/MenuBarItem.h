#pragma once
// One status item in the panel: a plugin's, drawn from the data its script sent
// (icon, title, detail), or the application's own, which has no data and shows
// the application icon. Panels draw a status item's picture in a square, so the
// picture is the icon; the title goes to the label (for panels that show one),
// and the tooltip names the plugin above title and detail. Where no panel label
// can be counted on, an item with text shows its text as the picture instead,
// below its icon when it has one, so it can be read and told apart.
// The picture is drawn again only when what it shows changed: a new title on a
// panel that shows labels changes the label and tooltip alone.
// Clicks are reported; the owner decides what they open. Main thread only.
#include <QPoint>
#include <QTimer>
#include <array>
#include <optional>

#include "MenuBar/MenuBarImage.h"
#include "MenuBar/VxMenuExtraBase.h"
#include "Plugin/SurfaceData/MenuBarData.h"
#include "UI/AppearanceWatch.h"

class MenuBarIconLoader;

class MenuBarItem : public VxMenuExtraBase {
    Q_OBJECT
  public:
    // The status-notifier protocol does not tell an item the panel's size, so the
    // picture is offered at these square sizes (pixels) and the panel picks one.
    static constexpr std::array<int, 6> kPictureSizes{16, 22, 24, 32, 48, 64};
    // Icons are sized for a panel this many points high.
    static constexpr qreal kHeight = 22;
    // How long an item waits for the first read of a new icon before it is drawn without it.
    static constexpr int kIconWaitMs = 2000;

    // Shows the item in the panel at once, drawn from `data` (nothing: the application
    // icon) for the appearance `appearance` tells. Without a choice, whether the panel
    // shows labels is told by the desktop (Platform/PanelLabels.h).
    MenuBarItem(const QString& identifier, MenuBarIconLoader& icons, std::function<Appearance()> appearance,
                HostFactory factory = {}, QObject* parent = nullptr,
                std::optional<bool> panelShowsLabels = std::nullopt,
                std::optional<SurfaceData::MenuBarData> data = std::nullopt);
    ~MenuBarItem() override;

    // What to show (nothing: the application icon); the panel item learns of each change at once.
    void setMenuBarData(std::optional<SurfaceData::MenuBarData> data);
    const std::optional<SurfaceData::MenuBarData>& menuBarData() const { return data_; }
    // The plugin sent its data again unchanged: an icon that could not be had is tried again.
    void dataResent();

  signals:
    void activated(QPoint screenPoint);
    void contextMenuRequested(QPoint screenPoint);

  protected:
    QList<int> pictureSides() const override;
    // The picture in a square of `side` pixels.
    QImage picture(int side) override;

  private:
    // Whether the picture drawn from either is the same.
    bool drawnAlike(const std::optional<SurfaceData::MenuBarData>& one,
                    const std::optional<SurfaceData::MenuBarData>& other) const;
    // The icon the data names, else the manifest's menu-bar icon, else the error
    // mark. A named icon that fails to load gives no icon at all.
    QImage customIconImage(qreal scale);
    // The icon file the data names, else the manifest's menu-bar icon; none for neither.
    std::optional<QString> iconPath() const;
    // The plugin sent its data: the icon it shows is tried again if it could not be had.
    void retryIcon();
    // Asks for the icon shown; whether its first read is under way.
    bool iconAwaited();
    // Draws the item once the icon it shows is read, or kIconWaitMs passed: until then
    // the panel keeps what the item showed, so that a new icon is one new picture, and
    // an item that shows its icon alone registers with it.
    void drawOnceIconRead();
    // Shows the item drawn, or draws it again.
    void draw();
    // The texts of the panel entry: its name, and a label for panels that show text.
    void updateTexts();
    // How the texts are set in the picture, worked out once per change for every size.
    const MenuBarTileText& tileText(bool withIcon);

    MenuBarIconLoader& icons_;
    const bool panelShowsLabels_;
    std::optional<SurfaceData::MenuBarData> data_;
    std::optional<std::pair<bool, MenuBarTileText>> tileText_;  // for an icon or none; reset by a change
    QTimer iconWait_;                                           // runs while the item waits for its icon
    bool shown_ = false;                                        // on the panel
    AppearanceWatch appearance_;
};
