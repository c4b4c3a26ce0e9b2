// SPDX-License-Identifier: MIT
// sdl_probe.cpp: preloaded into the program under test (LD_PRELOAD) to watch
// and steer its SDL calls without changing it. Settings, all optional:
//   QUILLIMORE_PROBE_LOG=FILE      appends one line per watched call
//   QUILLIMORE_PROBE_FAIL=SDL_X    makes SDL_X fail through SDL_SetError
//   QUILLIMORE_PROBE_QUIT_AFTER=N  posts SDL_QUIT once N frames were presented
//   QUILLIMORE_PROBE_TIME=T        time() answers T, which fixes the ants' seed
//   QUILLIMORE_PROBE_KEEP_LIBRARIES=1  dlclose unloads nothing, so that a leak
//                                  check at exit can still name the libraries
//                                  SDL loaded and dropped
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include <SDL.h>

#include "next_symbol.h"

namespace {

// Null until the first upload, so it also tells SDL_UpdateTexture whether to log. The array forms
// of operator delete compare it by address and never read through it.
void* pixels = nullptr;  // the buffer the program uploads
long presents = 0;

// An empty value counts as unset: both give null, so callers need test for null alone.
const char* Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

void Log(const char* line)
{
    // -2 means not tried yet, -1 no log wanted or the open failed. Either way the file is tried
    // once, at the first call, and a descriptor then stays open.
    static int fd = -2;
    if (fd == -2) {
        const char* path = Setting("QUILLIMORE_PROBE_LOG");
        fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (fd < 0)
        return;
    char text[128];
    const std::size_t n = std::strlen(line);
    // The newline needs a byte too: 127 characters fit, and a longer line is dropped whole rather
    // than cut.
    if (n + 1 > sizeof text)
        return;
    std::memcpy(text, line, n);
    text[n] = '\n';
    if (write(fd, text, n + 1) < 0)
        return;
}

// True when this call is the one to fail; SDL's error text is then set.
bool Fails(const char* name)
{
    const char* target = Setting("QUILLIMORE_PROBE_FAIL");
    if (target == nullptr || std::strcmp(target, name) != 0)
        return false;
    char line[96] = "fail ";
    // "fail " takes 5 bytes and the terminator 1, which leaves 90 of the 96 for the name.
    std::strncat(line, name, sizeof line - 6);
    Log(line);
    SDL_SetError("injected failure in %s", name);
    return true;
}

}  // namespace

// Each wrapper gets its own static pointer, looked up at its first call and typed from SDL's or
// the system's own declaration, so the wrapper's signature must match the header.
#define NEXT(name) static const auto next = NextSymbol<decltype(&name)>(#name)

extern "C" {

int SDL_Init(Uint32 flags)
{
    NEXT(SDL_Init);
    Log("SDL_Init");
    // A forced failure returns the call's error value without reaching SDL, so nothing is set up
    // behind it.
    return Fails("SDL_Init") ? -1 : next(flags);
}

SDL_bool SDL_SetHintWithPriority(const char* name, const char* value, SDL_HintPriority priority)
{
    NEXT(SDL_SetHintWithPriority);
    // As large as Log's own buffer: SDL_snprintf cuts the text to 127 characters, the longest that
    // Log still takes.
    char line[128];
    SDL_snprintf(line, sizeof line, "SDL_SetHintWithPriority %s=%s%s", name, value,
                 priority == SDL_HINT_OVERRIDE ? " override" : "");
    Log(line);
    return Fails("SDL_SetHintWithPriority") ? SDL_FALSE : next(name, value, priority);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags)
{
    NEXT(SDL_CreateWindow);
    Log("SDL_CreateWindow");
    return Fails("SDL_CreateWindow") ? nullptr : next(title, x, y, w, h, flags);
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags)
{
    NEXT(SDL_CreateRenderer);
    Log("SDL_CreateRenderer");
    return Fails("SDL_CreateRenderer") ? nullptr : next(window, index, flags);
}

int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    NEXT(SDL_SetRenderDrawColor);
    Log("SDL_SetRenderDrawColor");
    return Fails("SDL_SetRenderDrawColor") ? -1 : next(renderer, r, g, b, a);
}

int SDL_RenderClear(SDL_Renderer* renderer)
{
    NEXT(SDL_RenderClear);
    Log("SDL_RenderClear");
    return Fails("SDL_RenderClear") ? -1 : next(renderer);
}

SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h)
{
    NEXT(SDL_CreateTexture);
    Log("SDL_CreateTexture");
    return Fails("SDL_CreateTexture") ? nullptr : next(renderer, format, access, w, h);
}

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* data, int pitch)
{
    NEXT(SDL_UpdateTexture);
    if (pixels == nullptr)
        Log("SDL_UpdateTexture");
    // Noted even when the upload is then made to fail, so the buffer's release still shows in the
    // log. The cast only drops const to fit the variable.
    pixels = const_cast<void*>(data);
    return Fails("SDL_UpdateTexture") ? -1 : next(texture, rect, data, pitch);
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                   const SDL_Rect* dst)
{
    NEXT(SDL_RenderCopy);
    // Copies are logged until the first frame is presented; later frames would fill the log with
    // the same line.
    if (presents == 0)
        Log("SDL_RenderCopy");
    return Fails("SDL_RenderCopy") ? -1 : next(renderer, texture, src, dst);
}

