#include "platform/webview/WebView.hpp"
