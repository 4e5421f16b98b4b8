// An item whose icon is a new picture every second, as a plugin drawing a graph would show:
// pictures/1.png, 2.png, ... (bench/peers.py writes them beside this script).
var menuBar = require('menu-bar');
var shown = 0;
setInterval(function () {
    shown += 1;
    menuBar.setIcon('pictures/' + shown + '.png');
}, 1000);
