#pragma once
// The browsing profiles of plugins' web pages: off the record, so nothing they
// store reaches the disk and it all lasts one run; the product's fixed mobile
// user agent; downloads refused. Readme pages have a profile of their own, with
// scripts off: the web engine never shares a page process between profiles, so a
// readme page's process can be ended without touching a popover's page.
class QWebEngineProfile;

QWebEngineProfile& webViewProfile();
QWebEngineProfile& readmeProfile();
