#pragma once
// Stands in for a web view where web pages cannot be shown: says so, and why,
// in place of the page, and loads nothing.
#include "Popover/WebPageView.h"

class QLabel;

class UnavailableWebPageView : public WebPageView {
  public:
    UnavailableWebPageView(const QString& reason, QWidget* parent);

    void load(const QUrl& url, const std::optional<QString>& pluginFolder) override;
    void showHtml(const QString&, const QUrl& pageUrl, const QString&) override { url_ = pageUrl; }
    void reload() override {}
    void stop() override {}
    void back() override {}
    void forward() override {}
    bool canGoBack() const override { return false; }
    bool canGoForward() const override { return false; }
    QUrl url() const override { return url_; }
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override;

    QString message() const;

  private:
    QLabel* label_;
    QUrl url_;
};
