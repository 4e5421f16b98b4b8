/*
 * Fills in the alert's texts in one of two wordings, chosen by whether the plugin is already
 * installed, and ends both with the same origin line.
 */
#include "Service/InstallConfirmation.h"

#include <QCoreApplication>

AlertRequest installConfirmation(const VerifyInfo& info, const QString& source) {
    AlertRequest request{.cancelTitle = qtTrId("Alert-Cancel")};
    // Multi-argument arg(): a "%2" inside a plugin's name is never substituted.
    if (info.exsits) {
        // Going from 1.0 to 1.2, the title gets the name and 1.0, the content 1.0 and 1.2.
        request.title = qtTrId("Plugin-Install-Replace-Title").arg(info.name, info.oldVersion);
        request.content = qtTrId("Plugin-Install-Replace-Content").arg(info.oldVersion, info.newVersion);
        request.confirmTitle = qtTrId("Plugin-Install-Replace-Confirm");
    } else {
        request.title = qtTrId("Plugin-Install-DownloadAndInstall-Title").arg(info.name, info.newVersion);
        request.content = qtTrId("Plugin-Install-DownloadAndInstall-Content");
        request.confirmTitle = qtTrId("Plugin-Install-Confirm");
    }
    request.content += QStringLiteral("\n\n") + qtTrId("Plugin-Install-Origin").arg(info.identifier, source);
    return request;
}
