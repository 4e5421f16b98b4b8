#include "AX/AXAuthViewModel.h"

#include <array>

namespace {

struct FeatureNeed {
    const char* titleID;
    bool InputSupport::*extension;  // what the feature needs beyond an X11 session; null for nothing
    const char* missingExtensionID;
};

constexpr std::array kFeatureNeeds{
    FeatureNeed{"AX-Feature-HotKeys", nullptr, nullptr},
    FeatureNeed{"AX-Feature-DoubleTap", &InputSupport::rawKeyEvents, "AX-Missing-XInput"},
    FeatureNeed{"AX-Feature-Paste", &InputSupport::fakeKeyInput, "AX-Missing-XTest"},
};

// What the session lacks for the feature, as a text id; null when nothing.
const char* missingID(const InputSupport& support, const FeatureNeed& need) {
    if (!support.onX11) return "AX-Missing-NoX11";
    // XWayland's grabs and fake keys reach only the other X11 programs.
    if (support.xwayland) return "AX-Missing-XWayland";
    if (need.extension != nullptr && !(support.*need.extension)) return need.missingExtensionID;
    return nullptr;
}

}  // namespace

std::vector<AXFeatureState> AXAuthViewModel::features() const {
    const InputSupport support = capabilities_.support();
    std::vector<AXFeatureState> states;
    for (const FeatureNeed& need : kFeatureNeeds) {
        const char* missing = missingID(support, need);
        states.push_back(
            {qtTrId(need.titleID), qtTrId(missing != nullptr ? missing : "AX-Available"), missing == nullptr});
    }
    return states;
}
