#pragma once
// The application's presence in task bars: while hidden, every window and
// dialog of ours (not the mini window's utility panel, not menus) is kept out
// of task bars and pagers, from the moment it is shown.
#include <QObject>

class TaskBarListing : public QObject {
  public:
    // Follows every window the application shows from now on.
    TaskBarListing();

    bool listed() const { return listed_; }
    // Applies to the windows shown now and to those shown later.
    void setListed(bool listed);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool listed_ = false;
};