void SDL_RenderPresent(SDL_Renderer* renderer)
{
    NEXT(SDL_RenderPresent);
    // The frame goes out before it is counted, so the quit event follows the Nth frame rather than
    // replacing it.
    next(renderer);
    if (++presents == 1)
        Log("SDL_RenderPresent");
    static const char* quitAfter = Setting("QUILLIMORE_PROBE_QUIT_AFTER");
    // Equality posts the event once: with N=3 the third call posts it and the fourth does not.
    // N=0, or text that is no number, never matches, as the count is at least 1 here.
    if (quitAfter != nullptr && presents == std::atol(quitAfter)) {
        Log("quit posted");
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }
}

void SDL_DestroyTexture(SDL_Texture* texture)
{
    NEXT(SDL_DestroyTexture);
    Log("SDL_DestroyTexture");
    next(texture);
}

void SDL_DestroyRenderer(SDL_Renderer* renderer)
{
    NEXT(SDL_DestroyRenderer);
    Log("SDL_DestroyRenderer");
    next(renderer);
}

void SDL_DestroyWindow(SDL_Window* window)
{
    NEXT(SDL_DestroyWindow);
    Log("SDL_DestroyWindow");
    next(window);
}

void SDL_Quit(void)
{
    NEXT(SDL_Quit);
    char line[64];
    // The total stands in for the frames that were not logged one by one.
    SDL_snprintf(line, sizeof line, "presents %ld", presents);
    Log(line);
    Log("SDL_Quit");
    next();
}

time_t time(time_t* out) noexcept
{
    NEXT(time);
    const char* fixed = Setting("QUILLIMORE_PROBE_TIME");
    if (fixed == nullptr)
        return next(out);
    // Every call that reaches this wrapper gets the same second, so time does not advance for the
    // caller.
    const time_t now = static_cast<time_t>(std::atoll(fixed));
    if (out != nullptr)
        *out = now;
    return now;
}

int dlclose(void* handle) noexcept
{
    NEXT(dlclose);
    // Reports success while the library stays loaded. Any non-empty value turns this on, even "0".
    return Setting("QUILLIMORE_PROBE_KEEP_LIBRARIES") ? 0 : next(handle);
}

}  // extern "C"

// The buffer is the one array the program releases; note when it goes.
void operator delete[](void* p) noexcept
{
    // The mangled name of the unsized array form, given by hand because NEXT takes a plain
    // function name.
    static const auto next = NextSymbol<void (*)(void*)>("_ZdaPv");
    // Before the first upload pixels is null, so without the null test deleting a null pointer
    // would be logged as the buffer's release.
    if (p != nullptr && p == pixels)
        Log("buffer released");
    next(p);
}

void operator delete[](void* p, std::size_t size) noexcept
{
    // The compiler may call this sized form instead, so both are wrapped. The final m is the size
    // as unsigned long, which is what std::size_t must be for this name to be found.
    static const auto next = NextSymbol<void (*)(void*, std::size_t)>("_ZdaPvm");
    if (p != nullptr && p == pixels)
        Log("buffer released");
    next(p, size);
}
