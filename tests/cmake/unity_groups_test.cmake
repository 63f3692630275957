# The check of the folders' unity fragments (cmake/unity_groups.cmake), on a
# toy project that each case configures anew, without a compiler:
#
#   cmake -DUNITY_GROUPS=<unity_groups.cmake> -DWORK_DIR=<scratch folder>
#         -DGENERATOR=<generator> [-DMAKE_PROGRAM=<its tool>] -P unity_groups_test.cmake
#
# The toy's folders: the root (a.cpp, group toy); b/ (x.cpp, y.cpp, group b);
# c/ split into two parts (z1.cpp ... z4.cpp, groups c_1 and c_2); d/, whose
# only file its fragment sends into a part of its own (w.cpp, group d_2).
# Each case gives b/ a fragment that sends y.cpp into one group.

# (group; the configure's outcome: "made", or "unmade" for a group that no
# folder's rule makes, which must fail naming the fragment, the file and the group)
set(cases
    "toy|made"       # the root's group
    "b_2|made"       # a numbered part of b's own
    "b_search|made"  # a named part of b's own
    "c_2|made"       # a part of a split folder
    "d_2|made"       # a part that another folder's fragment makes
    "nowhere|unmade" # no folder's
    "c|unmade"       # the group of a folder split into parts
    "c_3|unmade"     # a part beyond the split
    "d|unmade"       # the group of a folder that keeps no file in it
    "b_x_2|unmade"   # a part of b's own is one word
)

set(files a.cpp b/x.cpp b/y.cpp c/z1.cpp c/z2.cpp c/z3.cpp c/z4.cpp d/w.cpp)
set(toy ${WORK_DIR}/toy)
file(REMOVE_RECURSE ${WORK_DIR})
foreach(name ${files})
  file(WRITE ${toy}/${name} "")
endforeach()
file(WRITE ${toy}/c/unity.cmake "vurevoz_unity_parts(2)\n")
file(WRITE ${toy}/d/unity.cmake "vurevoz_unity_group(d_2 w.cpp)\n")
string(REPLACE ";" " " sources "${files}")
file(WRITE ${toy}/CMakeLists.txt
     "cmake_minimum_required(VERSION 3.26)\n"
     "project(toy NONE)\n"
     "include(${UNITY_GROUPS})\n"
     "add_custom_target(toy SOURCES ${sources})\n"
     "vurevoz_unity_by_folder(toy \${CMAKE_CURRENT_SOURCE_DIR})\n")
set(make_program "")
if(MAKE_PROGRAM)
  set(make_program -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()

set(failures "")
foreach(case ${cases})
  string(REPLACE "|" ";" case ${case})
  list(GET case 0 group)
  list(GET case 1 expected)
  file(WRITE ${toy}/b/unity.cmake "vurevoz_unity_group(${group} y.cpp)\n")
  file(REMOVE_RECURSE ${WORK_DIR}/build)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${toy} -B ${WORK_DIR}/build -G ${GENERATOR} ${make_program}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  # CMake wraps its messages over lines.
  string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
  if(expected STREQUAL "made" AND NOT status EQUAL 0)
    list(APPEND failures "${group}: the configure failed: ${errors}")
  elseif(expected STREQUAL "unmade" AND status EQUAL 0)
    list(APPEND failures "${group}: the configure passed")
  elseif(expected STREQUAL "unmade" AND NOT errors MATCHES "b/unity.cmake sends y.cpp into the unity group ${group}, which no folder of toy makes")
    list(APPEND failures "${group}: the configure failed otherwise: ${errors}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
if(failures)
  string(REPLACE ";" "\n  " failures "${failures}")
  message(FATAL_ERROR "unity groups:\n  ${failures}")
endif()
