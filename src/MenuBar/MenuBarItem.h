#pragma once
// One status item in the panel: a plugin's, drawn from the data its script sent
// (icon, title, detail), or the application's own, which has no data and shows
// the application icon. Clicks are reported; the owner decides what they open.
// Main thread only.
#include <QPoint>
#include <optional>

#include "MenuBar/VxMenuExtraBase.h"
#include "Plugin/SurfaceData/MenuBarData.h"
#include "UI/AppearanceWatch.h"

class MenuBarIconLoader;

class MenuBarItem : public VxMenuExtraBase {
    Q_OBJECT
public:
    // The status-notifier protocol does not tell an item the panel's height, so
    // items are drawn 22 points high (at the screen's device pixel ratio) and the
    // panel scales them to fit.
    static constexpr qreal kHeight = 22;

    // Shows the item in the panel at once.
    MenuBarItem(const QString& identifier, MenuBarIconLoader& icons, HostFactory factory = {},
                QObject* parent = nullptr);
    ~MenuBarItem() override;

    // What to draw (nothing: the application icon); redraws at once.
    void setMenuBarData(std::optional<SurfaceData::MenuBarData> data);

signals:
    void activated(QPoint screenPoint);
    void contextMenuRequested(QPoint screenPoint);

protected:
    QImage image() override;

private:
    // The icon the data names, else the manifest's menu-bar icon, else the error
    // mark. A named icon that fails to load gives no icon at all.
    QImage customIconImage(qreal scale);
    // The texts of the panel entry: its name, and a label for panels that show text.
    void updateTexts();

    MenuBarIconLoader& icons_;
    std::optional<SurfaceData::MenuBarData> data_;
    AppearanceWatch appearance_;
};
