#pragma once

/* COR_API marks what corworks.dll exports; COR_C_API adds C linkage for the
 * flat functions. Programs that link the internal static library instead of
 * the DLL (tests, tools) get plain declarations, as do native builds of the
 * portable logic. */
#if defined(_WIN32) && !defined(COR_STATIC_LINK)
#  if defined(CORWORKS_BUILD)
#    define COR_API __declspec(dllexport)
#  else
#    define COR_API __declspec(dllimport)
#  endif
#else
#  define COR_API
#endif

#ifdef __cplusplus
#  define COR_C_API extern "C" COR_API
#else
#  define COR_C_API COR_API
#endif
