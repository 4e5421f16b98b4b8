#pragma once
// The paste key (Ctrl+V) typed into whichever window has the keyboard focus,
// as if the user pressed it.
#include <memory>

class PasteKeystroke {
  public:
    virtual ~PasteKeystroke() = default;
    // False, sending nothing, when the key press cannot be made.
    virtual bool send() = 0;
};

// Through the XTest extension when the application runs on xcb (refusing while the
// server lacks it), else one that refuses.
std::unique_ptr<PasteKeystroke> makePasteKeystroke();
