// Memory in use: the share in the menu bar and the mini window, the figures
// in the popover; read every two seconds. Figured as `free` figures them:
// used is what the kernel cannot make available, free is memory nobody holds.
var os = require('os');
var menuBar = require('menu-bar');
var miniWindow = require('mini-window');
var popover = require('popover');

// "512 B", "4 KB", "15.6 MB", "120 GB": as the os module writes its texts.
function bytes(value) {
    if (value <= 1023) return Math.max(0, Math.round(value)) + ' B';
    var units = ['KB', 'MB', 'GB', 'TB', 'PB'];
    var unit = -1;
    while (value >= 1024 && unit < units.length - 1) {
        value /= 1024;
        unit += 1;
    }
    var figure = unit >= 1 && value < 100 ? value.toFixed(1).replace(/\.0$/, '') : Math.round(value).toString();
    return figure + ' ' + units[unit];
}

// The panel's share and the popover's rows, all from one reading.
function figures(memory) {
    var total = memory.mem_size;
    var available = Math.min(total, memory.available);
    var used = total - available;
    return {
        percent: total > 0 ? Math.round((used / total) * 100) : 0,
        available: available,
        rows: [['Total', 'mem_size', total], ['Used', 'used', used], ['Free', 'free', memory.free_count],
               ['Available', 'available', available], ['Swap used', 'swap_used', memory.swap_used]]
    };
}

function show(memory) {
    var shown = figures(memory);
    var used = shown.percent + '%';
    menuBar.setMenuBar({ title: { text: used, useMonospaceFont: true }, uniqueID: 'memory' });
    miniWindow.set({ uniqueID: 'memory', title: 'Memory', detail: bytes(shown.available) + ' available',
                     accessory: { style: 'mainText', title: used } });
    popover.updatePopover({ type: 'list', uniqueID: 'memory', data: shown.rows.map(function (row) {
        return { title: row[0], uniqueID: row[1], accessory: { title: bytes(row[2]) } };
    }) });
}

function sample() {
    os.memoryStats(function (error, json) {
        if (error) console.error(error); else show(JSON.parse(json));
    });
}

sample();
setInterval(sample, 2000);
