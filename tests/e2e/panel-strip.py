#!/usr/bin/python3
# Prints where things are drawn in the panel strip along the top of the screen
# (the status items' pictures): the first and the last such column, "FIRST LAST".
# With the argument "items" it prints the middle column of each picture instead,
# one a line, taking columns closer than four pixels as one picture.
import subprocess
import sys

PANEL_HEIGHT = 28
text = subprocess.run(["import", "-window", "root", "-crop", "800x%d+0+0" % PANEL_HEIGHT, "+repage",
                       "-depth", "8", "-colorspace", "Gray", "txt:-"], capture_output=True, text=True, check=True).stdout
columns = []
for line in text.splitlines()[1:]:
    position, _, pixel = line.partition(":")
    x, y = map(int, position.split(","))
    gray = int(pixel.split("(")[1].split(")")[0].split(",")[0].split(".")[0])
    if gray < 150 and 2 <= y <= PANEL_HEIGHT - 3:  # the panel's own border lines lie outside
        columns.append(x)
if sys.argv[1:] == ["items"]:
    runs = []
    for x in sorted(set(columns)):
        if runs and x - runs[-1][1] < 4:
            runs[-1][1] = x
        else:
            runs.append([x, x])
    for first, last in runs:
        print((first + last) // 2)
else:
    print(min(columns), max(columns)) if columns else print()
