# Zips the shipped plugins (one folder each under resources/preloaded/) into
# the resource ":/preloadedPlugins.zip" of tavo_services, and adds the
# onboarding lists as ":/oobeConfig.json".
set(TAVO_PRELOADED_DIR ${PROJECT_SOURCE_DIR}/resources/preloaded)
set(TAVO_PRELOADED_OUT ${CMAKE_CURRENT_BINARY_DIR}/generated/preloaded)
set(TAVO_PRELOADED_ZIP ${TAVO_PRELOADED_OUT}/preloadedPlugins.zip)

if(CMAKE_SCRIPT_MODE_FILE)
  # Run at build time: every plugin folder, with fixed times so the archive
  # changes only when a plugin does.
  file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE} ${SOURCE}/*)
  file(REMOVE ${OUTPUT})
  file(ARCHIVE_CREATE OUTPUT ${OUTPUT} PATHS ${folders} FORMAT zip MTIME 0)
  return()
endif()

file(GLOB_RECURSE TAVO_PRELOADED_FILES CONFIGURE_DEPENDS ${TAVO_PRELOADED_DIR}/*)
add_custom_command(OUTPUT ${TAVO_PRELOADED_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_PRELOADED_OUT}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${TAVO_PRELOADED_DIR} -DOUTPUT=${TAVO_PRELOADED_ZIP}
          -P ${PROJECT_SOURCE_DIR}/resources/preloaded.cmake
  WORKING_DIRECTORY ${TAVO_PRELOADED_DIR}
  DEPENDS ${TAVO_PRELOADED_FILES} ${PROJECT_SOURCE_DIR}/resources/preloaded.cmake
  VERBATIM)
qt_add_resources(tavo_services "preloaded" PREFIX "/" BASE ${TAVO_PRELOADED_OUT} FILES ${TAVO_PRELOADED_ZIP})
qt_add_resources(tavo_services "onboarding" PREFIX "/" BASE ${PROJECT_SOURCE_DIR}/resources
  FILES ${PROJECT_SOURCE_DIR}/resources/oobeConfig.json)
