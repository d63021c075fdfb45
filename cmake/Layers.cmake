# One static library per layer folder; sources are found by glob so that new files need no edit here.
# Tests sit beside the code as *_test.cpp and make one test program per layer.
set(TUNEWAY_LAYERS "")

function(tuneway_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER srcs EXCLUDE REGEX "/testing/")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} ${scope} ${L_DEPS})
  set(TUNEWAY_LAYERS ${TUNEWAY_LAYERS} ${name} PARENT_SCOPE)
endfunction()

function(tuneway_layer_tests)
  find_package(GTest REQUIRED)
  # Test servers (cpp-httplib) run only inside the tests.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  foreach(name IN LISTS TUNEWAY_LAYERS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*_test.cpp)
    # Shared test helpers of a layer live in its testing/ folder.
    file(GLOB_RECURSE helpers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/testing/*.cpp)
    if(NOT tests)
      continue()
    endif()
    # Every test program reads the assets of the source tree (engine/testing is globbed into the engine's own).
    if(NOT name STREQUAL "engine")
      list(APPEND helpers ${CMAKE_SOURCE_DIR}/engine/testing/SourceAssetsDir.cpp)
    endif()
    add_executable(${name}_tests ${tests} ${helpers})
    target_link_libraries(${name}_tests PRIVATE ${name} GTest::gmock GTest::gtest GTest::gtest_main PkgConfig::HTTPLIB)
    target_compile_definitions(${name}_tests PRIVATE
      TUNEWAY_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets"
      TUNEWAY_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
  endforeach()
  # The app's own test drives the binary end to end.
  file(GLOB_RECURSE app_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*_test.cpp)
  if(app_tests)
    add_executable(app_tests ${app_tests} ${CMAKE_SOURCE_DIR}/engine/testing/SourceAssetsDir.cpp)
    target_link_libraries(app_tests PRIVATE app GTest::gmock GTest::gtest GTest::gtest_main PkgConfig::HTTPLIB)
    target_compile_definitions(app_tests PRIVATE
      TUNEWAY_BINARY="$<TARGET_FILE:tuneway>"
      TUNEWAY_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
    add_dependencies(app_tests tuneway)
    # The window test looks at the virtual display's frames through Xlib.
    find_package(X11)
    if(X11_FOUND)
      target_link_libraries(app_tests PRIVATE X11::X11)
      target_compile_definitions(app_tests PRIVATE TUNEWAY_TEST_X11=1)
    endif()
    gtest_discover_tests(app_tests DISCOVERY_TIMEOUT 60 TEST_FILTER "-WindowPlayTest.*")
    # The play in a real window boots the whole lobby, which takes longer on a loaded machine.
    gtest_discover_tests(app_tests DISCOVERY_TIMEOUT 60 TEST_FILTER "WindowPlayTest.*" PROPERTIES TIMEOUT 600)
  endif()
endfunction()
