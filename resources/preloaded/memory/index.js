// Memory in use: the share in the menu bar and the mini window, the figures
// in the popover; read every two seconds.
var os = require('os');
var menuBar = require('menu-bar');
var miniWindow = require('mini-window');
var popover = require('popover');

// For the figures the module gives without a text.
function bytes(value) {
    var units = ['B', 'KB', 'MB', 'GB', 'TB'];
    var unit = 0;
    while (value >= 1024 && unit < units.length - 1) {
        value /= 1024;
        unit += 1;
    }
    return (unit === 0 ? value : value.toFixed(1)) + ' ' + units[unit];
}

function show(memory) {
    var used = memory.mem_size > 0 ? Math.round(((memory.mem_size - memory.available) / memory.mem_size) * 100) : 0;
    menuBar.setMenuBar({ title: { text: used + '%', useMonospaceFont: true }, uniqueID: 'memory' });
    miniWindow.set({ uniqueID: 'memory', title: 'Memory', detail: memory.available_string + ' available',
                     accessory: { style: 'mainText', title: used + '%' } });
    var rows = [
        ['Total', 'mem_size'], ['Used', 'used'], ['Available', 'available'], ['Free', 'free'],
        ['Active', 'active_count'], ['Inactive', 'inactive_count'], ['Cached', 'cached'], ['Swap used', 'swap_used']
    ].map(function (row) {
        return { title: row[0], uniqueID: row[1], accessory: { title: memory[row[1] + '_string'] || bytes(memory[row[1]]) } };
    });
    popover.updatePopover({ type: 'list', uniqueID: 'memory', data: rows });
}

function sample() {
    os.memoryStats(function (error, json) {
        if (error) console.error(error); else show(JSON.parse(json));
    });
}

sample();
setInterval(sample, 2000);
