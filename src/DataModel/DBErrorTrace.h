#pragma once
// Every error SQLite reports, from any connection in the process, becomes one
// log line: "[SQLite]" and a level tag ("[DEBUG] ", "[WARNING] ", "[ERROR] ")
// followed by SQLite's message. Notices log at debug level, warnings at
// warning level, everything else at error level.

// SQLite accepts the trace only before it is first used, so this runs before
// the first connection opens; later calls change nothing.
void installDBErrorTrace();
