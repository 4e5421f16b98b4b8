#pragma once
// How a script's HTTP request options become what is sent: parameters in the
// URL-encoded form (in the query or as the body), and the checks that keep a
// method or header from smuggling another request line or header.
#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

namespace HttpFormEncoding {

// "a=1&b%5B%5D=x&b%5B%5D=y&c%5Bd%5D=1": keys in sorted order, arrays as
// "key[]", objects as "key[member]", true and false as 1 and 0, null as an
// empty value; everything percent-encoded but letters, digits, "-._~/?".
QByteArray encode(const nlohmann::json& parameters);

// GET, HEAD and DELETE carry parameters in the query; other methods in the body.
bool parametersGoInQuery(const QString& method);

// An HTTP token (RFC 9110): the only text a method or header name may be.
bool isToken(const QString& text);
// A header value without CR, LF or NUL, which could end the header early.
bool isSafeHeaderValue(const QString& value);

}  // namespace HttpFormEncoding
