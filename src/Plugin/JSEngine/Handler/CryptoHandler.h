#pragma once
// The crypto module: digests and Base64 of text, computed over its UTF-8
// bytes, each returned at once as text. Bound as `_crypto`.
#include "Plugin/JSEngine/Handler.h"

class CryptoHandler final : public ScriptModule<CryptoHandler> {
  public:
    static constexpr const char* kName = "crypto";

    using ScriptModule::ScriptModule;

    static std::span<const HostMethod<CryptoHandler>> methods();

    // Standard Base64 of the UTF-8 bytes; "" (logged) for text without a UTF-8 form.
    static QString base64Encode(const QString& text);
    // Strict: only the standard alphabet, padded to whole quads, no line breaks,
    // and bytes that are UTF-8 text; anything else gives "" (logged).
    static QString base64Decode(const QString& text);
};
