// The script-facing crypto module over the native _crypto. Every function
// takes a text, works on its UTF-8 bytes and returns a text at once.
(function (native) {
    return {
        // Lower-case hexadecimal digests; '' for ''.
        md5: function (text) { return native._md5(text); },
        sha1: function (text) { return native._sha1(text); },
        sha224: function (text) { return native._sha224(text); },
        sha256: function (text) { return native._sha256(text); },
        sha384: function (text) { return native._sha384(text); },
        sha512: function (text) { return native._sha512(text); },
        // Standard Base64 with padding; decoding accepts nothing else and
        // gives '' when the input is not Base64 of UTF-8 text.
        base64Encode: function (text) { return native._base64Encode(text); },
        base64Decode: function (text) { return native._base64Decode(text); }
    };
})(_crypto);
