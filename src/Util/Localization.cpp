/*
 * Loads the texts from the built-in resources and installs them; the application object must exist
 * first, as it owns the translator.
 */
#include "Util/Localization.h"

#include <QCoreApplication>
#include <QTranslator>

#include "Util/Log.h"

void installTranslations() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral(":/i18n/tavo_en.qm"))) {
        logError(QStringLiteral("Failed to load the application's texts."));
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
}
