#pragma once
// The Plugins pane's add panel, "Choose a plugin file": a plugin package
// (.tavoplugin), or a folder chosen with the Open button (a double click still
// goes into it). One choice; hidden files are not shown; new folders can be
// made. The installation that follows says itself what it makes of a choice.
// Main thread.
#include <QFileDialog>

class PluginFileDialog : public QFileDialog {
    Q_OBJECT
  public:
    explicit PluginFileDialog(QWidget* parent = nullptr);

    // The chosen file or folder; empty before a choice.
    QString chosenPath() const;

  public slots:
    void accept() override;
};
