// The script-facing http module over the native _http. Requests go to https
// only, unless the options say "allowHTTPRequest": true.
(function (native, json) {
    // The longest options' JSON taken; longer ones are refused with a RangeError.
    var maxChars = 16 << 20;

    return {
        // options: a URL, or {url, method, parameters, headers, allowHTTPRequest}.
        // callback(null, {statusCode, url, headers, data}) on a response, any
        // status included; callback(message or {code, description}) on failure.
        request: function (options, callback) {
            var text = typeof options === 'string' ? options : json.whole(options, maxChars);
            native._sendRequest(text, typeof callback === 'function' ? function (error, result) {
                if (error !== null) callback(error);
                else callback(null, result);
            } : undefined);
        }
    };
})(_http, _boundedJSON);
