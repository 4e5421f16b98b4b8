#pragma once
// The one browsing profile of web popover pages: off the record, so nothing
// they store reaches the disk and it all lasts one run; a fixed mobile user
// agent; downloads refused.
class QWebEngineProfile;

QWebEngineProfile& webViewProfile();
