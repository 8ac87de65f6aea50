# embed_file(<out.cpp> <input> <symbol>): writes a C++ source defining
#   extern const std::string_view <symbol>;  (namespace hoshido::embedded)
# with the file's bytes. Regenerated whenever the input changes.
function(embed_file OUT INPUT SYMBOL)
  add_custom_command(
    OUTPUT ${OUT}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${INPUT} -DOUTPUT=${OUT} -DSYMBOL=${SYMBOL}
            -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFileScript.cmake
    DEPENDS ${INPUT} ${CMAKE_SOURCE_DIR}/cmake/EmbedFileScript.cmake
    COMMENT "Embedding ${INPUT}"
    VERBATIM)
endfunction()

# solar_term_rows(<out.cpp> <solar_terms.json>): writes a C++ source defining
#   extern const std::span<const engine::SolarTermRow> solarTermRows;
# (namespace hoshido::embedded), the table's rows in file order.
function(solar_term_rows OUT INPUT)
  add_custom_command(
    OUTPUT ${OUT}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${INPUT} -DOUTPUT=${OUT}
            -P ${CMAKE_SOURCE_DIR}/cmake/SolarTermRowsScript.cmake
    DEPENDS ${INPUT} ${CMAKE_SOURCE_DIR}/cmake/SolarTermRowsScript.cmake
    COMMENT "Compiling the solar-term table ${INPUT}"
    VERBATIM)
endfunction()
