#pragma once
// A plugin's settings form: one PluginSettingRow per setting, stacked from the top,
// on the "Vx-Setting-Bg" background. Tab moves round the text and number fields
// and back to the first. The form writes nothing; the Plugins pane reads
// `currentPrefs()` and saves.
#include <QList>
#include <QPointer>

#include "Plugin/PrefItem.h"
#include "UI/VxView.h"

class NotificationCenter;
class PluginSettingRow;
class QLineEdit;

class PluginSettingSection : public VxView {
    Q_OBJECT
  public:
    // The rows tell their edits to `notifications`.
    explicit PluginSettingSection(NotificationCenter& notifications, QWidget* parent = nullptr);

    // Replaces the rows with one per setting, in order.
    void reloadData(const QList<PrefItem>& prefs);
    // Every row's setting with the value its control shows, in row order.
    QList<PrefItem> currentPrefs() const;

    const QList<PluginSettingRow*>& rows() const { return rows_; }
    // The height the form needs for its rows.
    int contentHeight() const;

  protected:
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    NotificationCenter& notifications_;
    QList<PluginSettingRow*> rows_;
    QList<QPointer<QLineEdit>> tabLoop_;
};
