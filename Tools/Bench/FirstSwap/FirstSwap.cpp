// Loaded into a process by LD_PRELOAD, this marks the moment its first frame is on screen: the
// first SDL_GL_SwapWindow() has returned and GL has finished every command before it. It writes
// that moment (CLOCK_MONOTONIC seconds, as text and a line break) to the file descriptor named by
// QORVANE_BENCH_FIRST_SWAP_FD, once, and changes nothing else: every swap still goes to SDL.
//
// It lets the benchmark time the shipped game's own start-up, untouched, against a bare window
// timed the same way.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

struct SDL_Window;

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static bool reported = false;
    if (swap) swap(window);
    if (reported) return;
    reported = true;
    // An offscreen surface may still be drawing when the swap returns; the frame counts once done.
    using Finish = void (*)();
    if (const auto finish = reinterpret_cast<Finish>(dlsym(RTLD_DEFAULT, "glFinish"))) finish();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* fd = std::getenv("QORVANE_BENCH_FIRST_SWAP_FD");
    if (!fd) return;
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%lld.%09ld\n", static_cast<long long>(now.tv_sec),
                                     static_cast<long>(now.tv_nsec));
    if (length > 0 && write(std::atoi(fd), line, static_cast<size_t>(length)) < 0) std::perror("first swap");
}
