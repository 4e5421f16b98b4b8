#pragma once
#include <QTemporaryDir>

// Points the XDG data, cache and config folders at a private temporary folder
// for the whole test program, so no test touches the user's real files.
class TestEnvironment {
  public:
    TestEnvironment() {
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
            qputenv(variable, (home_.path() + '/' + variable).toUtf8());
        }
        qputenv("HOME", home_.path().toUtf8());
    }

    // For a program that ends without destroying its statics.
    void removeNow() { home_.remove(); }

  private:
    QTemporaryDir home_;
};
