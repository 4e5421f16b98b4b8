// The script-facing http module over the native _http. Requests go to https
// only, unless the options say "allowHTTPRequest": true.
(function (native) {
    return {
        // options: a URL, or {url, method, parameters, headers, allowHTTPRequest}.
        // callback(null, {statusCode, url, headers, data}) on a response, any
        // status included; callback(message or {code, description}) on failure.
        request: function (options, callback) {
            var text = typeof options === 'string' ? options : JSON.stringify(options);
            native._sendRequest(text, typeof callback === 'function' ? function (error, result) {
                if (error !== null) callback(error);
                else callback(null, result);
            } : undefined);
        }
    };
})(_http);
