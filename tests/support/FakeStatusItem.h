#pragma once
// A panel item that only records what it is told to show.
#include <QImage>
#include <QList>

#include "Platform/StatusItemHost.h"

class FakeStatusItem : public StatusItemHost {
public:
    void setImage(const QImage& image) override { images.append(image); }
    void setTitle(const QString& text) override { title = text; }
    void setLabel(const QString& text) override { label = text; }
    void setToolTip(const QString& text) override { toolTip = text; }
    void setVisible(bool visible) override { visible_ = visible; }
    bool isVisible() const override { return visible_; }

    // Clicks as the panel reports them.
    void click(QPoint point) { emit activated(point); }
    void rightClick(QPoint point) { emit contextMenuRequested(point); }

    QList<QImage> images;
    QString title;
    QString label;
    QString toolTip;

private:
    bool visible_ = false;
};
