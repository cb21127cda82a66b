# Runs one end-to-end scenario: a folder with numbered steps 1.script, 2.script, ... Each step
# runs refhost in one fresh host folder (so later steps see what earlier ones left) and compares
# its standard output with N.expected, its errors with N.errors (none when that file is absent)
# and its exit status with N.status (0 when absent). A folder "home" in the scenario is copied
# into the host folder first; files under "home.expected" must match the host folder at the end,
# and each line "exists PATH" or "absent PATH" of a file "home.check" says what must or must not
# be in the host folder then (pictures, which are looked at rather than compared, and files that
# must be gone).
#
# Variables: REFHOST, PLUGINS, SCENARIO (folder), WORK (a scratch folder for the host).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(EXISTS ${SCENARIO}/home)
  file(COPY ${SCENARIO}/home/ DESTINATION ${WORK})
endif()

# Messages that name a file of the host folder name it by its whole path, which differs from one
# machine to the next; the expected files write that folder as <home>.
file(REAL_PATH ${WORK} real_work)

set(failures "")
foreach(step RANGE 1 20)
  if(NOT EXISTS ${SCENARIO}/${step}.script)
    break()
  endif()
  execute_process(
    COMMAND ${REFHOST} --home ${WORK} --plugins ${PLUGINS} ${step}.script
    WORKING_DIRECTORY ${SCENARIO}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  foreach(stream out err)
    string(REPLACE "${real_work}/" "<home>/" ${stream} "${${stream}}")
    string(REPLACE "${WORK}/" "<home>/" ${stream} "${${stream}}")
  endforeach()
  set(expected_status 0)
  if(EXISTS ${SCENARIO}/${step}.status)
    file(STRINGS ${SCENARIO}/${step}.status expected_status LIMIT_COUNT 1)
  endif()
  file(READ ${SCENARIO}/${step}.expected expected_out)
  set(expected_err "")
  if(EXISTS ${SCENARIO}/${step}.errors)
    file(READ ${SCENARIO}/${step}.errors expected_err)
  endif()
  if(NOT "${status}" STREQUAL "${expected_status}")
    string(APPEND failures "step ${step}: exit status ${status}, expected ${expected_status}\n")
  endif()
  if(NOT "${out}" STREQUAL "${expected_out}")
    file(WRITE ${WORK}/${step}.actual "${out}")
    string(APPEND failures "step ${step}: output differs:\n--- expected\n${expected_out}--- actual\n${out}")
  endif()
  if(NOT "${err}" STREQUAL "${expected_err}")
    string(APPEND failures "step ${step}: errors differ:\n--- expected\n${expected_err}--- actual\n${err}")
  endif()
endforeach()

# The settings name the game data files opened last by their whole paths: an expected file
# writes the project's folder, where the examples lie, as <project>.
file(REAL_PATH ${SCENARIO}/../../.. project)
if(EXISTS ${SCENARIO}/home.expected)
  file(GLOB_RECURSE expected_files RELATIVE ${SCENARIO}/home.expected ${SCENARIO}/home.expected/*)
  foreach(f ${expected_files})
    file(READ ${SCENARIO}/home.expected/${f} expected_file)
    string(REPLACE "<project>" "${project}" expected_file "${expected_file}")
    set(actual_file "")
    if(EXISTS ${WORK}/${f})
      file(READ ${WORK}/${f} actual_file)
    endif()
    if(NOT EXISTS ${WORK}/${f} OR NOT "${actual_file}" STREQUAL "${expected_file}")
      string(APPEND failures "host folder: ${f} differs from the expected file\n")
    endif()
  endforeach()
endif()

if(EXISTS ${SCENARIO}/home.check)
  file(STRINGS ${SCENARIO}/home.check checks REGEX "^(exists|absent) ")
  foreach(check ${checks})
    string(REGEX MATCH "^(exists|absent) (.*)$" matched "${check}")
    set(path ${WORK}/${CMAKE_MATCH_2})
    if(CMAKE_MATCH_1 STREQUAL "exists" AND NOT EXISTS ${path})
      string(APPEND failures "host folder: ${CMAKE_MATCH_2} is missing\n")
    elseif(CMAKE_MATCH_1 STREQUAL "absent" AND EXISTS ${path})
      string(APPEND failures "host folder: ${CMAKE_MATCH_2} should be gone\n")
    endif()
  endforeach()
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
