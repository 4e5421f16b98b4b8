#pragma once
// The console window's content: the text view showing the view model's text.
// While it is on screen the console store is not trimmed.
#include <QPointer>
#include <memory>

#include "Console/ConsoleTextView.h"
#include "Console/MiniConsoleViewModel.h"
#include "UI/VxViewController.h"

class MiniConsoleViewController : public VxViewController {
    Q_OBJECT
  public:
    explicit MiniConsoleViewController(MiniConsoleViewModel::Sources sources, QObject* parent = nullptr);
    ~MiniConsoleViewController() override;

    MiniConsoleViewModel& viewModel() { return *viewModel_; }
    ConsoleTextView* consoleTextView() const { return consoleTextView_; }

  protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void viewDidAppear();
    void viewDidDisappear();

    std::unique_ptr<MiniConsoleViewModel> viewModel_;
    QPointer<ConsoleTextView> consoleTextView_;
    rx::DisposeBag disposeBag_;
};
