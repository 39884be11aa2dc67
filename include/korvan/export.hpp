#pragma once
// KORVAN_API marks the functions that the shared library libkorvan exports;
// everything else in it stays hidden. The static library needs no mark.

#if defined(__GNUC__)
#define KORVAN_API __attribute__((visibility("default")))
#else
#define KORVAN_API
#endif
