# Generates the pictures at build time. Defines the target quill_pictures and
# QUILL_PICTURES_DIR, the folder holding NNN.bmp and 108.ico for the resource script.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QUILL_PICTURES_DIR ${CMAKE_BINARY_DIR}/res/pictures)
set(_pictures_script ${CMAKE_CURRENT_LIST_DIR}/make_pictures.py)
add_custom_command(
  OUTPUT ${QUILL_PICTURES_DIR}/stamp
  COMMAND ${Python3_EXECUTABLE} ${_pictures_script} ${QUILL_PICTURES_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${QUILL_PICTURES_DIR}/stamp
  DEPENDS ${_pictures_script}
  COMMENT "Drawing quillWend's pictures")
add_custom_target(quill_pictures DEPENDS ${QUILL_PICTURES_DIR}/stamp)
