#pragma once
// The mini window's tab bar: one button for each of the three plugin tabs. A
// click selects its tab, colours the titles and publishes the tab, also when
// it was selected already.
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "Mini/MiniTabIndex.h"
#include "UI/AppearanceWatch.h"
#include "Util/Rx/Relay.h"

class MiniTabView : public QWidget {
    Q_OBJECT
  public:
    explicit MiniTabView(QWidget* parent = nullptr);

    // The property of each button that holds its tab's raw value.
    static constexpr const char* kTagProperty = "tag";

    MiniTabIndex selectedIndex = MiniTabIndex::fav;
    rx::Relay<MiniTabIndex> rxSelectedIndex{MiniTabIndex::fav};

    QPushButton* favButton() const;
    QPushButton* newsButton() const;
    QPushButton* quickButton() const;

    // Selects the tab of the sender's tag (fav for an unknown tag) and publishes it.
    void didTapButton(QPushButton* sender);
    // Colours the selected tab's title "Text-Highlight", the others "FG_3".
    void refreshButtonTitles();

  private:
    QPushButton* makeButton(MiniTabIndex tab);

    QPointer<QPushButton> favButton_;
    QPointer<QPushButton> quickButton_;
    QPointer<QPushButton> newsButton_;
    AppearanceWatch appearance_{[this] { refreshButtonTitles(); }};
};
