// The time in the zones chosen in the settings: one line in the mini window,
// one popover tab per zone. Names the engine does not know are left out.
var pref = require('pref');
var miniWindow = require('mini-window');
var popover = require('popover');

function zones() {
    var setting = pref.get('timeZones');
    var text = (setting && (setting.value || setting['default'])) || '';
    return text.split(',').map(function (zone) { return zone.trim(); }).filter(function (zone) {
        if (zone === '') return false;
        try {
            new Intl.DateTimeFormat('en', { timeZone: zone });
            return true;
        } catch (error) {
            console.warn('Unknown time zone: ' + zone);
            return false;
        }
    });
}

function city(zone) {
    return zone.split('/').pop().replace(/_/g, ' ');
}

function format(zone, options) {
    options.timeZone = zone;
    return new Intl.DateTimeFormat('en-GB', options).format(new Date());
}

function show() {
    var chosen = zones();
    if (chosen.length === 0) chosen = ['UTC'];
    var times = chosen.map(function (zone) { return city(zone) + ' ' + format(zone, { hour: '2-digit', minute: '2-digit' }); });
    miniWindow.set({ uniqueID: 'clock', title: 'World Clock', detail: times.join(' · ') });
    popover.updatePopover({ type: 'tabs', uniqueID: 'clock', data: chosen.map(function (zone) {
        return { title: city(zone), data: [
            { title: format(zone, { hour: '2-digit', minute: '2-digit' }), uniqueID: zone + '-time', detail: zone },
            { title: format(zone, { weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' }),
              uniqueID: zone + '-date' }
        ] };
    }) });
}

show();
// On the next minute, then every minute.
setTimeout(function () {
    show();
    setInterval(show, 60000);
}, 60000 - (Date.now() % 60000));
