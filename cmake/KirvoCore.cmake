# The core's libraries, one per folder of concern (numbers, random, model,
# plot, run, theory), and kirvo_simulation, which stands for all of them.

# kirvo_core_library(NAME SOURCES file... [LINKS lib...])
# A static library of the calling folder's sources, its folder on the
# include path of everything that links it. Its sources are also noted with
# full paths in the global property KIRVO_CORE_SOURCES, for the benchmark
# that builds a second copy of the whole core.
function(kirvo_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  kirvo_note_core_sources(${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY KIRVO_CORE_INCLUDE_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# Notes sources added to a core library after it was made (the kernels).
function(kirvo_note_core_sources)
  foreach(source IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY KIRVO_CORE_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endforeach()
endfunction()
