# Writes a manual page from its template, with the sections taken from a
# program's --help text, so the manual and --help cannot drift apart.
# Run as: cmake [-DPROGRAM=exe [-DEMULATOR=word,word...]] -DTEMPLATE=in -DOUTPUT=out -DPROJECT_VERSION=v -DKIRVO_RELEASE_DATE=d -P KirvoManPage.cmake
# (without PROGRAM the template is only filled in).
# The template's @KIRVO_HELP_SECTIONS@ becomes SYNOPSIS and DESCRIPTION (the
# usage line and the first paragraph), OPTIONS (lines "  --name ARG  text",
# continued by deeper-indented lines) and one section per later paragraph
# that starts "Label: ", e.g. "Exit status: ..." becomes EXIT STATUS.
cmake_minimum_required(VERSION 3.25)

# text as roff running text: backslashes, minus signs and leading dots escaped.
function(kirvo_roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# An option's tag, "--size N" as bold name and italic argument.
function(kirvo_roff_tag out tag)
  string(REGEX MATCH "^([^ ]+)( (.*))?$" _ "${tag}")
  kirvo_roff(name "${CMAKE_MATCH_1}")
  set(argument "${CMAKE_MATCH_3}")
  if(NOT argument STREQUAL "")
    kirvo_roff(argument "${argument}")
    set(${out} "\\fB${name}\\fR \\fI${argument}\\fR" PARENT_SCOPE)
  else()
    set(${out} "\\fB${name}\\fR" PARENT_SCOPE)
  endif()
endfunction()

if(NOT DEFINED PROGRAM)
  file(READ "${TEMPLATE}" template)
  string(CONFIGURE "${template}" page @ONLY)
  file(WRITE "${OUTPUT}" "${page}")
  return()
endif()

# A cross build runs the program through its emulator, given with "," between
# its words.
string(REPLACE "," ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()
# Lines become list items; a ";" in the text must not split them.
string(ASCII 31 unit_separator)
string(REPLACE ";" "${unit_separator}" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

set(roff "")
set(state usage)          # usage, description, options, paragraphs
set(paragraph_start TRUE) # the next text line begins a paragraph
foreach(line IN LISTS lines)
  string(REPLACE "${unit_separator}" ";" line "${line}")
  if(state STREQUAL "usage")
    string(REGEX MATCH "^Usage: ([^ ]+) ?(.*)$" matched "${line}")
    if(NOT matched)
      message(FATAL_ERROR "--help does not begin with a usage line: '${line}'")
    endif()
    kirvo_roff(program "${CMAKE_MATCH_1}")
    kirvo_roff(arguments "${CMAKE_MATCH_2}")
    string(APPEND roff ".SH SYNOPSIS\n.B ${program}\n${arguments}\n.SH DESCRIPTION\n")
    set(state description)
  elseif(line STREQUAL "")
    set(paragraph_start TRUE)
  elseif(line MATCHES "^  +(-[^ ]+( [A-Z_]+)?)(  +(.*))?$")
    set(description "${CMAKE_MATCH_4}")
    kirvo_roff_tag(tag "${CMAKE_MATCH_1}")
    if(NOT state STREQUAL "options")
      string(APPEND roff ".SH OPTIONS\n")
      set(state options)
    endif()
    kirvo_roff(description "${description}")
    string(APPEND roff ".TP\n${tag}\n${description}\n")
    set(paragraph_start FALSE)
  elseif(state STREQUAL "options" AND NOT paragraph_start AND line MATCHES "^   +(.*)$")
    kirvo_roff(text "${CMAKE_MATCH_1}")
    string(APPEND roff "${text}\n")
  elseif(paragraph_start AND NOT state STREQUAL "description" AND line MATCHES "^([A-Z][a-z]+( [a-z]+)*): (.*)$")
    string(TOUPPER "${CMAKE_MATCH_1}" section)
    kirvo_roff(text "${CMAKE_MATCH_3}")
    string(APPEND roff ".SH ${section}\n${text}\n")
    set(state paragraphs)
    set(paragraph_start FALSE)
  else()
    string(STRIP "${line}" line)
    kirvo_roff(text "${line}")
    if(paragraph_start AND NOT state STREQUAL "description")
      string(APPEND roff ".PP\n")
      if(state STREQUAL "options")
        set(state paragraphs)
      endif()
    endif()
    string(APPEND roff "${text}\n")
    if(state STREQUAL "description")
      set(state after_description)
    endif()
    set(paragraph_start FALSE)
  endif()
endforeach()

string(REGEX REPLACE "\n$" "" KIRVO_HELP_SECTIONS "${roff}")
file(READ "${TEMPLATE}" template)
string(CONFIGURE "${template}" page @ONLY)
file(WRITE "${OUTPUT}" "${page}")
