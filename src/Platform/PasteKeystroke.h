#pragma once
// The paste key typed into whichever window has the keyboard focus, as if the
// user pressed it. Shift+Insert is the one paste key that text fields and
// terminals alike accept: GTK and Qt fields paste the clipboard with it, and
// terminals (where Ctrl+V means "insert the next key literally") paste the
// primary selection, so whoever types it puts the text in both first.
#include <memory>

class PasteKeystroke {
  public:
    virtual ~PasteKeystroke() = default;
    // False, sending nothing, when the key press cannot be made.
    virtual bool send() = 0;
};

// Through the XTest extension when the application runs on xcb (refusing while the
// server lacks it), else one that refuses. A keyboard map without Insert gets Ctrl+V.
std::unique_ptr<PasteKeystroke> makePasteKeystroke();
