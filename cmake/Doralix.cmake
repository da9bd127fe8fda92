# Helpers shared by every folder of the build.

# doralix_library(NAME DEPENDS lib...)
# A static library made of every source file in the calling folder and its
# sub-folders. The folder itself is the public include root, so code includes
# "link/frame_codec.h" style paths relative to src/ (see target_include_directories).
function(doralix_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# doralix_test(NAME SOURCES file... DEPENDS lib... [GUI])
# One Qt Test program registered with CTest. Every test runs headless and gets
# its own settings folder, so no test sees the user's stored settings or
# another test's.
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
  set(env "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${settings_dir}")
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
