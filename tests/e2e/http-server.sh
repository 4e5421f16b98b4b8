# Sourced by end-to-end scripts: serves a folder over http on 127.0.0.1 and
# sets `server_pid` and the chosen `port`; the caller stops the server.
start_http_server() {  # folder, output file
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$1" >"$2" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    port=$(grep -oE 'port [0-9]+' "$2" | cut -d' ' -f2) && [ -n "$port" ] && return 0
    sleep 0.1
  done
  return 1
}
