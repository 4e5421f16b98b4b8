// Headlines of the feed chosen in the settings, in the popover; a row opens
// its article in the browser. Read at start and every hour.
var pref = require('pref');
var miniWindow = require('mini-window');
var popover = require('popover');
var removeClickListeners = [];

function feedURL() {
    var setting = pref.get('feedURL');
    return (setting && (setting.value || setting['default'])) || '';
}

// Only web addresses are opened: a feed is outside input.
function isWebLink(link) {
    return typeof link === 'string' && /^https?:\/\//i.test(link);
}

function showError(message) {
    miniWindow.set({ uniqueID: 'news', title: 'News', detail: message });
    popover.updatePopover({ type: 'list', uniqueID: 'news', data: [{ title: message, uniqueID: 'error' }] });
}

// Clicks reach a row's own listener.
function listenToClicks(items) {
    removeClickListeners.forEach(function (remove) { remove(); });
    removeClickListeners = items.map(function (item, index) {
        return popover.on('onClick', function () {
            if (isWebLink(item.link)) tavo._openURL(item.link);
        }, 'item' + index);
    });
}

function show(channel) {
    var items = (channel.items || []).slice(0, 30);
    listenToClicks(items);
    var rows = items.map(function (item, index) {
        var id = 'item' + index;
        return { title: item.title || '(untitled)', detail: item.pubDate || '', uniqueID: id };
    });
    if (rows.length === 0) return showError('No headlines');
    miniWindow.set({ uniqueID: 'news', title: channel.title || 'News', detail: rows[0].title,
                     accessory: { badge: String(rows.length) } });
    popover.updatePopover({ type: 'list', uniqueID: 'news', data: rows });
}

function refresh() {
    var url = feedURL();
    if (!/^https:\/\//i.test(url)) return showError('Set an https feed address in the settings');
    tavo._parseFeed(url, '', function (error, json) {
        if (error) {
            console.error(error);
            return showError('Could not read the feed');
        }
        show(JSON.parse(json));
    });
}

refresh();
setInterval(refresh, 3600 * 1000);
