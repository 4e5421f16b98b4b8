#pragma once
// While the mini window searches, typing goes through the first Latin keyboard
// layout when the "forceEngOnSearch" setting is on; the layout in use before
// is selected again when the window goes away. Main thread.
#include <QString>
#include <memory>
#include <optional>

#include "Platform/KeyboardLayouts.h"

class UserDefaults;

class LanguageService {
  public:
    // Made by the wiring with this session's layouts and the application's settings.
    static LanguageService& shared();
    LanguageService(std::unique_ptr<KeyboardLayouts> layouts, const UserDefaults& settings);

    // The language of the user's locale: the locale name before its first "_".
    const QString langCode;

    void switchInputSourceForSearch();
    void restoreInputSource();
    static QString currentLanguageCode();

  private:
    std::unique_ptr<KeyboardLayouts> layouts_;
    const UserDefaults& settings_;
    std::optional<QString> cachedSource_;
};
