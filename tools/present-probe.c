/* Preloaded into the game by tools/measure-present.sh: notes the moment each
 * picture goes to the screen (the return of SDL_GL_SwapWindow, of the
 * glXCopySubBufferMESA that SDL_GL_GetProcAddress hands out, or of
 * SDL_UpdateWindowSurface in a build that composes on the CPU) with the calling
 * thread's and the whole process's CPU time, and at exit writes them, the peak
 * resident size and the moment the process started to $VELLO_PRESENT_LOG. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define MAX_SHOWS 100000

struct Show {
    double when, thread, process;
};

static struct Show shows[MAX_SHOWS];
static int showCount;
static double started;

static double Seconds(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

static void Note(void) {
    if (showCount == MAX_SHOWS) return;
    shows[showCount].when = Seconds(CLOCK_MONOTONIC);
    shows[showCount].thread = Seconds(CLOCK_THREAD_CPUTIME_ID);
    shows[showCount].process = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    ++showCount;
}

__attribute__((constructor)) static void Start(void) { started = Seconds(CLOCK_MONOTONIC); }

__attribute__((destructor)) static void Finish(void) {
    const char* path = getenv("VELLO_PRESENT_LOG");
    FILE* log = path ? fopen(path, "w") : NULL;
    if (!log) return;
    char line[256];
    long peak = 0;
    FILE* status = fopen("/proc/self/status", "r");
    while (status && fgets(line, sizeof line, status))
        if (strncmp(line, "VmHWM:", 6) == 0) sscanf(line + 6, "%ld", &peak);
    if (status) fclose(status);
    fprintf(log, "start %.6f\npeak_kb %ld\n", started, peak);
    for (int i = 0; i < showCount; ++i)
        fprintf(log, "show %.6f %.6f %.6f\n", shows[i].when, shows[i].thread, shows[i].process);
    fclose(log);
}

typedef struct SDL_Window SDL_Window;

void SDL_GL_SwapWindow(SDL_Window* window) {
    static void (*real)(SDL_Window*);
    if (!real) real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    Note();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static int (*real)(SDL_Window*);
    if (!real) real = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    int result = real(window);
    Note();
    return result;
}

typedef void (*CopySubBuffer)(void*, unsigned long, int, int, int, int);
static CopySubBuffer realCopySubBuffer;

static void NotedCopySubBuffer(void* display, unsigned long drawable, int x, int y, int width, int height) {
    realCopySubBuffer(display, drawable, x, y, width, height);
    Note();
}

void* SDL_GL_GetProcAddress(const char* name) {
    static void* (*real)(const char*);
    if (!real) real = (void* (*)(const char*))dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress");
    void* found = real(name);
    if (!found || strcmp(name, "glXCopySubBufferMESA") != 0) return found;
    realCopySubBuffer = (CopySubBuffer)found;
    return (void*)NotedCopySubBuffer;
}
