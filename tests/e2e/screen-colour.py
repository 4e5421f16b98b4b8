#!/usr/bin/python3
# Prints how many pixels of the screen have the given colour. Reads the screen without
# grabbing the X server: ImageMagick's import grabs it while it reads, which holds up every
# other client meanwhile, the application under test among them, and on a loaded machine for
# as long as import waits for a processor.
# Usage: screen-colour.py RRGGBB
import array
import sys

from Xlib import X, display


def main():
    colour = int(sys.argv[1].lstrip("#"), 16)
    screen = display.Display().screen()
    if screen.root_depth not in (24, 32):
        sys.exit(f"screen-colour.py: a screen of depth {screen.root_depth} is not read")
    geometry = screen.root.get_geometry()
    image = screen.root.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
    # 32 bits a pixel, blue first; the top byte is padding, 0 or 0xff by server.
    pixels = array.array("I", image.data)
    if sys.byteorder != "little":
        pixels.byteswap()
    print(pixels.count(colour) + pixels.count(colour | 0xFF000000))


main()
