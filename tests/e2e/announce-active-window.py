#!/usr/bin/python3
# Names a window as the active one on the root window, as a window manager does
# when the window gets the focus (the test display runs none).
# Usage: announce-active-window.py WINDOW_ID
import ctypes
import sys

XA_WINDOW = 33
PROP_MODE_REPLACE = 0

xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
xlib.XInternAtom.restype = ctypes.c_ulong
xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                 ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = ctypes.c_ulong(int(sys.argv[1], 0))
active = xlib.XInternAtom(display, b"_NET_ACTIVE_WINDOW", 0)
xlib.XChangeProperty(display, xlib.XDefaultRootWindow(display), active, XA_WINDOW, 32, PROP_MODE_REPLACE,
                     ctypes.byref(window), 1)
xlib.XCloseDisplay(display)
