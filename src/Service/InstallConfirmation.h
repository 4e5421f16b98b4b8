#pragma once
// The question asked before a verified package is installed: the plugin's name
// and version, the installed version it replaces, its identifier and where the
// package came from. The caller adds what the answers do.
#include "Plugin/VerifyInfo.h"
#include "Service/AlertRequest.h"

// `source` names the package's origin: the download's host, or the package file.
AlertRequest installConfirmation(const VerifyInfo& info, const QString& source);
