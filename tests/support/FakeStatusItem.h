#pragma once
// A panel item that only records what it is told to show. Pictures are drawn
// only when a test reads them, as a panel does, and the draws are counted.
#include <QImage>
#include <QList>
#include <optional>

#include "Platform/StatusItemHost.h"

class FakeStatusItem : public StatusItemHost {
  public:
    void setPicture(StatusItemPicture picture) override { pictures.append(std::move(picture)); }
    void setTitle(const QString& text) override { title = text; }
    void setLabel(const QString& text) override { label = text; }
    void setToolTip(const QString& title, const QString& description) override {
        toolTip = title;
        toolTipDescription = description;
    }
    void setVisible(bool visible) override {
        if (visible && !visible_ && !whenFirstShown) whenFirstShown = Shown{pictures.size(), title, label};
        visible_ = visible;
    }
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

    // The picture set last, drawn at every size it is offered at.
    QList<QImage> images() {
        QList<QImage> drawn;
        if (pictures.isEmpty()) return drawn;
        for (const int side : pictures.last().sides) {
            ++draws;
            if (QImage image = pictures.last().draw(side); !image.isNull()) drawn.append(std::move(image));
        }
        return drawn;
    }

    // What the item had been told when it first showed: what a panel that reads an
    // item once, as it registers, would show.
    struct Shown {
        qsizetype pictures;
        QString title;
        QString label;
    };
    std::optional<Shown> whenFirstShown;
    QList<StatusItemPicture> pictures;  // every picture set, in order
    int draws = 0;                      // sizes drawn by images()
    QString title;
    QString label;
    QString toolTip;
    QString toolTipDescription;
    MenuSource menu;

  private:
    bool visible_ = false;
};
