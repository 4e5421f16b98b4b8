// A clock in the panel: its title changes every second, as a system monitor's does.
var menuBar = require('menu-bar');
function tick() {
    menuBar.setMenuBar({ title: { text: new Date().toTimeString().slice(0, 8) }, uniqueID: 'tick' });
}
tick();
setInterval(tick, 1000);
