# The handheld's link of quillWend and the companion: only the handheld's system libraries, by
# import libraries made at build time from platform/handheld_exports/ (scripts/make_import_libs.py
# reads each function's stdcall size from what the programs' objects call); the C++ library's
# parts the programs use and libgcc's helpers; no start-up files but the programs' own; a
# Windows CE 3.0 program header (subsystem 9, version 3.00).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(quill_import_dir ${CMAKE_BINARY_DIR}/handheld_libs)
set(quill_import_libraries coredll aygshell commctrl commdlg ceshell toolhelp mmtimer)
set(quill_import_files)
foreach(library ${quill_import_libraries})
  list(APPEND quill_import_files ${quill_import_dir}/lib${library}.a)
endforeach()
file(GLOB quill_export_lists ${CMAKE_SOURCE_DIR}/platform/handheld_exports/*.txt)
# The programs' entries, compiled once more for the scan: what they call counts too.
add_library(quill_handheld_mains OBJECT app/main.cpp mapper/main.cpp)
quill_small_code(quill_handheld_mains)
add_custom_command(
  OUTPUT ${quill_import_files}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/make_import_libs.py
          ${CMAKE_SOURCE_DIR}/platform/handheld_exports ${quill_import_dir}
          ${quill_mingw_triple}-nm ${quill_mingw_triple}-dlltool
          $<TARGET_FILE:quill_shared> $<TARGET_FILE:quill_program> $<TARGET_FILE:quill_mapper>
          $<TARGET_FILE:quill_device_calls> $<TARGET_OBJECTS:quill_runtime> $<TARGET_OBJECTS:quill_handheld_mains>
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make_import_libs.py ${quill_export_lists}
          quill_shared quill_program quill_mapper quill_device_calls quill_runtime quill_handheld_mains
  COMMAND_EXPAND_LISTS
  COMMENT "Making the handheld's import libraries")
add_custom_target(quill_import_libraries DEPENDS ${quill_import_files})
foreach(program quillWend quillWarp quillWend_cref quillWarp_cref)
  add_dependencies(${program} quill_import_libraries)
  target_link_options(${program} PRIVATE -nostdlib -Wl,--subsystem,wince:3.0 -L${quill_import_dir})
  # After the programs' own libraries, which call into them.
  target_link_libraries(${program} PRIVATE quill_shared stdc++ ${quill_import_libraries} gcc)
endforeach()

# What this build is held to: only the handheld's libraries, each import in its library's list,
# and the programs within what the handheld carries.
enable_testing()
add_test(NAME handheld_imports_tests COMMAND ${CMAKE_SOURCE_DIR}/scripts/check_imports.py ${CMAKE_BINARY_DIR})
add_test(NAME program_sizes_tests COMMAND ${CMAKE_SOURCE_DIR}/scripts/check_sizes.py ${CMAKE_BINARY_DIR})

# The program-level tests of the 32-bit build (../i686, which scripts/setup.sh builds first) on
# its device, with quillWend.exe and quillWarp.exe of this build in their places: they run
# there on the stand-ins of the handheld's libraries (device/handheld/). The Buttons walk takes
# its default seed only.
set(quill_desktop_build ${CMAKE_BINARY_DIR}/../i686)
foreach(suite startup_e2e_tests mapper_tests device_walk_tests ui_tests capture_tests buttons_walk_tests)
  add_test(NAME handheld_${suite}
           COMMAND ${CMAKE_SOURCE_DIR}/device/run_in_device.sh ${quill_desktop_build}
                   ${CMAKE_BINARY_DIR}/devices/tests/${suite} ${quill_desktop_build}/tests/${suite}.exe)
  set_tests_properties(handheld_${suite} PROPERTIES TIMEOUT 900 ENVIRONMENT QUILL_PROGRAMS=${CMAKE_BINARY_DIR})
endforeach()
set_tests_properties(handheld_capture_tests PROPERTIES ENVIRONMENT "QUILL_PROGRAMS=${CMAKE_BINARY_DIR};QUILL_DESKTOP=1024x768")
add_test(NAME handheld_interrupted_save_tests COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/interrupted_save.sh ${quill_desktop_build})
set_tests_properties(handheld_interrupted_save_tests PROPERTIES TIMEOUT 600 ENVIRONMENT QUILL_PROGRAMS=${CMAKE_BINARY_DIR})
