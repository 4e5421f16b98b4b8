// The script-facing pm module over the native _pm. Results are JSON texts
// handed to error-first callbacks: (null, json) or (message).
(function (native) {
    return {
        // The main power source: "Current Capacity" (%), "Max Capacity", "Is Charging",
        // "Power Source State" ("AC Power" or "Battery Power"), "Time to Empty" (minutes), ...
        batteryInfo: function (callback) {
            native._batteryInfo(callback);
        },
        // The battery's own figures ("CycleCount", "DesignCapacity", "MaxCapacity" in mAh,
        // "Voltage", "Amperage", "Temperature", ...); "{}" without a battery.
        advancedBatteryInfo: function (callback) {
            native._advancedBatteryInfo(callback);
        },
        // [{name, productID, deviceAddress, batteryPercent}] of mice, keyboards, headsets...
        otherBatteryInfo: function (callback) {
            native._otherBatteryInfo(callback);
        },
        // Always "[]": headsets report no separate case, left and right levels here.
        airPodsBatteryInfo: function (callback) {
            native._privateAirPodsBatteryInfo(callback);
        },
        // `callback(null)` after every change of the power sources; a new watch replaces the old one.
        watchPowerChange: function (callback) {
            native._watchPowerChange(callback);
        },
        unwatchPowerChange: function () {
            native._unwatchPowerChange();
        },
        // `callback(true)` when the displays were switched off (asleep true) or on.
        putDisplayToSleep: function (asleep, callback) {
            native._putDisplayToSleep(asleep, callback);
        }
    };
})(_pm);
