# Sourced by end-to-end scripts that need a real panel: Xfce's panel along the
# top, 28 pixels high, holding only its status tray (a status-notifier host and a
# classic tray). Skips the script (77) when one of the programs it names is
# missing; gives it what panel-common.sh gives. start_xfce_panel starts the panel;
# panel_background sets its colour.

panel_programs=(xfce4-panel xfconf-query)
panel_class=xfce4-panel
menu_classes='Wrapper-2.0|Xfce4-panel'
source "$(dirname "${BASH_SOURCE[0]}")/panel-common.sh"

panel_background() {  # red green blue (0..1)
    xfconf-query -c xfce4-panel -p /panels/panel-1/background-rgba -n \
        -t double -t double -t double -t double -s "$1" -s "$2" -s "$3" -s 1
}

start_xfce_panel() {  # output file
    mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
    cat >"$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="28"/>
      <property name="background-style" type="uint" value="1"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
    xfce4-panel >"$1" 2>&1 &
    pids+=($!)
    panel_ready
}

# Xfce's tray (4.18) can crash, or lose its whole list, when several items leave at once,
# as they do when the application quits: a user's next start meets a panel that saw no
# such exit.
restart_panel() {
    xfce4-panel -r
    sleep 1
    panel_ready
}

# Xfce's tray (4.18) draws only the items on its list of known items, which it extends as
# items come. Items new to it that come together can be lost from that list (its settings
# client takes back a write that a later one cancelled), and such an item is drawn nowhere
# until the panel restarts. A script that checks what the panel draws of items it has not
# seen before tells the panel of them first.
panel_knows_items() {  # item id...
    local property=/plugins/plugin-1/known-items values=() id
    while read -r id; do
        values+=(-t string -s "$id")
    done < <({ xfconf-query -c xfce4-panel -p "$property" 2>/dev/null | grep -v '^Value is\|^$'; printf '%s\n' "$@"; } | sort -u)
    xfconf-query -c xfce4-panel -p "$property" -n -a "${values[@]}"
}

# xfwm4 without compositing, the panel, then the application (its output in $work/tavo.out);
# `own` is then the application's own item. Scripts source log-lines.sh and windows.sh too.
start_tavo_on_xfce() {
    xfwm4 --compositor=off >"$work/xfwm4.out" 2>&1 &
    pids+=($!)
    wm_started || fail "the window manager did not start: $(head -c 600 "$work/xfwm4.out")"
    start_xfce_panel "$work/panel.out" || fail "the panel did not show"
    "$TAVO_BIN" >"$work/tavo.out" 2>&1 &
    pids+=($!)
    wait_for_line "All services intialized." 15 || fail "no start"
    own="${own_item_id#app.tavo.menuBar.}"
}
