#pragma once

/* Programs that link the internal static library (tests, tools) and native
 * builds of the portable code get plain declarations. */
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
