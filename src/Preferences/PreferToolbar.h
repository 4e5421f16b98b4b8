#pragma once
// The preferences window's toolbar: one selectable item per tab, a picture above
// its title, the selected one highlighted. Items are made by the window's
// controller from their identifiers; a chosen item reports its tag.
#include <QAbstractButton>
#include <QImage>
#include <QList>
#include <QWidget>

#include "UI/AppearanceWatch.h"

class QHBoxLayout;

class PreferToolbarItem : public QAbstractButton {
    Q_OBJECT
  public:
    PreferToolbarItem(QString identifier, const QImage& image, const QString& label, int tag,
                      QWidget* parent = nullptr);

    const QString& itemIdentifier() const { return identifier_; }
    int tag() const { return tag_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString identifier_;
    QImage image_;
    int tag_;
};

class PreferToolbar : public QWidget {
    Q_OBJECT
  public:
    explicit PreferToolbar(QWidget* parent = nullptr);

    void addItem(PreferToolbarItem* item);
    QList<PreferToolbarItem*> items() const { return items_; }
    // The highlighted item; an identifier of no item highlights none.
    void setSelectedItemIdentifier(const QString& identifier);
    QString selectedItemIdentifier() const;

  signals:
    // The user clicked an item.
    void itemChosen(PreferToolbarItem* item);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QHBoxLayout* row_;
    QList<PreferToolbarItem*> items_;
    AppearanceWatch appearance_{[this] { update(); }};
};
