# Helpers shared by every folder of the build.

# doralix_library(NAME [FOLDERS folder...] DEPENDS lib...)
# A static library made of the source files in the calling folder and in the
# listed sub-folders ("." is the calling folder itself, the default). A
# sub-folder that is a library of its own is simply not listed. Code includes
# headers by their path below src/, e.g. "link/frame_codec.h".
function(doralix_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS" ${ARGN})
  if(NOT ARG_FOLDERS)
    set(ARG_FOLDERS .)
  endif()
  set(sources)
  foreach(folder ${ARG_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.qrc)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# doralix_test(NAME SOURCES file... DEPENDS lib... [GUI])
# One Qt Test program registered with CTest. Every test runs headless and gets
# its own settings folder, data folder and home folder, so no test sees or
# changes the user's stored settings, snapshots or documents, or another test's.
function(doralix_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_DEPENDS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(settings_dir ${CMAKE_BINARY_DIR}/test-settings/${name})
  set(data_dir ${CMAKE_BINARY_DIR}/test-data/${name})
  set(home_dir ${CMAKE_BINARY_DIR}/test-home/${name})
  set(env "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${settings_dir};XDG_DATA_HOME=${data_dir};HOME=${home_dir}")
  # Programs a test may start as separate processes.
  foreach(program doralix-sim doralix-cli doralix)
    if(TARGET ${program})
      string(TOUPPER ${program} var)
      string(REPLACE "-" "_" var ${var})
      list(APPEND env "${var}=$<TARGET_FILE:${program}>")
    endif()
  endforeach()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}")
endfunction()
