// Processor load: the whole machine in the menu bar and the mini window, each
// processor in the popover; sampled over two seconds, again and again.
var os = require('os');
var menuBar = require('menu-bar');
var miniWindow = require('mini-window');
var popover = require('popover');

function percent(ticks) {
    return ticks.total > 0 ? Math.round((ticks.inUse / ticks.total) * 100) : 0;
}

function show(usage) {
    var load = percent(usage.overAll) + '%';
    menuBar.setMenuBar({ title: { text: load, useMonospaceFont: true }, uniqueID: 'cpu' });
    miniWindow.set({ uniqueID: 'cpu', title: 'CPU', detail: usage.cpus.length + ' processors',
                     accessory: { style: 'mainText', title: load } });
    var rows = [{ title: 'All processors', uniqueID: 'all', accessory: { title: load } }];
    usage.cpus.forEach(function (ticks, index) {
        rows.push({ title: 'Processor ' + (index + 1), uniqueID: 'cpu' + index,
                    detail: 'user ' + ticks.user + ' · system ' + ticks.system + ' · idle ' + ticks.idle + ' ticks',
                    accessory: { title: percent(ticks) + '%' } });
    });
    popover.updatePopover({ type: 'list', uniqueID: 'cpu', data: rows });
}

function sample() {
    os.cpuUsage(2, function (error, json) {
        if (error) {
            // A failure may come at once: wait before asking again.
            console.error(error);
            setTimeout(sample, 2000);
            return;
        }
        show(JSON.parse(json));
        sample();
    });
}

sample();
