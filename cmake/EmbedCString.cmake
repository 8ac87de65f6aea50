# Writes OUTPUT: a C++ source defining  extern "C" const char SYMBOL[]  with
# the text of INPUT (NUL-terminated).
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\nextern \"C\" const char ${SYMBOL}[];\nextern \"C\" const char ${SYMBOL}[] = {${bytes}0};\n")
