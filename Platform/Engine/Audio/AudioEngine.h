// The audio engine: sounds played from files, each play addressed by its own id.
//
// Files are resource names resolved through the file search paths (WAV, MP3 and OGG). Every play
// gets a new id (never reused in a run; -1 means "no sound"); music and effects are alike, each a
// play of its own. Operations on an id that is unknown (never started, finished or stopped) do
// nothing. Pause acts only on a playing sound and resume only on a paused one.
//
// Short files (the effects) are decoded whole once and mixed on channels of their own. Long files
// (above 256 KB: the music) are streamed, since decoded whole a minute of music is about 9 MB of
// PCM and tens of milliseconds of work: the cache keeps only their bytes, and a play decodes them
// as it goes through the mixer's one music stream. A long file started while another holds that
// stream is decoded whole for that play alone and mixed on a channel, so it still plays alongside.
// On a device, a play (or a play moved by setCurrentTime) is heard from the engine's next frame:
// until then it is held, so that what the same frame does to it, a pause above all, comes first.
//
// Without a sound device (SDL_AUDIODRIVER=dummy, or no device at all) the engine runs silently:
// plays still get ids, advance on the engine's clock and finish after the file's duration.
//
// Preload and finish callbacks run on the main thread in a later frame (through the main queue),
// never inside the call that caused them. A sound stopped by stop(), stopAll(), uncache() or end()
// reports no finish. Main thread only. The engine starts on first use; end() closes it.
#pragma once

#include <functional>
#include <string>

namespace eng {

class AudioEngine {
public:
    enum class AudioState { Error = -1, Initializing = 0, Playing = 1, Paused = 2 };
    static constexpr int INVALID_AUDIO_ID = -1;

    /// Caches `path` (decoded, or its bytes for a long file once they are found to decode), then
    /// calls `done` (if given) in a later frame with whether it could.
    static void preload(const std::string& path, std::function<void(bool success)> done = {});
    /// Starts `path` (caching it first if it is not cached) with `volume` from 0 to 1; `loop`
    /// repeats it until stopped. Returns the play's id, or -1 when the file cannot be played.
    static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);

    static void pause(int audioId);
    static void resume(int audioId);
    /// Stops a play; its id becomes unknown.
    static void stop(int audioId);
    static void pauseAll();
    static void resumeAll();
    static void stopAll();

    /// Volume of one play, 0 to 1 (values outside are clamped).
    static void setVolume(int audioId, float volume);
    /// Moves a play to `seconds` from the file's start; a paused play stays paused.
    static void setCurrentTime(int audioId, float seconds);
    /// Playing or Paused for a known play; Error for an unknown id.
    static AudioState getState(int audioId);

    /// `callback(id, path)` runs once, in a later frame, when the play ends by itself. A looping
    /// play never ends by itself. Replaces an earlier callback of the same id.
    static void setFinishCallback(int audioId, std::function<void(int audioId, const std::string& path)> callback);

    /// Drops `path` from the cache, stopping its plays first.
    static void uncache(const std::string& path);
    /// Drops every cached file, stopping every play first.
    static void uncacheAll();

    /// Stops everything, frees the cache and closes the sound device. The next use starts again.
    static void end();

    /// True when sound really reaches a device (false when running silently).
    static bool audible();
    /// The sound device the mixer plays on, whose lock holds a new play until the next frame; 0
    /// when running silently or when it cannot be told.
    static unsigned device();
};

} // namespace eng
