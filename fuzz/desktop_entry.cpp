// Desktop entry files from the applications folders, and the command lines they hold.
#include "FuzzInput.h"
#include "Util/AppSearch/DesktopEntry.h"
#include "Util/AppSearch/DesktopExec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QStringList localeKeys = desktopLocaleKeys(u"de_DE.UTF-8@euro");
    const auto entry =
        parseDesktopEntry(fuzzText(data, size), QStringLiteral("fuzz"), QStringLiteral("/fuzz.desktop"), localeKeys);
    if (entry) (void)execArguments(*entry);
    return 0;
}
