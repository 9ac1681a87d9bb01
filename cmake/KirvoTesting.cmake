# Test helpers: one executable per suite, registered with CTest.
find_package(GTest REQUIRED)
include(GoogleTest)

# Remembers the sources of a test executable, so that
# kirvo_check_test_registration can tell which test files nothing builds.
function(kirvo_note_test_sources)
  foreach(source IN LISTS ARGN)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set_property(GLOBAL APPEND PROPERTY KIRVO_REGISTERED_TEST_SOURCES "${path}")
  endforeach()
endfunction()

# Test files that this configuration leaves out on purpose (a comparison with
# hardware the target processor does not have): the registration check takes
# them as accounted for.
function(kirvo_leave_out_test_sources)
  kirvo_note_test_sources(${ARGN})
endfunction()

# kirvo_add_gtest(NAME SOURCES file... [LIBS lib...] [LABELS label...])
function(kirvo_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  if(EMSCRIPTEN)
    # Under node a start costs about a second: one test per suite, not per case.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 900)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  kirvo_note_test_sources(${ARG_SOURCES})
endfunction()

# kirvo_add_qtest(NAME SOURCES file... [LIBS lib...] [LABELS label...])
# Qt Test suites run on the offscreen platform unless the test sets its own.
function(kirvo_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    LABELS "${ARG_LABELS}"
    TIMEOUT 300)
  kirvo_note_test_sources(${ARG_SOURCES})
endfunction()

# kirvo_check_test_registration(ROOT dir [SKIP dir...])
# Stops the configuration, naming the files, when a *Test.cpp under ROOT is
# not a source of any kirvo_add_gtest or kirvo_add_qtest suite: a test file
# that nothing builds would pass unnoticed. SKIP names folders whose tests
# this configuration leaves out on purpose (the window tests without Qt).
# Call it after every test folder has been added.
function(kirvo_check_test_registration)
  cmake_parse_arguments(ARG "" "ROOT" "SKIP" ${ARGN})
  file(GLOB_RECURSE test_files CONFIGURE_DEPENDS "${ARG_ROOT}/*Test.cpp")
  get_property(registered GLOBAL PROPERTY KIRVO_REGISTERED_TEST_SOURCES)
  set(unregistered "")
  foreach(file IN LISTS test_files)
    set(skipped FALSE)
    foreach(folder IN LISTS ARG_SKIP)
      cmake_path(IS_PREFIX folder "${file}" NORMALIZE inside)
      if(inside)
        set(skipped TRUE)
      endif()
    endforeach()
    if(NOT skipped AND NOT file IN_LIST registered)
      file(RELATIVE_PATH shown "${PROJECT_SOURCE_DIR}" "${file}")
      list(APPEND unregistered "${shown}")
    endif()
  endforeach()
  if(unregistered)
    list(JOIN unregistered "\n  " names)
    message(FATAL_ERROR "These test files are built by no kirvo_add_gtest or kirvo_add_qtest call, "
                        "so ctest would never run them:\n  ${names}")
  endif()
endfunction()
