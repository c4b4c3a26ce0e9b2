// SPDX-License-Identifier: MIT
// frame_probe.cpp: preloaded (LD_PRELOAD) into a program that presents with
// SDL_RenderPresent, to time its frames without changing it. After
// FRAME_PROBE_FRAMES frames (default 1000) it posts SDL_QUIT, and at SDL_Quit
// it appends one line to FRAME_PROBE_OUT (default stderr):
//   frames=N period_median_us=P cpu_us_per_frame=C peak_rss_kib=R
// The period is the time between consecutive presents; CPU time, of every
// thread of the process, is counted from the first present to the last.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <SDL.h>

#include "next_symbol.h"

namespace {

constexpr long kMaxFrames = 200000;
double stamps[kMaxFrames];  // seconds, monotonic
long frames = 0;
double cpuAtFirst = 0, cpuAtLast = 0;

double Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double CpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long Target()
{
    const char* text = std::getenv("FRAME_PROBE_FRAMES");
    const long n = text ? std::atol(text) : 1000;
    return std::min(std::max(n, 2L), kMaxFrames);
}

long PeakRssKib()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer)
{
    static const auto next = NextSymbol<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    static const long target = Target();
    next(renderer);
    if (frames >= target)
        return;
    stamps[frames] = Now();
    if (frames == 0)
        cpuAtFirst = CpuSeconds();
    if (++frames == target) {
        cpuAtLast = CpuSeconds();
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }
}

void SDL_Quit(void)
{
    static const auto next = NextSymbol<void (*)()>("SDL_Quit");
    if (frames >= 2) {
        const long n = frames - 1;
        double* periods = new double[static_cast<std::size_t>(n)];
        for (long i = 0; i < n; ++i)
            periods[i] = stamps[i + 1] - stamps[i];
        std::nth_element(periods, periods + n / 2, periods + n);
        const double median = periods[n / 2];
        delete[] periods;
        const char* path = std::getenv("FRAME_PROBE_OUT");
        FILE* out = path ? std::fopen(path, "a") : stderr;
        if (out != nullptr) {
            std::fprintf(
                out, "frames=%ld period_median_us=%.1f cpu_us_per_frame=%.1f peak_rss_kib=%ld\n",
                frames, median * 1e6, (cpuAtLast - cpuAtFirst) / static_cast<double>(n) * 1e6,
                PeakRssKib());
            if (out != stderr)
                std::fclose(out);
        }
    }
    next();
}

}  // extern "C"
