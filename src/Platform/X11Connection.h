#pragma once
// The application's own X connection: null unless it runs on xcb.
#include <xcb/xcb.h>

xcb_connection_t* applicationX11Connection();
