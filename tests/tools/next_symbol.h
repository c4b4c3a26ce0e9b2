// SPDX-License-Identifier: MIT
// next_symbol.h: for libraries preloaded into the program (LD_PRELOAD) that
// wrap a function: finds the definition the wrapper hides.
#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

// The next definition of the function called name, after the calling library,
// as a pointer of type F; aborts when there is none.
template <typename F> F NextSymbol(const char* name)
{
    void* symbol = dlsym(RTLD_NEXT, name);
    if (symbol == nullptr)
        std::abort();
    F f;
    std::memcpy(&f, &symbol, sizeof f);
    return f;
}
