#pragma once
// A labelled queue that runs its work one item at a time, in order, on a
// worker thread of its own pool.
#include <QString>
#include <QThreadPool>
#include <functional>

class SerialQueue {
  public:
    explicit SerialQueue(const QString& label) {
        pool_.setMaxThreadCount(1);
        pool_.setObjectName(label);
    }
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;
    ~SerialQueue() { pool_.waitForDone(); }

    void async(std::function<void()> work) { pool_.start(std::move(work)); }
    // Blocks until everything queued so far has run.
    void waitForDone() { pool_.waitForDone(); }
    QString label() const { return pool_.objectName(); }

  private:
    QThreadPool pool_;
};
