#pragma once

#include <memory>
#include <string>

struct SDL_RWops;

namespace platform {

// An MP3 as the mixer reads it: an SDL stream that reads as a WAV file of
// 16-bit samples, decoded from the MP3's bytes as it is read, with every
// seek the mixer makes. The decoder is our own handle of libmpg123, told to
// print nothing: what it has to say of a damaged song goes to the debug log
// (`name` says which song), never to standard error. Nothing, with the
// reason in `error`, when the bytes hold no MP3 the decoder can play; the
// stream keeps the bytes and closing it frees everything.
SDL_RWops* OpenMp3AsWave(std::shared_ptr<const std::string> bytes, const std::string& name,
                         std::string* error);

// Writes to the debug log what the decoders said on the mixer's thread
// since the last time; the main thread calls it.
void TakeMp3Notes();

}  // namespace platform
