#pragma once
// Counts the paste keys typed instead of typing them.
#include "Platform/PasteKeystroke.h"

class FakePasteKeystroke final : public PasteKeystroke {
  public:
    bool send() override {
        ++sent;
        return true;
    }
    int sent = 0;
};
