// Speed of the primary network interface over two seconds: down and up in
// the menu bar and the mini window, totals in the popover.
var os = require('os');
var menuBar = require('menu-bar');
var miniWindow = require('mini-window');
var popover = require('popover');
var seconds = 2;

function rate(bytes) {
    var units = ['B/s', 'KB/s', 'MB/s', 'GB/s'];
    var value = bytes / seconds;
    var unit = 0;
    while (value >= 1024 && unit < units.length - 1) {
        value /= 1024;
        unit += 1;
    }
    return (unit === 0 ? Math.round(value) : value.toFixed(1)) + ' ' + units[unit];
}

function show(net) {
    var down = rate(net.deltain);
    var up = rate(net.deltaout);
    menuBar.setMenuBar({ title: { text: '↓' + down, useMonospaceFont: true },
                         detail: { text: '↑' + up, useMonospaceFont: true }, uniqueID: 'network' });
    miniWindow.set({ uniqueID: 'network', title: 'Network', detail: '↑ ' + up,
                     accessory: { style: 'mainText', title: '↓ ' + down } });
    popover.updatePopover({ type: 'list', uniqueID: 'network', data: [
        { title: 'Download', uniqueID: 'down', accessory: { title: down } },
        { title: 'Upload', uniqueID: 'up', accessory: { title: up } },
        { title: 'Received', uniqueID: 'in', accessory: { title: net.totalin_string } },
        { title: 'Sent', uniqueID: 'out', accessory: { title: net.totalout_string } },
        { title: 'Peak', uniqueID: 'peak', accessory: { title: net.peak_string + '/s' } }
    ] });
}

function showOffline(message) {
    menuBar.setMenuBar({ title: { text: 'offline', useMonospaceFont: false }, uniqueID: 'network' });
    miniWindow.set({ uniqueID: 'network', title: 'Network', detail: message });
    popover.updatePopover({ type: 'list', uniqueID: 'network', data: [{ title: message, uniqueID: 'offline' }] });
}

function sample() {
    os.netStat(seconds, function (error, json) {
        if (error) {
            // A failure may come at once: wait before asking again.
            showOffline(error);
            setTimeout(sample, seconds * 1000);
            return;
        }
        show(JSON.parse(json));
        sample();
    });
}

sample();
