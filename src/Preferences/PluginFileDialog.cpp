#include "Preferences/PluginFileDialog.h"

#include <QFileInfo>

PluginFileDialog::PluginFileDialog(QWidget* parent) : QFileDialog(parent, QStringLiteral("Choose a plugin file")) {
    // Qt's own dialog: a platform dialog offers files or folders, never both in one choice.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setNameFilter(QStringLiteral("Tavo plugin (*.tavoplugin)"));
    setSizeGripEnabled(true);
}

QString PluginFileDialog::chosenPath() const { return result() == Accepted ? selectedFiles().value(0) : QString(); }

void PluginFileDialog::accept() {
    const QStringList chosen = selectedFiles();
    // Open on a folder chooses it, where the dialog would otherwise go into it.
    if (chosen.size() == 1 && QFileInfo(chosen.first()).isDir()) return QDialog::accept();
    QFileDialog::accept();
}
