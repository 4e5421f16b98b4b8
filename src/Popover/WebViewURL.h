#pragma once
// The address a web popover loads: a remote http(s) address, or a file inside
// the plugin's folder, which the page may read and nothing outside it.
#include <QString>
#include <QUrl>
#include <optional>

struct WebViewURL {
    QString string;  // the address exactly as the plugin gave it
    bool isRemoteURL = false;
    QUrl url;
    // The plugin folder (canonical) of a local page; none for a remote one.
    std::optional<QString> folder;

    bool operator==(const WebViewURL&) const = default;
};

// The address without its query and fragment, for logs: those may carry tokens.
QString loggableURL(const QUrl& url);
