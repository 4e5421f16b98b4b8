#pragma once
// The base of every view controller: makes its view on first use and reports each
// screen it loads.
#include <QObject>
#include <QPointer>
#include <QWidget>

class VxViewController : public QObject {
    Q_OBJECT
  public:
    explicit VxViewController(QObject* parent = nullptr);
    ~VxViewController() override;

    // The controller's view, made (and reported) on first use and again after it was destroyed.
    QWidget* view();
    bool isViewLoaded() const { return view_ != nullptr; }

  protected:
    // Makes the view; the default is an empty VxView.
    virtual QWidget* loadView();
    // Called once per loaded view; overrides call the base first.
    virtual void viewDidLoad();

  private:
    QPointer<QWidget> view_;
};
