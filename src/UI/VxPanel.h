#pragma once
// A floating utility window whose keyboard focus cannot be taken by a popover of
// another window while the user is not working in that popover.
#include <QWidget>

// Adopted by the base view of popover pages; VxPanel refuses focus requests for
// views inside such a page unless its window is the active one.
class PopoverFirstResponderStealingSuppression {
  public:
    virtual ~PopoverFirstResponderStealingSuppression() = default;
};

class VxPanel : public QWidget {
    Q_OBJECT
  public:
    explicit VxPanel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Tool);

    // Gives `responder` the keyboard focus (nullptr clears the panel's focus) and
    // answers whether it was given.
    bool makeFirstResponder(QWidget* responder);
};
