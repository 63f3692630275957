# Unity groups: the units of one folder of a target compiled together as one
# translation unit, so that the headers, the precompiled header's load and the
# templates they share (nanobind's class machinery, the class recipes, gtest)
# are compiled once per folder instead of once per unit.
#
# vurevoz_unity_by_folder(<target> <source root> [DEPTH <n>]) gives every
# source of the target the group of its folder: the folder's path below the
# source root with '/' as '_' (kr/ps/ext/python -> kr_ps_ext_python; the
# root's own files form the group named after the target). With DEPTH, a
# folder deeper than n levels belongs to its ancestor n levels down. A new
# file joins its folder's group without a word. The exceptions of a folder
# are listed in the folder's own unity.cmake (files by their path below the
# folder), each with its reason beside it:
#
#   vurevoz_unity_alone(<file>...)          compiled alone;
#   vurevoz_unity_group(<group> <file>...)  compiled in <group> instead: a
#                                           group that another folder's rule
#                                           makes (its own group or one of its
#                                           parts, holding files of that
#                                           folder), or a part of this
#                                           folder's own (<folder>_<part>, the
#                                           part one word: 2, search);
#   vurevoz_unity_parts(<n>)                the folder's group split into n
#                                           groups <folder>_1 ... <folder>_n of
#                                           consecutive files in source order,
#                                           which keeps each under the budget.
#
# A group that no folder's rule makes would compile the files sent to it in
# a unit of their own, which is never what a fragment means: the configure
# fails naming the fragment, the file and the group (tested on a toy project
# by tests/cmake/unity_groups_test.cmake, the ctest unity_groups).
#
# The files of a group share one translation unit: a name at namespace scope
# that two of them define differently (helpers in anonymous namespaces,
# aliases) stops the build, and an alias or using-directive at namespace scope
# reaches the files after it, where it may change what a name means without
# an error. Keep such names in functions or in a namespace named after the
# file. Keep a group within the budget of a unit, 30 s on one core of the
# slower CI machine, where units take about twice as long as on a fast
# workstation; scripts/build_report.py lists the units over it.
# scripts/build_report.py fails on a binding file (a python/ folder of src/,
# or src/module/) that is neither in its folder's group nor named in its
# folder's unity.cmake.

macro(vurevoz_unity_alone)
  list(APPEND unity_alone ${ARGN})
endmacro()

macro(vurevoz_unity_group group)
  foreach(unity_file ${ARGN})
    list(APPEND unity_moved ${unity_file})
    set(unity_group_of_${unity_file} ${group})
  endforeach()
endmacro()

macro(vurevoz_unity_parts count)
  set(unity_parts ${count})
endmacro()

function(vurevoz_unity_by_folder target source_root)
  cmake_parse_arguments(PARSE_ARGV 2 option "" "DEPTH" "")
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP UNITY_BUILD_RELOCATABLE ON)
  get_target_property(sources ${target} SOURCES)
  get_target_property(target_dir ${target} SOURCE_DIR)
  set(folders "")
  foreach(source ${sources})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_dir} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX source_root ${path} NORMALIZE inside)
    if(NOT inside OR NOT path MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${source_root} OUTPUT_VARIABLE relative)
    string(REPLACE "/" ";" parts ${relative})
    list(POP_BACK parts)
    if(DEFINED option_DEPTH)
      list(SUBLIST parts 0 ${option_DEPTH} parts)
    endif()
    list(JOIN parts "/" folder)
    if(folder STREQUAL "")
      set(folder .)
    endif()
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${source_root}/${folder} OUTPUT_VARIABLE name)
    list(APPEND folders ${folder})
    list(APPEND files_of_${folder} ${name})
  endforeach()
  list(REMOVE_DUPLICATES folders)

  # The groups that the folders' rules make, and every file that a fragment
  # sends into a group (fragment, file, group, the folder's own group),
  # checked once all are known.
  set(made_groups "")
  set(sent_fragments "")
  set(sent_files "")
  set(sent_groups "")
  set(sent_owners "")

  foreach(folder ${folders})
    if(folder STREQUAL ".")
      set(group ${target})
      set(folder_dir ${source_root})
    else()
      string(REPLACE "/" "_" group ${folder})
      set(folder_dir ${source_root}/${folder})
    endif()
    set(unity_alone "")
    set(unity_moved "")
    set(unity_parts 1)
    if(EXISTS ${folder_dir}/unity.cmake)
      include(${folder_dir}/unity.cmake)
    endif()
    set(files ${files_of_${folder}})
    list(SORT files)
    foreach(name ${unity_alone} ${unity_moved})
      if(NOT name IN_LIST files)
        message(FATAL_ERROR "${folder_dir}/unity.cmake lists ${name}, which is no source of ${target} in its group.")
      endif()
    endforeach()
    cmake_path(RELATIVE_PATH folder_dir BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE fragment)
    foreach(name ${unity_moved})
      set(sent_group ${unity_group_of_${name}})
      list(APPEND sent_fragments ${fragment}/unity.cmake)
      list(APPEND sent_files ${name})
      list(APPEND sent_groups ${sent_group})
      list(APPEND sent_owners ${group})
      # A part of this folder's own: the folder's group, '_' and one word.
      string(FIND "${sent_group}" "${group}_" at)
      if(at EQUAL 0)
        string(LENGTH "${group}_" prefix_length)
        string(SUBSTRING "${sent_group}" ${prefix_length} -1 part)
        if(part MATCHES "^[A-Za-z0-9]+$")
          list(APPEND made_groups ${sent_group})
        endif()
      endif()
    endforeach()
    set(grouped "")
    foreach(name ${files})
      set(file ${folder_dir}/${name})
      if(name IN_LIST unity_alone)
        set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      elseif(name IN_LIST unity_moved)
        set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${unity_group_of_${name}})
      else()
        list(APPEND grouped ${file})
      endif()
    endforeach()
    # The folder's group, or its parts: consecutive runs of files whose sizes
    # differ by one at most.
    list(LENGTH grouped count)
    set(position 0)
    foreach(file ${grouped})
      if(unity_parts GREATER 1)
        math(EXPR part "${position} * ${unity_parts} / ${count} + 1")
        set(name ${group}_${part})
      else()
        set(name ${group})
      endif()
      set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${name})
      list(APPEND made_groups ${name})
      math(EXPR position "${position} + 1")
    endforeach()
  endforeach()

  foreach(fragment name sent_group owner IN ZIP_LISTS sent_fragments sent_files sent_groups sent_owners)
    if(NOT sent_group IN_LIST made_groups)
      message(FATAL_ERROR "${fragment} sends ${name} into the unity group ${sent_group}, which no folder of ${target} makes: "
                          "name a group that another folder's rule makes (its own group or one of its parts, holding files "
                          "of that folder) or a part of this folder's own (${owner}_<part>).")
    endif()
  endforeach()
endfunction()
