// Battery charge and time left, read again whenever the power sources change.
// Without a battery: one "No battery" row and no menu-bar title.
var pm = require('pm');
var menuBar = require('menu-bar');
var miniWindow = require('mini-window');
var popover = require('popover');

function duration(minutes) {
    if (!(minutes > 0)) return '';
    var hours = Math.floor(minutes / 60);
    return (hours > 0 ? hours + ' h ' : '') + (minutes % 60) + ' min';
}

function timeLeft(battery) {
    if (battery['Is Charging']) {
        var toFull = duration(battery['Time to Full Charge']);
        return toFull ? toFull + ' until full' : 'Charging';
    }
    if (battery['Power Source State'] === 'AC Power') return 'On power adapter';
    var toEmpty = duration(battery['Time to Empty']);
    return toEmpty ? toEmpty + ' left' : 'On battery';
}

function showNoBattery() {
    menuBar.setMenuBar({ uniqueID: 'battery' });
    miniWindow.set({ uniqueID: 'battery', title: 'Battery', detail: 'No battery' });
    popover.updatePopover({ type: 'list', uniqueID: 'battery', data: [{ title: 'No battery', uniqueID: 'none' }] });
}

function show(battery) {
    var charge = battery['Current Capacity'] + '%';
    var left = timeLeft(battery);
    menuBar.setMenuBar({ title: { text: charge, useMonospaceFont: true }, uniqueID: 'battery' });
    miniWindow.set({ uniqueID: 'battery', title: 'Battery', detail: left,
                     accessory: { style: 'mainText', title: charge } });
    popover.updatePopover({ type: 'list', uniqueID: 'battery', data: [
        { title: 'Charge', uniqueID: 'charge', accessory: { title: charge } },
        { title: 'Time left', uniqueID: 'left', accessory: { title: left } },
        { title: 'Power source', uniqueID: 'source', accessory: { title: battery['Power Source State'] } }
    ] });
}

function read() {
    pm.batteryInfo(function (error, json) {
        if (error) {
            console.error(error);
            return;
        }
        var battery = JSON.parse(json);
        if (battery['Is Present']) show(battery); else showNoBattery();
    });
}

read();
pm.watchPowerChange(function () { read(); });
