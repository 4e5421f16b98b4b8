// A plugin folder's manifest (config.json) as the reload reads it: the file's
// bytes in any Unicode encoding, decoded into the manifest model, then the
// interpreter and surfaces it names.
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "DataModel/WPlugin.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("config.json")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(fuzzBytes(data, size)) != qint64(size))
        abort();
    file.close();
    if (const auto config = WPlugin::loadConfig(folder.path())) {
        (void)WPlugin::loadInterpreter(*config);
        (void)WPlugin::displayOnMask(config->displayOn);
    }
    return 0;
}
