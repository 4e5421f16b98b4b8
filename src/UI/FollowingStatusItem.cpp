/*
 * Presents one lasting status item while the object behind it is swapped. Each setter stores its
 * value and forwards it to the current object; when the watcher's presence changes, follow builds
 * the other kind, relays its signals and replays the stored values. The constructor ends by
 * calling follow, so setters can rely on current_ being there.
 */
#include "UI/FollowingStatusItem.h"

#include "Platform/StatusNotifierItem.h"
#include "Platform/StatusNotifierWatcherPresence.h"
#include "UI/StatusItemTrayIcon.h"

FollowingStatusItem::FollowingStatusItem(QString identifier, QString busAddress, QObject* parent)
    : StatusItemHost(parent),
      identifier_(std::move(identifier)),
      busAddress_(std::move(busAddress)),
      presence_(StatusNotifierWatcherPresence::on(busAddress_)) {
    connect(presence_.get(), &StatusNotifierWatcherPresence::presenceChanged, this, &FollowingStatusItem::follow);
    follow(presence_->isPresent());
}

FollowingStatusItem::~FollowingStatusItem() = default;

void FollowingStatusItem::follow(bool watcherPresent) {
    // On the first call current_ is empty, so an item is built even when onPanel_ already equals
    // the argument. Later reports of the same presence keep the existing item.
    if (current_ && watcherPresent == onPanel_) return;
    // The old kind goes first: the item never shows twice.
    current_.reset();
    onPanel_ = watcherPresent;
    if (watcherPresent) {
        current_ = std::make_unique<StatusNotifierItem>(identifier_, busAddress_);
    } else {
        current_ = std::make_unique<StatusItemTrayIcon>();
    }
    // These connections end with the object, so a swap leaves no old item relaying signals.
    connect(current_.get(), &StatusItemHost::activated, this, &StatusItemHost::activated);
    connect(current_.get(), &StatusItemHost::contextMenuRequested, this, &StatusItemHost::contextMenuRequested);
    connect(current_.get(), &StatusItemHost::menuOpening, this, &StatusItemHost::menuOpening);
    // Panels read the menu once, when the item first shows.
    if (menu_) current_->setMenu(*menu_);
    current_->setTitle(title_);
    current_->setLabel(label_);
    current_->setToolTip(toolTipTitle_, toolTipDescription_);
    current_->setPicture(picture_);
    // Visibility comes last, so the new item has its content before it is shown.
    current_->setVisible(visible_);
}

void FollowingStatusItem::setPicture(StatusItemPicture picture) {
    // The copy must be stored before the argument is moved from.
    picture_ = picture;
    current_->setPicture(std::move(picture));
}

void FollowingStatusItem::setTitle(const QString& title) {
    title_ = title;
    current_->setTitle(title);
}

void FollowingStatusItem::setLabel(const QString& label) {
    label_ = label;
    current_->setLabel(label);
}

void FollowingStatusItem::setToolTip(const QString& title, const QString& description) {
    toolTipTitle_ = title;
    toolTipDescription_ = description;
    current_->setToolTip(title, description);
}

void FollowingStatusItem::setVisible(bool visible) {
    visible_ = visible;
    current_->setVisible(visible);
}

void FollowingStatusItem::setMenu(MenuSource source) {
    menu_ = source;
    current_->setMenu(std::move(source));
}
