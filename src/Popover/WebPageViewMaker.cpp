/*
 * Makes web views that share one helper process, starting it when none is usable. makeView checks
 * in turn whether the engine may start, whether the present helper still runs and, if not, whether
 * the program file can be executed. A failed check gives the caller an UnavailableWebPageView with
 * the reason, not null.
 */
#include "Popover/WebPageViewMaker.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "Popover/RemoteWebPageView.h"
#include "Popover/UnavailableWebPageView.h"
#include "Popover/WebViewHelperProcess.h"
#include "Util/Log.h"

namespace {

QString& sharedProgramFolder() {
    static QString folder;
    return folder;
}

// The web engine refuses to start as root with its sandbox on.
bool webEngineCanStart() {
    if (geteuid() != 0) return true;
    return qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0 ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox"));
}

}  // namespace

WebPageViewMaker::WebPageViewMaker(QString programFolder)
    : program_(QDir(programFolder).filePath(QString::fromLatin1(kHelperFileName))) {}

QString WebPageViewMaker::programFolder() {
    return sharedProgramFolder().isEmpty() ? QCoreApplication::applicationDirPath() : sharedProgramFolder();
}

// A maker builds its program path once, so this has no effect on one that already exists.
void WebPageViewMaker::useProgramFolder(const QString& folder) { sharedProgramFolder() = folder; }

WebPageView* WebPageViewMaker::makeView(QWidget* parent, WebPageUse use) {
    if (!webEngineCanStart()) {
        return unavailable(QStringLiteral("Web pages are not shown when running as root with the web engine's sandbox "
                                          "on (set QTWEBENGINE_DISABLE_SANDBOX=1 to allow them)."),
                           parent);
    }
    // The pointer is null before the first start and after the helper object is deleted;
    // hasEnded() covers the time between its end and that deletion.
    if (helper_ == nullptr || helper_->hasEnded()) {
        const QFileInfo program(program_);
        if (!program.isFile() || !program.isExecutable()) {
            return unavailable(QStringLiteral("The web view helper is missing: ") + program_, parent);
        }
        helper_ = new WebViewHelperProcess(program_, &helpers_);
        // A start can fail at once; the next call then finds this helper ended and tries a new
        // one.
        if (helper_->hasEnded()) return new UnavailableWebPageView(helper_->failure(), parent);
        lastFailure_.clear();
    }
    return new RemoteWebPageView(helper_, use, parent);
}

WebPageView* WebPageViewMaker::unavailable(const QString& reason, QWidget* parent) {
    if (reason != lastFailure_) logError(reason);
    lastFailure_ = reason;
    return new UnavailableWebPageView(reason, parent);
}

WebViewHelperProcess* WebPageViewMaker::helper() const { return helper_; }
