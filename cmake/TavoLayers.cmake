# The one list of layers, lowest first: which library each layer's folders go into
# and which layers they may include besides their own. scripts/check-layering.sh
# reads this table; docs/architecture.md explains the layers. A folder takes its
# subfolders with it, except those listed for a layer of their own (Plugin/JSEngine
# is not part of the base layer). Tests mirror the folders.
# Each row: "layer library | folders | layers it may include".
set(TAVO_LAYERS
  "util     tavo_base     | Util | "
  "base     tavo_base     | DataModel Plugin Feed SystemMonitor | util"
  "platform tavo_platform | Platform | util base"
  # The engine reads the process's memory through the platform layer and names no service.
  "engine   tavo_engine   | Plugin/JSEngine | util base platform"
  "services tavo_services | Service | util base platform engine"
  "modules  tavo_modules  | Plugin/JSEngine/Handler | util base platform engine services"
  # The wiring: makes each service with what it uses, and the services' set the
  # native modules are handed.
  "wiring   tavo_wiring   | App/Wiring | util base platform engine services modules"
  # The widget kit knows no surface.
  "kit      tavo_ui       | UI Extension | util base platform engine services modules"
  "surfaces tavo_ui       | MenuBar Popover Console Mini AX Preferences | util base platform engine services modules kit"
  "app      tavo_ui       | App | util base platform engine services wiring modules kit surfaces"
  # The web view helper: a program of its own, started at run time, on the base library
  # and the one platform file it compiles in itself.
  "webview  tavo_webview  | WebViewHost | util base platform")

# The libraries, lowest first; each may use only those before it.
set(TAVO_LIBRARIES tavo_base tavo_platform tavo_engine tavo_services tavo_modules tavo_wiring tavo_ui tavo_webview)
foreach(library IN LISTS TAVO_LIBRARIES)
  set(${library}_DIRS)
endforeach()
foreach(row IN LISTS TAVO_LAYERS)
  string(REGEX MATCH "^[a-z]+ +([a-z_]+) +\\| ([^|]*) \\|" matched "${row}")
  separate_arguments(folders UNIX_COMMAND "${CMAKE_MATCH_2}")
  list(APPEND ${CMAKE_MATCH_1}_DIRS ${folders})
endforeach()

# Sets `out` to the sources under `root` that belong to `library`.
function(tavo_library_files out root library)
  set(all_dirs)
  foreach(any IN LISTS TAVO_LIBRARIES)
    list(APPEND all_dirs ${${any}_DIRS})
  endforeach()
  set(files)
  foreach(dir IN LISTS ${library}_DIRS)
    # Folders below this one that are listed themselves belong to their own library.
    set(listed_below)
    foreach(other IN LISTS all_dirs)
      string(FIND "${other}" "${dir}/" at)
      if(at EQUAL 0)
        list(APPEND listed_below ${other})
      endif()
    endforeach()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/${dir}/*.cpp ${root}/${dir}/*.c ${root}/${dir}/*.h)
    foreach(file IN LISTS found)
      set(mine TRUE)
      foreach(other IN LISTS listed_below)
        string(FIND "${file}" "${root}/${other}/" at)
        if(at EQUAL 0)
          set(mine FALSE)
        endif()
      endforeach()
      if(mine)
        list(APPEND files ${file})
      endif()
    endforeach()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
