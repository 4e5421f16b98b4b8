# Bundles the resource scripts into tavo_engine as the Qt resource ":/scripts/".
# Our own scripts are taken from this folder as they are; the libraries come
# from node_modules (scripts/setup.sh installs them from package-lock.json).
# Each library file ends with a line that makes its evaluation's value the
# library, so that `require("lodash")` returns lodash.

set(TAVO_SCRIPTS_DIR ${PROJECT_SOURCE_DIR}/resources/scripts)
set(TAVO_NODE_MODULES ${PROJECT_SOURCE_DIR}/node_modules)
set(TAVO_LIBRARY_OUT ${CMAKE_CURRENT_BINARY_DIR}/generated/scripts)

# library name -> file under node_modules. "lodash-internal" is lodash's core
# build: the smaller lodash for plugins that need only the common functions.
set(TAVO_SCRIPT_LIBRARIES
  "underscore=underscore/underscore-umd-min.js"
  "lodash=lodash/lodash.min.js"
  "lodash-internal=lodash/core.min.js"
  "moment=moment/min/moment.min.js")

file(GLOB TAVO_OWN_SCRIPTS CONFIGURE_DEPENDS ${TAVO_SCRIPTS_DIR}/*.js)
set(TAVO_LIBRARY_SCRIPTS)
foreach(entry IN LISTS TAVO_SCRIPT_LIBRARIES)
  string(REPLACE "=" ";" pair ${entry})
  list(GET pair 0 name)
  list(GET pair 1 source)
  if(NOT EXISTS ${TAVO_NODE_MODULES}/${source})
    message(FATAL_ERROR "Missing ${TAVO_NODE_MODULES}/${source}; run scripts/setup.sh first.")
  endif()
  set(output ${TAVO_LIBRARY_OUT}/${name}.js)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${TAVO_NODE_MODULES}/${source} -DOUTPUT=${output}
            -P ${TAVO_SCRIPTS_DIR}/library.cmake
    DEPENDS ${TAVO_NODE_MODULES}/${source} ${TAVO_SCRIPTS_DIR}/library.cmake
    VERBATIM)
  list(APPEND TAVO_LIBRARY_SCRIPTS ${output})
endforeach()

qt_add_resources(tavo_engine tavo_own_scripts PREFIX /scripts BASE ${TAVO_SCRIPTS_DIR} FILES ${TAVO_OWN_SCRIPTS})
qt_add_resources(tavo_engine tavo_library_scripts PREFIX /scripts BASE ${TAVO_LIBRARY_OUT} FILES ${TAVO_LIBRARY_SCRIPTS})
