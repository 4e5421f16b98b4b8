// Speed of the primary network interface over two seconds: down and up in
// the menu bar and the mini window, totals in the popover.
var os = require('os');
var menuBar = require('menu-bar');
var miniWindow = require('mini-window');
var popover = require('popover');
var seconds = 2;

// Bytes per second in the largest of four units that keeps the figure below `limit`.
function perSecond(bytes, limit) {
    var value = bytes / seconds;
    var unit = 0;
    while (value >= limit && unit < 3) {
        value /= 1024;
        unit += 1;
    }
    return { value: value, unit: unit };
}

function rate(bytes) {
    var speed = perSecond(bytes, 1024);
    return (speed.unit === 0 ? Math.round(speed.value) : speed.value.toFixed(1)) + ' ' +
        ['B/s', 'KB/s', 'MB/s', 'GB/s'][speed.unit];
}

// At most four characters, for the panel's small picture: "0B", "340K", "1.2M", "12M".
function shortRate(bytes) {
    var speed = perSecond(bytes, 999.5);
    return (speed.unit > 0 && speed.value < 9.95 ? speed.value.toFixed(1) : Math.round(speed.value)) +
        ['B', 'K', 'M', 'G'][speed.unit];
}

function show(net) {
    var down = rate(net.deltain);
    var up = rate(net.deltaout);
    menuBar.setMenuBar({ title: { text: '↓' + shortRate(net.deltain), useMonospaceFont: true },
                         detail: { text: '↑' + shortRate(net.deltaout), useMonospaceFont: true },
                         uniqueID: 'network' });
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
