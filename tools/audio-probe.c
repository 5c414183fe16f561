/* Says whether the default audio output opens as the game's sound system opens it
 * (OpenAL Soft, in the environment it is given): exit status 0 when it does, 1 when
 * it does not. tools/play.sh asks it before starting the game. */
#include <stddef.h>

#include <AL/alc.h>

int main(void) {
    ALCdevice *device = alcOpenDevice(NULL);
    if (!device) return 1;
    ALCcontext *context = alcCreateContext(device, NULL);
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return context ? 0 : 1;
}
