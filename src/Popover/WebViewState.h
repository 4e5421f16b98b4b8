#pragma once
// Where a web page's load stands; the toolbar's loading indicator and its back
// and forward buttons follow it.
enum class WebViewState { standby, loading, finished, failed };
