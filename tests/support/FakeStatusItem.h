#pragma once
// A panel item that only records what it is told to show.
#include <QImage>
#include <QList>

#include "Platform/StatusItemHost.h"

class FakeStatusItem : public StatusItemHost {
  public:
    void setImages(const QList<QImage>& sizes) override { images.append(sizes); }
    void setTitle(const QString& text) override { title = text; }
    void setLabel(const QString& text) override { label = text; }
    void setToolTip(const QString& title, const QString& description) override {
        toolTip = title;
        toolTipDescription = description;
    }
    void setVisible(bool visible) override { visible_ = visible; }
    bool isVisible() const override { return visible_; }
    void setMenu(MenuSource source) override { menu = std::move(source); }

    // Clicks as the panel reports them.
    void click(QPoint point) { emit activated(point); }
    void rightClick(QPoint point) { emit contextMenuRequested(point); }
    // The panel opens the menu it was given.
    MenuEntries openMenu() {
        emit menuOpening();
        return menu();
    }

    QList<QList<QImage>> images;  // every installed set of sizes
    QString title;
    QString label;
    QString toolTip;
    QString toolTipDescription;
    MenuSource menu;

  private:
    bool visible_ = false;
};
