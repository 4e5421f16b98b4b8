#include "UI/FitToSuperview.h"

#include <QEvent>
#include <QWidget>
#include <cstdio>

namespace {

// Lives as a child of the view, so it goes with it; watches the parent's resizes.
class FillParent : public QObject {
    Q_OBJECT
  public:
    explicit FillParent(QWidget* view) : QObject(view), view_(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view_->parentWidget() && event->type() == QEvent::Resize) fill();
        return false;
    }

    void fill() { view_->setGeometry(view_->parentWidget()->rect()); }

  private:
    QWidget* view_;
};

}  // namespace

void fitToSuperview(QWidget* view) {
    QWidget* parent = view->parentWidget();
    if (parent == nullptr) {
        std::puts("Add to subview first!");
        return;
    }
    auto* filler = view->findChild<FillParent*>(QString(), Qt::FindDirectChildrenOnly);
    if (filler == nullptr) filler = new FillParent(view);
    parent->installEventFilter(filler);  // installing twice on one parent keeps one filter
    filler->fill();
}

#include "FitToSuperview.moc"
