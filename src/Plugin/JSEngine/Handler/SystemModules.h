#pragma once
// Hands the os, pm and pasteboard modules the machine's services: the
// workspace's events, the appearance, the power service and the clipboard
// (made here, on the main thread, before any plugin can ask for it). Main
// thread, before any plugin runs.
void installSystemModuleServices();
