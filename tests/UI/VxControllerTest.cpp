/*
 * Checks when a view controller builds its view and how a window controller installs a content
 * view. One local subclass supplies a label and counts its loads, while the other overrides
 * nothing. A QLabel found in the window can therefore only come from the first.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "UI/VxWindowController.h"

namespace {

class SampleViewController : public VxViewController {
    Q_OBJECT
  public:
    int loads = 0;

  protected:
    QWidget* loadView() override { return new QLabel("sample"); }
    void viewDidLoad() override {
        VxViewController::viewDidLoad();
        ++loads;
    }
};

class OtherViewController : public VxViewController {
    Q_OBJECT
};

}  // namespace

TEST(VxViewController, LoadsItsViewOnceAndAgainAfterItWasDestroyed) {
    SampleViewController controller;
    EXPECT_FALSE(controller.isViewLoaded());
    QWidget* view = controller.view();
    EXPECT_EQ(controller.view(), view);
    EXPECT_EQ(controller.loads, 1);
    // The controller has to notice that its view was deleted from outside: the next view() call
    // builds another, taking loads from 1 to 2.
    delete view;
    EXPECT_NE(controller.view(), nullptr);
    EXPECT_EQ(controller.loads, 2);
}

TEST(VxWindowController, ContentViewFillsTheWindow) {
    auto window = std::make_unique<QWidget>();
    window->resize(120, 90);
    VxWindowController controller(std::move(window));
    controller.setContentViewController(std::make_unique<SampleViewController>());
    QWidget* content = controller.contentViewController()->view();
    EXPECT_EQ(content->parentWidget(), controller.window());
    EXPECT_EQ(content->geometry(), QRect(0, 0, 120, 90));

    controller.setContentViewController(std::make_unique<OtherViewController>());
    EXPECT_EQ(controller.window()->findChildren<QLabel*>().size(), 0) << "the old content view is gone";
}

#include "VxControllerTest.moc"
