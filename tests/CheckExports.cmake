# Compares the export table of a DLL with a list of names, one a line, C++
# names demangled, sorted as `sort` sorts them.
# cmake -DDLL=... -DEXPECTED=... -DOBJDUMP=... -DOUT=... -P CheckExports.cmake
string(REGEX REPLACE "objdump$" "c++filt" CXXFILT "${OBJDUMP}")
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()

# The name table lines read "\t[   3] _ZN12CorOSServices5MkdirEPKc".
string(REGEX MATCHALL "\n\t\\[ *[0-9]+\\] [^+\n][^\n]*" rows "${dump}")
set(mangled "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^\n\t\\[ *[0-9]+\\] " "" name "${row}")
  string(APPEND mangled "${name}\n")
endforeach()
file(WRITE ${OUT}.mangled "${mangled}")
execute_process(COMMAND ${CXXFILT} INPUT_FILE ${OUT}.mangled
                COMMAND env LC_ALL=C sort OUTPUT_FILE ${OUT})
execute_process(COMMAND diff -u ${EXPECTED} ${OUT} OUTPUT_VARIABLE difference RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "the export table of ${DLL} differs from ${EXPECTED} (+ exported, - listed only):\n${difference}")
endif()
