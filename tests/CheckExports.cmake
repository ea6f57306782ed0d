# Compares the export table of a DLL with two lists of names, one a line,
# sorted as `sort` sorts them: the C names that any language calls, and the
# C++ members (demangled) that only MinGW C++ can call.
# cmake -DDLL=... -DEXPECTED_C=... -DEXPECTED_CXX=... -DOBJDUMP=... -DOUT=... -P CheckExports.cmake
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
file(STRINGS ${OUT} exported)
set(c_names "")
set(cxx_names "")
foreach(name IN LISTS exported)
  if(name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    string(APPEND c_names "${name}\n")
  else()
    string(APPEND cxx_names "${name}\n")
  endif()
endforeach()
file(WRITE ${OUT}-c.txt "${c_names}")
file(WRITE ${OUT}-cxx.txt "${cxx_names}")
set(report "")
foreach(part c cxx)
  string(TOUPPER ${part} PART)
  execute_process(COMMAND diff -u ${EXPECTED_${PART}} ${OUT}-${part}.txt
                  OUTPUT_VARIABLE difference RESULT_VARIABLE differs)
  if(differs)
    string(APPEND report "${EXPECTED_${PART}} (+ exported, - listed only; the table is in ${OUT}-${part}.txt):\n${difference}")
  endif()
endforeach()
if(report)
  message(FATAL_ERROR "the export table of ${DLL} differs from\n${report}")
endif()
