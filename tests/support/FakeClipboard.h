#pragma once
// A clipboard in memory: another application's copy is `copyFromElsewhere()`;
// the service's own writes count as changes too, as on the real clipboard.
#include <QMimeData>
#include <memory>

#include "Platform/Clipboard.h"

class FakeClipboard final : public Clipboard {
  public:
    quint64 changeCount() const override { return count_; }
    const QMimeData* content() const override { return readable ? content_.get() : nullptr; }
    void setContent(QMimeData* content) override {
        content_.reset(content != nullptr ? content : new QMimeData());
        ++count_;
        didChange();
    }

    void setPrimarySelection(QMimeData* content) override { primarySelection.reset(content); }

    void copyFromElsewhere(const QMap<QString, QByteArray>& types) {
        auto* content = new QMimeData();
        for (auto type = types.cbegin(); type != types.cend(); ++type) content->setData(type.key(), type.value());
        setContent(content);
    }
    void copyText(const QString& text) { copyFromElsewhere({{QStringLiteral("text/plain"), text.toUtf8()}}); }

    bool readable = true;  // false: the owner does not answer
    std::unique_ptr<QMimeData> primarySelection;

  private:
    std::unique_ptr<QMimeData> content_ = std::make_unique<QMimeData>();
    quint64 count_ = 0;
};
