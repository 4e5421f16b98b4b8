// The script-facing translations module over the native _i18n: texts from the
// plugin's locales/<language>.json, read once when the module is required.
(function (native) {
    return {
        // The text for the key in the user's language, or undefined.
        getValueFor: function (key) {
            return native.getValueFor(String(key));
        },
        // The user's language: "en", "de", "pt", "zh-Hans", "zh-Hant"...
        currentLanguage: function () {
            return native._currentLanguage();
        }
    };
})(_i18n);
