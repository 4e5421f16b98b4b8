#pragma once
// Hands the os and pm modules the machine's services: the workspace's events,
// the appearance and the power service. Main thread, before any plugin runs.
void installSystemModuleServices();
