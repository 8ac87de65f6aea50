# The text-data key: 64 hexadecimal digits that seal content/ into
# resources/texts.enc and that the host holds to open it. Set HOSHIDO_TEXT_KEY
# for release builds; left empty, each build tree generates its own key once
# and keeps it in <build>/text-data.key (build trees are never committed).
#
# hoshido_text_key(<out-var-key-file>): writes the key file and sets the
# variable to its path; also sets HOSHIDO_TEXT_KEY_VALUE for configure_file.
set(HOSHIDO_TEXT_KEY "" CACHE STRING "Text-data key (64 hexadecimal digits); empty: one generated for this build tree")

function(hoshido_text_key OUT)
  set(key_file ${CMAKE_BINARY_DIR}/text-data.key)
  if(HOSHIDO_TEXT_KEY)
    set(key "${HOSHIDO_TEXT_KEY}")
  elseif(EXISTS ${key_file})
    file(READ ${key_file} key)
  else()
    find_program(NODE node REQUIRED)
    execute_process(
      COMMAND ${NODE} -e "process.stdout.write(require('node:crypto').randomBytes(32).toString('hex'))"
      OUTPUT_VARIABLE key RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "could not generate a text-data key")
    endif()
    message(STATUS "Generated a text-data key for this build tree: ${key_file}")
  endif()
  string(STRIP "${key}" key)
  if(NOT key MATCHES "^[0-9a-fA-F]+$")
    message(FATAL_ERROR "HOSHIDO_TEXT_KEY must be 64 hexadecimal digits")
  endif()
  string(LENGTH "${key}" length)
  if(NOT length EQUAL 64)
    message(FATAL_ERROR "HOSHIDO_TEXT_KEY must be 64 hexadecimal digits")
  endif()
  # Rewritten only when it changes, so an unchanged key reseals nothing.
  file(CONFIGURE OUTPUT ${key_file} CONTENT "${key}\n" @ONLY)
  file(CHMOD ${key_file} PERMISSIONS OWNER_READ OWNER_WRITE)
  set(${OUT} ${key_file} PARENT_SCOPE)
  set(HOSHIDO_TEXT_KEY_VALUE "${key}" PARENT_SCOPE)
endfunction()
