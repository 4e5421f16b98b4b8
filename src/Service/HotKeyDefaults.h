#pragma once
// Where the hot-key service reads and writes the integer choices of the
// application's hot keys. Kept behind this interface so that tests can give
// their own values and the user defaults can be plugged in.
#include <QString>
#include <optional>

#include "Util/Rx/Observable.h"

class HotKeyDefaults {
  public:
    virtual ~HotKeyDefaults() = default;

    // The process-wide store the application uses.
    static HotKeyDefaults& standard();

    virtual std::optional<int> integer(const QString& key) const = 0;
    virtual void setInteger(const QString& key, int value) = 0;
    // The stored value at once, then every value written later, on the writer's thread.
    virtual rx::Observable<std::optional<int>> observeInteger(const QString& key) const = 0;
};

// Values held in memory, starting with the registered defaults of the two
// hot-key choices ("toggleApp" 3, "togglePasteHistory" 1).
class MemoryHotKeyDefaults final : public HotKeyDefaults {
  public:
    MemoryHotKeyDefaults();
    ~MemoryHotKeyDefaults() override;

    std::optional<int> integer(const QString& key) const override;
    void setInteger(const QString& key, int value) override;
    rx::Observable<std::optional<int>> observeInteger(const QString& key) const override;

  private:
    struct Values;
    std::unique_ptr<Values> values_;
};
