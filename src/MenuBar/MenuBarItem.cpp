#include "MenuBar/MenuBarItem.h"

#include <QPainter>

#include "DataModel/WPlugin.h"
#include "MenuBar/MenuBarIconLoader.h"
#include "MenuBar/MenuBarIcons.h"
#include "MenuBar/MenuBarImage.h"
#include "MenuBar/MenuBarText.h"
#include "Platform/PanelLabels.h"
#include "Util/BundleInfo.h"
#include "Util/Log.h"

using SurfaceData::MenuBarData;

namespace {

// The image centred in a transparent square of `side` pixels, drawn `drawn` pixels large.
QImage squared(QImage image, int side, QSize drawn) {
    if (image.isNull()) return {};
    image.setDevicePixelRatio(1);
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize fitted = drawn.boundedTo(QSize(side, side));
    painter.drawImage(QRect(QPoint((side - fitted.width()) / 2, (side - fitted.height()) / 2), fitted), image);
    return square;
}

QImage squared(const QImage& image, int side) { return squared(image, side, image.size()); }

// A plugin's icon small enough for a panel at one pixel per point was drawn for
// that; the larger squares show it enlarged in proportion, as within the box.
QSize pluginIconSize(const QImage& icon, qreal scale) {
    const QSize box = MenuBarIconLoader::iconBox(1);
    if (icon.width() > box.width() || icon.height() > box.height() || scale <= 1) return icon.size();
    return (QSizeF(icon.size()) * scale).toSize().boundedTo(MenuBarIconLoader::iconBox(scale));
}

}  // namespace

static_assert(MenuBarItem::kPictureSizes.back() / MenuBarItem::kHeight <= MenuBarIconLoader::kLargestScale,
              "icons are decoded for the largest picture");

MenuBarItem::MenuBarItem(const QString& identifier, MenuBarIconLoader& icons, std::function<Appearance()> appearance,
                         HostFactory factory, QObject* parent, std::optional<bool> panelShowsLabels,
                         std::optional<MenuBarData> data)
    : VxMenuExtraBase(QStringLiteral("app.tavo.menuBar.") + identifier, std::move(appearance), std::move(factory),
                      parent),
      icons_(icons),
      panelShowsLabels_(panelShowsLabels.value_or(panelShowsItemLabels())),
      data_(std::move(data)),
      appearance_([this] {
          if (shown_ && !iconWait_.isActive()) render();
      }) {
    StatusItemHost& host = madeStatusItem();
    connect(&host, &StatusItemHost::activated, this, &MenuBarItem::activated);
    connect(&host, &StatusItemHost::contextMenuRequested, this, &MenuBarItem::contextMenuRequested);
    iconWait_.setSingleShot(true);
    iconWait_.setInterval(kIconWaitMs);
    connect(&iconWait_, &QTimer::timeout, this, &MenuBarItem::draw);
    // Icons are read off the main thread: the picture is drawn again once the plugin's is there.
    connect(&icons_, &MenuBarIconLoader::loaded, this, [this](const QString& loaded) {
        if (data_ && data_->plugin && data_->plugin->identifier == loaded) drawOnceIconRead();
    });
    // A panel may read the item once, when it registers: it goes out drawn and named.
    updateTexts();
    drawOnceIconRead();
}

MenuBarItem::~MenuBarItem() { logDebug(QStringLiteral("MenuBarItem deinit.")); }

void MenuBarItem::setMenuBarData(std::optional<MenuBarData> data) {
    const bool redraw = !drawnAlike(data_, data);
    data_ = std::move(data);
    updateTexts();
    retryIcon();
    if (!redraw) return;
    tileText_.reset();
    drawOnceIconRead();
}

void MenuBarItem::dataResent() { retryIcon(); }

void MenuBarItem::retryIcon() {
    if (!data_ || !data_->plugin) return;
    icons_.retryFailed(data_->plugin->identifier);
    iconAwaited();
}

bool MenuBarItem::iconAwaited() {
    const std::optional<QString> path = iconPath();
    return path && icons_.awaitingFirstRead(*path, data_->plugin->identifier);
}

void MenuBarItem::drawOnceIconRead() {
    if (!iconAwaited()) {
        draw();
    } else if (!iconWait_.isActive()) {
        iconWait_.start();
    }
}

void MenuBarItem::draw() {
    iconWait_.stop();
    if (std::exchange(shown_, true)) {
        render();
    } else {
        configDisplay(0);
    }
}

bool MenuBarItem::drawnAlike(const std::optional<MenuBarData>& one, const std::optional<MenuBarData>& other) const {
    if (!one || !other) return one.has_value() == other.has_value();
    // Where the label shows the texts, the picture is the icon alone.
    const bool textsAlike = panelShowsLabels_ || (one->title == other->title && one->detail == other->detail);
    return one->plugin == other->plugin && one->icon == other->icon && textsAlike;
}

QList<int> MenuBarItem::pictureSides() const { return {kPictureSizes.begin(), kPictureSizes.end()}; }

QImage MenuBarItem::picture(int side) {
    const qreal scale = side / kHeight;
    if (!data_) return squared(defaultMenuBarIcon(scale), side);
    const QImage icon = customIconImage(scale);
    if (!panelShowsLabels_) {
        // The error mark stands in for a missing icon; beside text it would only crowd it.
        const QImage textIcon = iconPath() ? icon : QImage();
        if (QImage text = composeMenuBarTile(tileText(!textIcon.isNull()), textIcon, side); !text.isNull()) {
            return text;
        }
    }
    return iconPath() ? squared(icon, side, pluginIconSize(icon, scale)) : squared(icon, side);
}

const MenuBarTileText& MenuBarItem::tileText(bool withIcon) {
    if (!tileText_ || tileText_->first != withIcon) {
        // Only whether there is an icon counts in setting the texts.
        const QImage placeholder = withIcon ? QImage(1, 1, QImage::Format_ARGB32) : QImage();
        tileText_.emplace(withIcon, menuBarTileText({data_->title, data_->detail, placeholder}));
    }
    return tileText_->second;
}

std::optional<QString> MenuBarItem::iconPath() const {
    if (!data_ || !data_->plugin) return std::nullopt;
    if (data_->icon && !data_->icon->isEmpty()) return data_->icon;
    if (const auto& manifestIcon = data_->plugin->menuBarIcon; manifestIcon && !manifestIcon->isEmpty())
        return manifestIcon;
    return std::nullopt;
}

QImage MenuBarItem::customIconImage(qreal scale) {
    if (!data_->plugin) {
        logError(QStringLiteral("Invalid plugin."));
        return {};
    }
    const QString& identifier = data_->plugin->identifier;
    if (const std::optional<QString> path = iconPath())
        return icons_.menuBarIcon(*path, identifier, scale).value_or(QImage());
    return errorMenuBarIcon(scale);
}

void MenuBarItem::updateTexts() {
    StatusItemHost* host = vxGetStatusItem();
    if (host == nullptr) return;
    const QString name = data_ && data_->plugin ? data_->plugin->name : appName();
    const QString title = data_ && data_->title ? menuBarSingleLineText(data_->title->text) : QString();
    const QString detail = data_ && data_->detail ? menuBarCutText(data_->detail->text) : QString();
    host->setTitle(name);
    // The name first, so that items showing alike figures are told apart.
    QStringList texts;
    for (const QString& text : {title, detail}) {
        if (!text.isEmpty()) texts.append(text);
    }
    host->setToolTip(name, texts.join(QLatin1Char('\n')));
    host->setLabel(title);
}
