// The script-facing process module over the native _process: facts about
// the application and a few of its commands.
(function (native) {
    return {
        // ' v1.2 (34)': a leading space, the version and the build number.
        version: function () {
            return native._version();
        },
        // {bundleID, appName, shortVersion, buildNumber, versionString, systemVersion, stage}
        versions: function () {
            return JSON.parse(native._versions());
        },
        // The plugin's own folder.
        cwd: function () {
            return native.cwd();
        },
        openLogsFolder: function () {
            native.openLogsFolder();
        },
        openPluginsFolder: function () {
            native.openPluginsFolder();
        },
        // Whether the bundled plugins are installed again at the next launch.
        installPreloadPluginsAtLaunch: function () {
            return native.installPreloadPluginsAtLaunch();
        },
        toggleInstallPreloadPluginsAtLaunch: function () {
            native.toggleInstallPreloadPluginsAtLaunch();
        },
        checkForUpdates: function () {
            native.checkForUpdates('');
        }
    };
})(_process);
