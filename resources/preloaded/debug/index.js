// What the application is and runs on, with its folders, the setting that
// installs the shipped plugins at launch, and the update check.
var process = require('process');
var miniWindow = require('mini-window');
var popover = require('popover');

function rows() {
    var versions = process.versions();
    return [
        { title: versions.appName + process.version(), uniqueID: 'version', detail: versions.stage },
        { title: 'System', uniqueID: 'system', detail: versions.systemVersion || 'unknown' },
        { title: 'User ID', uniqueID: 'user', detail: versions.uuid || '' },
        { title: 'Open Logs Folder', uniqueID: 'logs' },
        { title: 'Open Plugins Folder', uniqueID: 'plugins' },
        { title: 'Install shipped plugins at launch', uniqueID: 'preloaded',
          accessory: { style: 'switch', isOn: process.installPreloadPluginsAtLaunch(), uniqueID: 'preloaded-switch' } },
        { title: 'Check for Updates…', uniqueID: 'updates' }
    ];
}

function show() {
    miniWindow.set({ uniqueID: 'debug', title: 'Debug Info', detail: process.version().trim() });
    popover.updatePopover({ type: 'list', uniqueID: 'debug', data: rows() });
}

popover.on('onClick', function () { process.openLogsFolder(); }, 'logs');
popover.on('onClick', function () { process.openPluginsFolder(); }, 'plugins');
popover.on('onClick', function () { process.checkForUpdates(); }, 'updates');
popover.on('Accessory.onValueChange', function (isOn) {
    if (isOn !== process.installPreloadPluginsAtLaunch()) process.toggleInstallPreloadPluginsAtLaunch();
    show();
}, 'preloaded-switch');

show();
