#pragma once
// What the permission window says: whether the session offers everything the
// keyboard features need, and for each feature what it lacks.
#include <QString>
#include <vector>

#include "Platform/InputCapabilities.h"

struct AXFeatureState {
    QString title;   // the feature, e.g. "Global hot keys"
    QString status;  // "Available", or what the session lacks for it
    bool available = false;
};

class AXAuthViewModel {
  public:
    explicit AXAuthViewModel(InputCapabilities& capabilities) : capabilities_(capabilities) {}

    // The example check box's state.
    bool isTrusted() const { return capabilities_.support().trusted(); }
    // Global hot keys, double-tapped modifier keys and automatic paste, in that order.
    std::vector<AXFeatureState> features() const;

  private:
    InputCapabilities& capabilities_;
};
