#pragma once
// The kit's table: hands row clicks and key presses to its owner's callbacks and
// drops double clicks, so a fast second click neither edits nor opens anything.
#include <QTableView>
#include <functional>
#include <optional>
#include <utility>

class VxTableView : public QTableView {
    Q_OBJECT
  public:
    explicit VxTableView(QWidget* parent = nullptr);

    // Told the row under a primary-button press or release on a row (not below the last one).
    std::function<void(qint64)> rowGotMouseDownBlock;
    std::function<void(qint64)> rowGotMouseUpBlock;
    // Return true when the key was handled; otherwise the table handles it as usual.
    std::function<bool(QKeyEvent*)> keyDownBlock;
    std::function<bool(QKeyEvent*)> keyUpBlock;
    // Told the pointer's screen position when a drag of rows starts and when it has ended.
    std::function<void(QPoint)> draggingSessionWillBegin;
    std::function<void(QPoint)> draggingSessionEnded;

    // The first and last row on screen among the first `count` rows; nothing when none shows.
    std::optional<std::pair<int, int>> visibleRowRange(int count) const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

  private:
    // Calls the block when the primary button's event lies on a row.
    void reportRow(QMouseEvent* event, const std::function<void(qint64)>& block) const;

    bool releasingDoubleClick_ = false;
};
