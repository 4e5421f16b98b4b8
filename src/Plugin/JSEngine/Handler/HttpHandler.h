#pragma once
// The http module: a plugin makes one HTTP request and receives the response
// as {statusCode, url, headers, data} in a callback, a later call of the plugin
// on the script threads. Only https, unless the options allow plain http. The
// request is sent and the response read on the main thread (HttpClient); the body
// is decoded, and its text made for the script, on a decoding thread. It counts
// against the plugin's memory from its header until the script has it. Bound as `_http`.
// Any status is a result; no response at all gives "HTTP response nil.", a
// failure after the response began {code, description}. Methods and header
// names must be HTTP tokens and header values free of CR, LF and NUL. Log
// lines carry the method, scheme, host and path, never query or user info.
#include <optional>

#include "Plugin/JSEngine/Handler.h"
#include "Plugin/JSRequestData.h"

class ScriptCallback;

class HttpHandler final : public ScriptModule<HttpHandler> {
  public:
    static constexpr const char* kName = "http";

    using ScriptModule::ScriptModule;

    static std::span<const HostMethod<HttpHandler>> methods();

    // A JSON object with "url", else the whole text taken as the URL.
    static JSRequestData reqDataFrom(const QString& options);

    // Checks the request and hands it to the main thread to send; refusals call back
    // at once, the response later. A null callback is never called.
    void request(const JSRequestData& data, const std::shared_ptr<ScriptCallback>& callback) const;
};
