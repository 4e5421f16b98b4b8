#pragma once
// Makes the web views of popover pages through the web view module
// (tavo_webview.so beside the program), loaded when the first view is made:
// the web engine costs start-up time and memory that most runs never use.
// Where web pages cannot be shown (the module is missing or refused, or the
// engine would end the process as root) each view says why instead. Main thread.
#include <QString>
#include <optional>

class QWidget;
class WebPageView;
class WebPageViewFactory;

class WebPageViewLoader {
  public:
    static constexpr const char* kModuleFileName = "tavo_webview.so";

    explicit WebPageViewLoader(QString moduleFolder);

    // The application's loader looks beside the program. Test and benchmark
    // programs live elsewhere in the build tree and name the folder before
    // their first web view.
    static WebPageViewLoader& shared();
    static void useModuleFolder(const QString& folder);

    WebPageView* makeView(QWidget* parent);

  private:
    // The module's factory, or why there is none; asked once.
    struct Loaded {
        WebPageViewFactory* factory = nullptr;
        QString failure;
    };
    const Loaded& load();

    QString moduleFolder_;
    std::optional<Loaded> loaded_;
};
